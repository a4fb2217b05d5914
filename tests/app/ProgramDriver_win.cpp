/*
 * Starts a program as a separate process and works it through its windows, found by process id.
 * Nearly every step acts on a window and then goes through WaitUntil, which polls a condition
 * while it watches process_ for an early end and the screen for an unexpected dialog. Failures
 * leave as a DriveError, whose text often comes from DescribeWindows. The free functions at the
 * end send text first and then read it back, since the other process handles input in its own
 * time.
 */
#include "tests/app/ProgramDriver_win.h"

#include <dlgs.h>

#include <utility>
#include <vector>

#include "tests/support/WindowDriver_win.h"
#include "vcl/rtl/TextConv.h"

namespace velmora::end_to_end {

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kPollMilliseconds = 20;
// A program waiting in a dialog still answers sent messages (its modal loop handles them); one
// that is busy or hung this long gives "(no answer)" instead of holding the test up.
constexpr UINT kSendMilliseconds = 2000;
// The system's own dialog class, shared by message boxes and file dialogs; FileNameBox tells the
// two apart.
constexpr const wchar_t* kDialogClass = L"#32770";

// Window class names ignore letter case, so "edit" has to match "Edit".
bool SameClass(HWND window, const wchar_t* className) {
  return lstrcmpiW(ClassOf(window).c_str(), className) == 0;
}

struct WindowSearch {
  DWORD process = 0;
  std::function<bool(HWND)> accept;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // accept() is asked only about windows of the wanted process, and returning TRUE afterwards
  // keeps the enumeration going to the last window.
  if (process == search.process && search.accept(window)) search.found.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

std::vector<HWND> TopWindowsOf(DWORD process, std::function<bool(HWND)> accept) {
  // The search can live on this stack frame because EnumWindows returns only after the last
  // callback.
  WindowSearch search{process, std::move(accept), {}};
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Quoted(const std::wstring& text) { return "\"" + vcl::WideToUtf8(text) + "\""; }

// The name box of a file dialog: a combo box (cmb13) in the explorer-style dialog, an edit box
// (edt1) in the older one.
HWND FileNameBox(HWND dialog) {
  // Null when the dialog has neither control, which is how WaitUntil recognises a message box.
  HWND box = test_support::FindDescendant(dialog, cmb13);
  return box != nullptr ? box : test_support::FindDescendant(dialog, edt1);
}

}  // namespace

std::wstring ClassOf(HWND window) {
  // Zeroed first, so a window that is already gone gives an empty name.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  // A result of 0 means a timeout or a failed send, so a destroyed window also reads as "(no
  // answer)". Text beyond 1023 characters is cut.
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, kSendMilliseconds, nullptr)) {
    return L"(no answer)";
  }
  return text;
}

HWND ChildAt(HWND parent, POINT point, const wchar_t* className, const std::string& what) {
  // Looks at direct children only. A point that hits no child gives `parent` itself, and a point
  // outside it gives null, so both count as nothing found.
  HWND child = ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (child == nullptr || child == parent || !SameClass(child, className)) {
    throw DriveError("no " + vcl::WideToUtf8(className) + " window (" + what + ") at " +
                     std::to_string(point.x) + ", " + std::to_string(point.y) +
                     (child != nullptr && child != parent
                          ? " but a " + vcl::WideToUtf8(ClassOf(child)) + " window"
                          : std::string()));
  }
  return child;
}

RunningProgram::RunningProgram(const std::filesystem::path& program,
                               const std::filesystem::path& workingFolder) {
  // CreateProcessW may write into the command line, so it gets a buffer of its own; the quotes
  // keep a path with spaces together as one argument.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, workingFolder.wstring().c_str(), &startup, &process_)) {
    throw DriveError("cannot start " + vcl::WideToUtf8(program.wstring()) + " (error " +
                     std::to_string(GetLastError()) + ")");
  }
}

RunningProgram::~RunningProgram() {
  if (!Ended()) {
    // TerminateProcess only requests the end, so the wait lets the process really go before its
    // handles are closed.
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience.count()));
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool RunningProgram::Ended() const {
  // A zero timeout asks for the state without blocking: the process handle becomes signalled when
  // the process ends.
  return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
}

void RunningProgram::Fail(const std::string& what) const {
  // With kPatience at 30000 ms, "X did not show" becomes "X did not show within 30 s", followed by
  // the exit code or the window list.
  std::string message = what + " within " + std::to_string(kPatience.count() / 1000) + " s";
  if (Ended()) {
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    message += ": the program ended with exit code " + std::to_string(code);
  } else {
    message += "; the program shows:\n" + DescribeWindows();
  }
  throw DriveError(message);
}

