/*
 * Drives windows from tests in two ways: messages posted to a window's queue, and input sent
 * through the system. Posted input takes effect only when messages are handled, so tests follow it
 * with Pump, Settle or PumpUntil. A modal dialog holds the test's thread, so DialogDriver works it
 * from a second thread, which polls with WaitUntil and leaves the message handling to the dialog's
 * own loop. The Find functions share one Search record that the enumeration callbacks fill.
 */
#include "tests/support/WindowDriver_win.h"

#include <commctrl.h>

#include <chrono>

#include "vcl/rtl/TextConv.h"

namespace test_support {

namespace {

// The casts keep the low 16 bits, so a negative coordinate such as -1 travels as 0xFFFF and does
// not spill into the other half.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

using Clock = std::chrono::steady_clock;

}  // namespace

void Pump() { vcl::Application().ProcessMessages(); }

void Settle() {
  // Needs five quiet rounds in a row, about 100 ms; one waiting message starts the count again.
  // The limit of 200 rounds ends the wait for a window that never falls quiet.
  for (int quiet = 0, round = 0; quiet < 5 && round < 200; ++round) {
    Pump();
    Sleep(20);
    quiet = HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0 ? quiet + 1 : 0;
  }
}

namespace {

// The condition is tested before the clock, so it is checked at least once even with a time of 0,
// and once more after the last sleep.
bool PollUntil(const std::function<bool()>& done, int milliseconds, bool pump) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (pump) Pump();
    if (done()) return true;
    if (Clock::now() > end) return false;
    Sleep(10);
  }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  return PollUntil(done, milliseconds, true);
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  return PollUntil(done, milliseconds, false);
}

namespace {

BOOL CALLBACK CountForeignWindow(HWND window, LPARAM data) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // TRUE continues the enumeration; own and hidden windows are merely passed over.
  if (process == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  // Only forms and dialogs of other test programs: the system's own shell
  // windows stay.
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) == L"VelmoraForm" || std::wstring(name) == L"#32770") {
    ++*reinterpret_cast<int*>(data);
  }
  return TRUE;
}

int ForeignWindowCount() {
  int count = 0;
  EnumWindows(&CountForeignWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace

void BringToFront(HWND window) {
  // The windows of the test before (another process) may still be going;
  // their going would take the activation away again.
  PumpUntil([] { return ForeignWindowCount() == 0; }, 3000);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  PumpUntil([window] { return GetActiveWindow() == window && GetFocus() != nullptr; }, 2000);
  Settle();
}

void PostMove(HWND window, int x, int y) { PostMessageW(window, WM_MOUSEMOVE, 0, Point(x, y)); }

void PostClick(HWND window, int x, int y) {
  // The move comes first so that the window sees the pointer arrive before the button goes down.
  PostMove(window, x, y);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, Point(x, y));
}

void PostDrag(HWND window, int fromX, int fromY, int toX, int toY) {
  PostMove(window, fromX, fromY);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(fromX, fromY));
  // A halfway move gives the drag an intermediate step: from (0, 0) to (10, 20) it passes (5, 10).
  PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, Point((fromX + toX) / 2, (fromY + toY) / 2));
  PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, Point(toX, toY));
  PostMessageW(window, WM_LBUTTONUP, 0, Point(toX, toY));
}

void PostKey(HWND window, WORD key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(window, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
  // Bit 0 is the repeat count of 1 and the scan code starts at bit 16. Bits 30 and 31 mark a key
  // that was down and is now released.
  PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}

void PostChars(HWND window, const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
}

void TypeKey(WORD key) {
  PostKey(GetFocus(), key);
  Pump();
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    // The focus is asked for anew each time, since handling one character may move it to another
    // window.
    PostChars(GetFocus(), std::wstring(1, c));
    Pump();
  }
}

void SendMouseMove(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input runs from 0 to 65535 across the primary screen: with a width of 1920, x = 1919
  // gives 65535.
  input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void SendMouseButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
}

vcl::TColor WindowPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return static_cast<vcl::TColor>(color);
}

