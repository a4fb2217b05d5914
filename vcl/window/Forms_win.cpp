// Win32 backend of forms, the application and the screen: frame styles,
// showing above other windows, the message loop and the error box.
#include "vcl/rtl/TextConv.h"
#include "vcl/window/Forms.h"
#include "vcl/window/WindowBackend_win.h"

namespace vcl {

namespace {

struct FrameStyles {
  DWORD style;
  DWORD exStyle;
};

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
  if (hasCaption && (icons & biSystemMenu) != 0) {
    styles.style |= WS_SYSMENU;
    // Dialog and tool frames have no minimise or maximise boxes.
    if (border == bsSingle || border == bsSizeable) {
      if ((icons & biMinimize) != 0) styles.style |= WS_MINIMIZEBOX;
      if ((icons & biMaximize) != 0) styles.style |= WS_MAXIMIZEBOX;
    }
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
  RECT rect{0, 0, 0, 0};
  AdjustWindowRectEx(&rect, styles.style, FALSE, styles.exStyle);
  return {-rect.left, -rect.top, rect.right, rect.bottom};
}

void TForm::CreateParams(TCreateParams& params) {
  const FrameStyles styles = StylesOf(borderStyle_, borderIcons_, formStyle_);
  params.ClassName = L"VelmoraForm";
  params.Style = styles.style;
  params.ExStyle = styles.exStyle;
  // The taskbar button is the application window's and carries its title,
  // so the main form belongs to that window, whenever its own window comes
  // into being (also while it is still being created, before CreateForm has
  // made it the main form). The other forms belong to the main form, so they
  // stay above it and go with it.
  TForm* mainForm = Application().MainForm();
  if (mainForm != nullptr && mainForm != this) {
    params.WndParent = mainForm->Handle();
  } else {
    params.WndParent = Application().Handle();
  }
}

bool TForm::HandleMessage(TMessage& message) {
  if (DispatchMessageHandler(message)) return true;
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      return true;
    case WM_SYSCOMMAND:
      // The main form goes down to the taskbar with the application window
      // that owns it (an owned window alone would shrink to a title bar).
      if ((message.WParam & 0xFFF0) == SC_MINIMIZE && this == Application().MainForm() &&
          Application().Handle() != nullptr) {
        ShowWindow(Application().Handle(), SW_MINIMIZE);
        return true;
      }
      return false;
    case WM_SETFOCUS: {
      // The form passes the focus on to its active control.
      TWinControl* control =
          activeControl_ != nullptr ? activeControl_ : FindNextControl(nullptr, true);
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
  SetWindowPos(window, formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE);
}

// --- TApplication -----------------------------------------------------------------------------

void TApplication::PlatformErrorBox(const String& text, const String& caption) {
  HWND owner = GetActiveWindow();
  if (owner == nullptr) owner = Application().Handle();
  MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), MB_ICONERROR | MB_OK);
}

namespace {

// The application window: no size of its own, it stands for the program in
// the taskbar. Activating it (from the taskbar) activates the main form;
// closing it closes the main form.
LRESULT CALLBACK AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm* mainForm = Application().MainForm();
  HWND mainWindow =
      mainForm != nullptr && mainForm->HandleAllocated() ? mainForm->Handle() : nullptr;
  switch (message) {
    case WM_SETFOCUS:
      if (mainWindow != nullptr && IsWindowVisible(mainWindow) && IsWindowEnabled(mainWindow)) {
        SetFocus(mainWindow);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (mainForm != nullptr) {
        CallHandled(mainForm, [mainForm] { mainForm->Close(); });
        return 0;
      }
      break;
    case WM_SIZE:
      // Minimised, the program's windows go down to the taskbar with this
      // window, and come back when it is restored: the main form it owns and
      // the forms the main form owns. Windows hides one level of owned
      // windows by itself; Wine hides them only for the active window
      // minimised through its system menu, which this window never is.
      if (wParam == SIZE_MINIMIZED) {
        if (mainWindow != nullptr) ShowOwnedPopups(mainWindow, FALSE);
        ShowOwnedPopups(window, FALSE);
      } else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
        // Only the windows hidden above show again.
        ShowOwnedPopups(window, TRUE);
        if (mainWindow != nullptr) ShowOwnedPopups(mainWindow, TRUE);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void TApplication::CreateAppWindow() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = AppWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    windowClass.lpszClassName = L"VelmoraApplication";
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
  // A caption and a system menu, so that the taskbar button has a menu, but
  // no size: the window itself is never seen.
  handle_ = CreateWindowExW(0, L"VelmoraApplication", Utf8ToWide(title_).c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void TApplication::ShowAppWindow() {
  if (handle_ != nullptr && !IsWindowVisible(handle_)) ShowWindow(handle_, SW_SHOWNA);
}

void TApplication::DestroyAppWindow() {
  if (handle_ != nullptr) DestroyWindow(handle_);
  handle_ = nullptr;
}

void TApplication::UpdateAppWindowTitle() {
  if (handle_ != nullptr) SetWindowTextW(handle_, Utf8ToWide(title_).c_str());
}

bool TApplication::HandleOneMessage(bool wait) {
  MSG msg;
  if (wait) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      terminated_ = true;
      return false;
    }
  } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  } else if (msg.message == WM_QUIT) {
    terminated_ = true;
    return false;
  }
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
  if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    ::SetCursor(CursorHandle(crArrow));
  }
}

}  // namespace vcl