void RunningProgram::WaitUntil(const std::string& what, const std::function<bool()>& ready) const {
  const auto end = Clock::now() + kPatience;
  // The condition is asked before the process and the clock, so one that already holds succeeds
  // even if the program has ended or the time is up.
  while (!ready()) {
    if (Ended() || Clock::now() > end) Fail(what);
    // An error box waits for the user: nothing more comes.
    const bool errorBox = !TopWindowsOf(process_.dwProcessId, [](HWND window) {
                             return IsWindowVisible(window) && SameClass(window, kDialogClass) &&
                                    FileNameBox(window) == nullptr;
                           }).empty();
    if (errorBox) throw DriveError(what + ": the program shows a message\n" + DescribeWindows());
    Sleep(kPollMilliseconds);
  }
}

HWND RunningProgram::FindWindowOf(const wchar_t* className, const wchar_t* title,
                                  bool visible) const {
  const std::vector<HWND> found = TopWindowsOf(process_.dwProcessId, [&](HWND window) {
    // The class is compared without regard to case, the title exactly. GetWindowTextW reads
    // another process's caption without sending it a message, so a busy program does not block the
    // search.
    if (visible && !IsWindowVisible(window)) return false;
    if (!SameClass(window, className)) return false;
    if (title == nullptr) return true;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return std::wstring(text) == title;
  });
  return found.empty() ? nullptr : found.front();
}

HWND RunningProgram::WaitForWindow(const wchar_t* className, const wchar_t* title,
                                   const std::string& what) const {
  HWND window = nullptr;
  WaitUntil(what + " did not show",
            [&] { return (window = FindWindowOf(className, title, true)) != nullptr; });
  return window;
}

HWND RunningProgram::WaitForFileDialog(const std::string& what) const {
  HWND dialog = nullptr;
  WaitUntil(what + " did not show", [&] {
    dialog = FindWindowOf(kDialogClass, nullptr, true);
    // Requiring the name box keeps a plain message box from passing as a file dialog.
    return dialog != nullptr && FileNameBox(dialog) != nullptr;
  });
  return dialog;
}

void RunningProgram::WaitUntilGone(HWND window, const std::string& what) const {
  // IsWindowVisible is false for a destroyed handle too, so hiding and destroying both count as
  // closed.
  WaitUntil(what + " did not close", [window] { return !IsWindowVisible(window); });
}

HWND RunningProgram::WaitForFocus(HWND window, const std::function<bool(HWND)>& accept,
                                  const std::string& what) const {
  // Focus is kept per GUI thread and GetFocus would see only this process's, so the thread owning
  // `window` is queried instead.
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  HWND focus = nullptr;
  WaitUntil(what + " did not get the keyboard focus", [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    focus = GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    return focus != nullptr && accept(focus);
  });
  return focus;
}

DWORD RunningProgram::WaitForExit(const std::string& what) const {
  // One blocking wait that does not look for dialogs: a program held up by a message box uses the
  // full time, and Fail then lists that box.
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience.count())) !=
      WAIT_OBJECT_0) {
    Fail(what + " did not end");
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

std::string RunningProgram::DescribeWindows() const {
  std::string description;
  for (HWND window : TopWindowsOf(process_.dwProcessId, IsWindowVisible)) {
    description += "  " + vcl::WideToUtf8(ClassOf(window)) + " " + Quoted(TextOf(window));
    std::vector<HWND> children;
    // Collects nested controls too, not just direct children. A line may read: #32770 "Error" "OK"
    // "Cannot open".
    EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
      const std::wstring text = TextOf(child);
      if (IsWindowVisible(child) && !text.empty()) description += " " + Quoted(text);
    }
    description += "\n";
  }
  return description.empty() ? "  (no visible window)\n" : description;
}

void TypeInto(const RunningProgram& program, HWND edit, const std::wstring& text,
              const std::string& what) {
  test_support::PostChars(edit, text);
  // The whole text is compared, so characters left in the box from before would make the wait
  // fail.
  program.WaitUntil(what + " did not come to hold " + Quoted(text),
                    [&] { return TextOf(edit) == text; });
}

void ChooseInFileDialog(const RunningProgram& program, HWND dialog, const std::wstring& path,
                        const std::string& what) {
  HWND nameBox = FileNameBox(dialog);
  if (nameBox == nullptr) throw DriveError(what + " has no file name box");
  // Sent rather than posted, because the system carries the string across processes only for a
  // sent WM_SETTEXT. The result can be ignored, as the wait below reads the name back before OK is
  // pressed.
  SendMessageTimeoutW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()),
                      SMTO_ABORTIFHUNG, kSendMilliseconds, nullptr);
  program.WaitUntil(what + " did not take the name " + Quoted(path),
                    [&] { return TextOf(nameBox) == path; });
  test_support::PressDialogButton(dialog, IDOK);
  program.WaitUntilGone(dialog, what + " with " + Quoted(path));
}

}  // namespace velmora::end_to_end
