// Win32 backend of forms, the application and the screen: frame styles,
// showing above other windows, the message loop and the error box.
#include "vcl/Forms.h"
#include "vcl/TextConv.h"
#include "vcl/WindowBackend_win.h"

namespace vcl {

namespace {

struct FrameStyles {
  DWORD style;
  DWORD exStyle;
};

// Turns the form's border, icons and style into window style bits. FrameInsets and CreateParams
// both call it, so the frame that is measured is the frame that gets created; a style added in
// only one of them would make the sizes disagree.
FrameStyles StylesOf(TFormBorderStyle border, TBorderIcons icons, TFormStyle formStyle) {
  FrameStyles styles{WS_CLIPCHILDREN, 0};
  switch (border) {
    case bsNone:
      styles.style |= WS_POPUP;
      break;
    case bsSingle:
      styles.style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      styles.style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      styles.style |= WS_POPUP | WS_CAPTION;
      styles.exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      styles.style |= WS_CAPTION;
      styles.exStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      styles.style |= WS_CAPTION | WS_THICKFRAME;
      styles.exStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  const bool hasCaption = border != bsNone;
  // The title bar buttons hang on the system menu: without a caption and WS_SYSMENU none of the
  // other icons is considered.
  if (hasCaption && (icons & biSystemMenu) != 0) {
    styles.style |= WS_SYSMENU;
    // Dialog and tool frames have no minimise or maximise boxes.
    if (border == bsSingle || border == bsSizeable) {
      if ((icons & biMinimize) != 0) styles.style |= WS_MINIMIZEBOX;
      if ((icons & biMaximize) != 0) styles.style |= WS_MAXIMIZEBOX;
    }
    // Windows shows the help button only when both size boxes are absent. A sizeable form with
    // biHelp and biMinimize therefore gets no help button, while a dialog with the same icons
    // does, since its minimise box was never set.
    if ((icons & biHelp) != 0 && (styles.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0) {
      styles.exStyle |= WS_EX_CONTEXTHELP;
    }
  }
  if (formStyle == fsStayOnTop) styles.exStyle |= WS_EX_TOPMOST;
  return styles;
}

}  // namespace

// --- TForm ------------------------------------------------------------------------------------

TRect TForm::FrameInsets() const {
  const FrameStyles styles = StylesOf(borderStyle_, borderIcons_, formStyle_);
  // An empty client area is grown by the frame, so left and top come out negative. A result of
  // {-8, -31, 8, 8} becomes the insets {8, 31, 8, 8}.
  RECT rect{0, 0, 0, 0};
  AdjustWindowRectEx(&rect, styles.style, FALSE, styles.exStyle);
  return {-rect.left, -rect.top, rect.right, rect.bottom};
}

void TForm::CreateParams(TCreateParams& params) {
  const FrameStyles styles = StylesOf(borderStyle_, borderIcons_, formStyle_);
  params.ClassName = L"VelmoraForm";
  params.Style = styles.style;
  params.ExStyle = styles.exStyle;
  // The main form stands alone (its own taskbar button); the others belong
  // to it, so they stay above it and go with it.
  TForm* mainForm = Application().MainForm();
  // The main form itself takes neither branch and keeps the parent it came with. A form created
  // before there is a main form belongs to the application window.
  if (mainForm != nullptr && mainForm != this) {
    params.WndParent = mainForm->Handle();
  } else if (mainForm == nullptr) {
    params.WndParent = Application().Handle();
  }
}

// Registered handlers come first, and a message they take never reaches the switch. Returning
// false means the message was not dealt with here.
bool TForm::HandleMessage(TMessage& message) {
  if (DispatchMessageHandler(message)) return true;
  switch (message.Msg) {
    // Returning true keeps WM_CLOSE from the default window procedure, which would destroy the
    // window at once; Close takes its place.
    case WM_CLOSE:
      Close();
      return true;
    case WM_SETFOCUS: {
      // The form passes the focus on to its active control.
      TWinControl* control =
          activeControl_ != nullptr ? activeControl_ : FindNextControl(nullptr, true);
      // A control without a window cannot take the focus, so it is skipped and the message still
      // counts as handled.
      if (control != nullptr && control->HandleAllocated()) {
        ActivateControl(control);
        control->FocusWindow();
      }
      return true;
    }
    default:
      return false;
  }
}

void TForm::ShowWindowOnTop() {
  HWND window = Handle();
  if (window == nullptr) return;
  ShowWindow(window, SW_SHOW);
  // The zeros for position and size are ignored because of the two flags; only the stacking order
  // changes.
  SetWindowPos(window, formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE);
}

// --- TApplication -----------------------------------------------------------------------------

void TApplication::PlatformErrorBox(const String& text, const String& caption) {
  // The box disables its owner while it is open, so the active window is preferred.
  // GetActiveWindow gives null when this thread has none, and the application window steps in.
  HWND owner = GetActiveWindow();
  if (owner == nullptr) owner = Application().Handle();
  MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), MB_ICONERROR | MB_OK);
}

void TApplication::CreateAppWindow() {
  // A class name can be registered only once per module, so the static initialiser runs this on
  // the first call and later calls skip it.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    windowClass.lpszClassName = L"VelmoraApplication";
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
  // The window has no size and is not made visible; it serves as an owner for forms and message
  // boxes.
  handle_ = CreateWindowExW(0, L"VelmoraApplication", Utf8ToWide(title_).c_str(), WS_POPUP, 0, 0, 0,
                            0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void TApplication::DestroyAppWindow() {
  if (handle_ != nullptr) DestroyWindow(handle_);
  handle_ = nullptr;
}

void TApplication::UpdateAppWindowTitle() {
  if (handle_ != nullptr) SetWindowTextW(handle_, Utf8ToWide(title_).c_str());
}

// Handles at most one message. False means nothing was dispatched, either because the queue was
// empty (only without wait) or because the program is ending; terminated_ tells the two apart.
bool TApplication::HandleOneMessage(bool wait) {
  MSG msg;
  if (wait) {
    // GetMessageW returns 0 for WM_QUIT and -1 on an error. Both end the loop, since after an
    // error msg holds nothing to dispatch.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      terminated_ = true;
      return false;
    }
  } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  } else if (msg.message == WM_QUIT) {
    // PeekMessageW hands over WM_QUIT like any other message, so it has to be recognised here.
    terminated_ = true;
    return false;
  }
  // This posts the character messages that belong to key presses, so it must come before the
  // dispatch.
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void TApplication::PostQuit() { PostQuitMessage(0); }

// --- TScreen ----------------------------------------------------------------------------------

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

void TScreen::ApplyCursor() {
  if (cursor_ != crDefault) {
    ::SetCursor(CursorHandle(cursor_));
    return;
  }
  // Back to the default: the window under the pointer chooses again.
  POINT point;
  GetCursorPos(&point);
  HWND window = WindowFromPoint(point);
  // Only windows of this thread are asked. Sending to another thread's window would wait until
  // that thread answers.
  if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    // This repeats what the system does on a mouse move: find out which part of the window is hit,
    // then let the window set the cursor for that part.
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    ::SetCursor(CursorHandle(crArrow));
  }
}

}  // namespace vcl
