// Real input for the window tests and the demo under Wine: mouse and
// keyboard messages posted to the windows as the system would deliver them,
// hardware-like input through SendInput, and a driver thread that works a
// modal system dialog while the test's own thread sits inside it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "vcl/window/Forms.h"

namespace test_support {

// Handles every waiting message, paints included.
void Pump();
// Pumps until no message has come for a while (the display's focus and
// activation events arrive some time after the calls that caused them).
void Settle();
// Pumps until done() holds or the time is up; the result of done().
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000);
// Polls until done() holds or the time is up, handling no message: for the thread that works
// a modal dialog while the window's own thread runs it. The result of done().
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 5000);

// Makes a top-level window the active one with the keyboard focus, as a
// click on its frame would (a test process starts in the background).
void BringToFront(HWND window);
// Shows the form and makes it the active window with the keyboard focus.
void ShowInFront(vcl::TForm& form);

// Pointer input that agrees with the real pointer: the system tracks enter and leave (and
// buttons their capture) by where the pointer really is, so it is put at the point the posted
// messages name. The real pointer at a client point of window, and the move it makes:
void PointAt(HWND window, int x, int y);
// A left click there.
void ClickAt(HWND window, int x, int y);

// Client-coordinate pointer messages with the button state they carry.
void PostClick(HWND window, int x, int y);
void PostDrag(HWND window, int fromX, int fromY, int toX, int toY);
void PostMove(HWND window, int x, int y);
// A key press and release (the window's message loop makes the character).
void PostKey(HWND window, WORD key);
// Typed characters, one WM_CHAR each.
void PostChars(HWND window, const std::wstring& text);
// Typing at the keyboard: each key or character goes to the window with the
// focus at that moment and is handled before the next one.
void TypeKey(WORD key);
void TypeText(const std::wstring& text);

// Pointer input through the system's input queue, in screen coordinates.
void SendMouseMove(int x, int y);
void SendMouseButton(bool down);

// Colour of a client pixel of a window as the window drew it.
vcl::TColor WindowPixel(HWND window, int x, int y);

// The first visible top-level dialog (#32770) of this process, or null.
HWND FindProcessDialog();
// A descendant window of parent with the given control id, or null.
HWND FindDescendant(HWND parent, int id);
// A descendant window of parent of the given class, or null.
HWND FindDescendantOfClass(HWND parent, const wchar_t* className);
// The text of a window, as UTF-8.
std::string WindowTextOf(HWND window);

// Runs work(dialog) on a thread of its own once a dialog of this process
// shows, enabled and with its OK or Cancel button, while the constructing
// thread runs the dialog modally. If work leaves the dialog open, or no
// dialog shows within the time, the driver cancels what is open so that
// the test's thread comes back.
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(HWND dialog)> work, int milliseconds = 15000);
  ~DialogDriver();  // joins
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;
  void Join();
  bool SawDialog() const { return sawDialog_; }
  bool ClosedByWork() const { return closedByWork_; }

 private:
  std::atomic<bool> sawDialog_{false};
  std::atomic<bool> closedByWork_{false};
  std::thread thread_;
};

// Presses a dialog's button (IDOK, IDCANCEL) as a click would.
void PressDialogButton(HWND dialog, int id);
// Highlights the first entry of a file dialog's file list, as a click on
// it would, once the list holds an entry; false when no entry shows within
// the time.
bool HighlightFirstFile(HWND dialog);
// Sets the file name box of an explorer-style file dialog.
void SetDialogFileName(HWND dialog, const std::wstring& name);

}  // namespace test_support