namespace {

// Carries the criteria into a callback and the result out. A className takes precedence; the id
// counts only when className is null.
struct Search {
  int id = 0;
  const wchar_t* className = nullptr;
  HWND found = nullptr;
};

BOOL CALLBACK FindTopDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      std::wstring(name) == L"#32770") {
    search->found = window;
    // FALSE stops the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindChild(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (search->className != nullptr) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != search->className) return TRUE;
  } else if (GetDlgCtrlID(window) != search->id) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

}  // namespace

HWND FindProcessDialog() {
  Search search;
  EnumWindows(&FindTopDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDescendant(HWND parent, int id) {
  Search search;
  search.id = id;
  EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDescendantOfClass(HWND parent, const wchar_t* className) {
  Search search;
  search.className = className;
  EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowTextOf(HWND window) {
  // Holds 511 characters and the terminator; longer text is cut.
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return vcl::WideToUtf8(text);
}

void PressDialogButton(HWND dialog, int id) {
  // Posted, not sent, so the caller does not wait while the dialog handles the button.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool HighlightFirstFile(HWND dialog) {
  HWND list = nullptr;
  // The list is looked up again on each poll because the dialog may create and fill it after it
  // shows.
  const bool filled = WaitUntil([&] {
    list = FindDescendantOfClass(dialog, L"SysListView32");
    return list != nullptr && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0;
  });
  if (!filled) return false;
  LVITEMW item{};
  // The mask names the bits to change; the state gives their new values.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  return true;
}

void SetDialogFileName(HWND dialog, const std::wstring& name) {
  // The name box may be an edit control (edt1) or a combo box (cmb13), so the text goes to both
  // ids.
  SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
}

namespace {

// Shown, taking input, and with the buttons that end it.
bool DialogReady(HWND dialog) {
  return IsWindowVisible(dialog) && IsWindowEnabled(dialog) &&
         (GetDlgItem(dialog, IDOK) != nullptr || GetDlgItem(dialog, IDCANCEL) != nullptr);
}

}  // namespace

DialogDriver::DialogDriver(std::function<void(HWND dialog)> work, int milliseconds) {
  // The thread uses this, so it must be joined before the object goes. It is started in the
  // constructor's body, after both flags are initialised.
  thread_ = std::thread([this, work = std::move(work), milliseconds] {
    HWND dialog = nullptr;
    const bool ready = WaitUntil(
        [&] {
          dialog = FindProcessDialog();
          return dialog != nullptr && DialogReady(dialog);
        },
        milliseconds);
    // Also true for a dialog that was found but did not become ready in time; work is not run
    // then.
    sawDialog_ = dialog != nullptr;
    if (ready) work(dialog);
    // Whatever is still open (the dialog, or a question it asked) is cancelled.
    const auto closeBy = Clock::now() + std::chrono::milliseconds(3000);
    const auto giveUp = closeBy + std::chrono::milliseconds(5000);
    bool closed = true;
    while (HWND open = FindProcessDialog()) {
      if (Clock::now() > giveUp) break;
      if (Clock::now() > closeBy) {
        closed = false;
        PressDialogButton(open, IDCANCEL);
        PostMessageW(open, WM_CLOSE, 0, 0);
      }
      Sleep(50);
    }
    closedByWork_ = ready && closed;
  });
}

void DialogDriver::Join() {
  // The check lets a test join early, to read the final flags, and the destructor join again.
  if (thread_.joinable()) thread_.join();
}

DialogDriver::~DialogDriver() { Join(); }

void ShowInFront(vcl::TForm& form) {
  form.Show();
  BringToFront(form.Handle());
}

void PointAt(HWND window, int x, int y) {
  // SetCursorPos takes screen coordinates while the posted move takes client ones, so only the
  // copy is converted.
  POINT point{x, y};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  PostMove(window, x, y);
}

void ClickAt(HWND window, int x, int y) {
  PointAt(window, x, y);
  PostClick(window, x, y);
}

}  // namespace test_support
