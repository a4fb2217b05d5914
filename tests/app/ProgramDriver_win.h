// A program in another process, driven as a user drives it: started without arguments, its
// windows found by process, clicked and typed into through posted messages, its file dialogs
// worked through their name box and OK button. Every wait polls with a deadline and, when the
// time runs out, throws a DriveError that says what did not happen and what the program shows
// instead. The object ends the process if it still runs when the object goes.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "win32/Win32.h"

namespace velmora::end_to_end {

// How long one step of the program (a window showing, a file written) may take.
inline constexpr std::chrono::milliseconds kPatience{30000};

class DriveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RunningProgram {
 public:
  // Starts `program` with no command-line arguments in `workingFolder`.
  RunningProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Polls ready() until it holds; DriveError "<what> within 30 s" when the time runs out or the
  // process ends first, and at once when the program shows a message box.
  void WaitUntil(const std::string& what, const std::function<bool()>& ready) const;
  // A top-level window of the process of that class (and that title, unless null); visible
  // ones only when `visible`.
  HWND FindWindowOf(const wchar_t* className, const wchar_t* title, bool visible) const;
  HWND WaitForWindow(const wchar_t* className, const wchar_t* title, const std::string& what) const;
  // A visible file dialog of the process.
  HWND WaitForFileDialog(const std::string& what) const;
  void WaitUntilGone(HWND window, const std::string& what) const;
  // The window with the keyboard focus in the GUI thread of `window`, once accept() takes it.
  HWND WaitForFocus(HWND window, const std::function<bool(HWND)>& accept,
                    const std::string& what) const;
  // The exit code, once the process has ended.
  DWORD WaitForExit(const std::string& what) const;

  // The process's visible top-level windows: class, title and the texts of their controls.
  std::string DescribeWindows() const;

 private:
  bool Ended() const;
  [[noreturn]] void Fail(const std::string& what) const;

  PROCESS_INFORMATION process_{};
};

std::wstring ClassOf(HWND window);
// A control's text, asked of its own window procedure (the text of an edit box lives in the
// control of the other process, not in the window's caption).
std::wstring TextOf(HWND window);
// The visible child window of `parent` at a point of its client area, of that class (any letter
// case); DriveError naming `what` when there is none.
HWND ChildAt(HWND parent, POINT point, const wchar_t* className, const std::string& what);

// Types `text` into an edit box of the program, one character message each, and waits until
// the box holds exactly `text`.
void TypeInto(const RunningProgram& program, HWND edit, const std::wstring& text,
              const std::string& what);
// Enters a full path in a file dialog's name box, presses OK and waits until the dialog has
// closed (a dialog that refuses the name stays, and the wait fails with what it shows).
void ChooseInFileDialog(const RunningProgram& program, HWND dialog, const std::wstring& path,
                        const std::string& what);

}  // namespace velmora::end_to_end
