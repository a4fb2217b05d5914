// Win32 window backend of the controls: creates the windows through the
// wide API, mirrors the objects' state into them and turns messages into
// calls on the objects, each under the application's exception handler.
#include <windowsx.h>

#include "vcl/rtl/TextConv.h"
#include "vcl/window/Controls.h"
#include "vcl/window/Forms.h"
#include "vcl/window/WindowBackend_win.h"

namespace vcl {

namespace {

// The window property that links a window to its control.
constexpr const wchar_t* kControlProperty = L"VelmoraControl";

// No background brush is set: WM_ERASEBKGND is answered without erasing and painting fills the
// area.
void RegisterOwnClass(const wchar_t* name, WNDPROC procedure, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Without CS_DBLCLKS the second press of a double click would arrive as a plain WM_LBUTTONDOWN,
  // and WindowDblClick would not run.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

// GetWindowRect answers in screen coordinates, but a child's Left and Top count from its parent's
// client area. With that area's origin at screen (100, 50), a child at (110, 70)-(190, 95) becomes
// {10, 20, 90, 45}. Top-level windows keep screen coordinates.
TRect WindowBoundsInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  }
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TMouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

// The child window a parent's notification is about, or null.
HWND NotifyingChild(const TMessage& message) {
  // LParam is null for a menu command or for a window's own scroll bars, so those yield null and
  // are not passed to a child.
  switch (message.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return reinterpret_cast<HWND>(message.LParam);
    case WM_DRAWITEM:
      return reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam)->hwndItem;
    default:
      return nullptr;
  }
}

bool IsColorMessage(UINT message) {
  return message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN ||
         message == WM_CTLCOLORLISTBOX;
}

}  // namespace

TWinControl* ControlFromHandle(HWND window) {
  return static_cast<TWinControl*>(GetPropW(window, kControlProperty));
}

// Defined here because the header only declares TWindowData, and delete needs the complete type.
void TWindowDataDeleter::operator()(TWindowData* data) const { delete data; }

// The window procedure of every window of ours, and the one put into the
// system classes' windows.
struct TWindowBackend {
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  static bool Dispatch(TWinControl& control, TMessage& message);
  static bool MouseMessage(TWinControl& control, TMessage& message, bool ownClass);
  static bool SetCursorMessage(TWinControl& control, TMessage& message);
  static bool KeyMessage(TWinControl& control, TMessage& message);
  static bool Reflect(TWinControl& control, TMessage& message);
  static void Attach(TWinControl& control, HWND window);
};

// Own classes get here from WM_NCCREATE, while CreateWindowExW is still running; system classes
// get here once it has returned.
void TWindowBackend::Attach(TWinControl& control, HWND window) {
  control.handle_ = window;
  SetPropW(window, kControlProperty, &control);
}

LRESULT CALLBACK TWindowBackend::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* control = static_cast<TWinControl*>(create->lpCreateParams)) {
      Attach(*control, window);
    }
  }
  TWinControl* control = ControlFromHandle(window);
  // Messages that come before WM_NCCREATE, or after the property is removed, find no control and
  // get the plain default.
  if (control == nullptr || control->window_ == nullptr) {
    return DefWindowProcW(window, msg, wParam, lParam);
  }
  // Copied before anything is dispatched, so the calls below need neither the control nor its
  // window data, which a handler may have destroyed.
  const WNDPROC defaultProc = control->window_->defaultProc;
  // The last message a window gets. This path serves windows that go down with their parent;
  // DestroyWindowHandle removes the property of its own window first, so that one does not pass
  // here.
  if (msg == WM_NCDESTROY) {
    RemovePropW(window, kControlProperty);
    control->WindowDestroyed();
    return CallWindowProcW(defaultProc, window, msg, wParam, lParam);
  }
  TMessage message{msg, wParam, lParam, 0};
  bool handled = false;
  // If Dispatch throws, handled stays false and the default procedure still runs. It is given the
  // fields of message, so changes made to them by a handler reach it.
  CallHandled(control, [&] { handled = Dispatch(*control, message); });
  if (handled) return message.Result;
  return CallWindowProcW(defaultProc, window, message.Msg, message.WParam, message.LParam);
}

bool TWindowBackend::Dispatch(TWinControl& control, TMessage& message) {
  if (control.HandleMessage(message)) return true;
  const bool ownClass = !control.window_->subclassed;
  switch (message.Msg) {
    case WM_PAINT: {
      if (!ownClass) return false;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(control.handle_, &paint);
      {
        // The inner block ends the canvas's life before EndPaint takes the device context back.
        TControlCanvas canvas(dc);
        control.PaintWindow(canvas);
      }
      EndPaint(control.handle_, &paint);
      return true;
    }
    case WM_ERASEBKGND:
      if (!ownClass) return false;
      message.Result = 1;  // WM_PAINT fills the background
      return true;
    case WM_MOVE:
    case WM_SIZE:
      // A minimised window reports a parked position and icon size, which would overwrite the
      // control's real bounds.
      if (!IsIconic(control.handle_)) {
        control.WindowBoundsChanged(WindowBoundsInParent(control.handle_));
      }
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      control.WindowFocusChanged(message.Msg == WM_SETFOCUS);
      return false;
    case WM_SETCURSOR:
      return SetCursorMessage(control, message);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return KeyMessage(control, message);
    default:
      // A window of ours is finished with the message here. A system control only lets the object
      // see it and returns false, so its own procedure still presses the button or moves the
      // caret.
      if (MouseMessage(control, message, ownClass)) return ownClass;
      return Reflect(control, message);
  }
}

// Pointer messages go to the portable routing; true when it was one.
bool TWindowBackend::MouseMessage(TWinControl& control, TMessage& message, bool ownClass) {
  // The macros keep the sign: while the pointer is captured, a point 5 pixels left of the window
  // gives x = -5, where LOWORD would give 65531.
  const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
  const TShiftState shift = MouseShiftState(message.WParam);
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      // A tracking request ends with the WM_MOUSELEAVE it delivers, so the first move after that
      // asks again. If the request fails, the flag stays false and the next move retries.
      if (!control.window_->trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, control.handle_, 0};
        control.window_->trackingLeave = TrackMouseEvent(&track) != FALSE;
      }
      control.WindowMouseMove(shift, x, y);
      return true;
    case WM_MOUSELEAVE:
      control.window_->trackingLeave = false;
      control.WindowMouseLeave();
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Capture brings the release here even when it happens outside the window. System controls
      // manage their own capture.
      if (ownClass) SetCapture(control.handle_);
      control.WindowMouseDown(ButtonOf(message.Msg), shift, x, y);
      return true;
    case WM_LBUTTONDBLCLK:
      if (ownClass) SetCapture(control.handle_);
      control.WindowDblClick(shift, x, y);
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Capture lasts until the last button is up. With left and right held, releasing left leaves
      // ssRight in shift and keeps it; releasing right leaves none and ends it. This comes before
      // WindowMouseUp, whose handlers may open another window.
      if (ownClass && (shift & (ssLeft | ssRight | ssMiddle)) == 0 &&
          GetCapture() == control.handle_) {
        ReleaseCapture();
      }
      control.WindowMouseUp(ButtonOf(message.Msg), shift, x, y);
      return true;
    default:
      return false;
  }
}

// The screen's pointer shape wins over the whole program; else the shape
// of the control under the pointer; crDefault leaves it to the window class.
bool TWindowBackend::SetCursorMessage(TWinControl& control, TMessage& message) {
  if (LOWORD(message.LParam) != HTCLIENT) return false;
  TCursor cursor = Screen().Cursor();
  // The default handling offers this message to the parent first, so WParam may name a child
  // window; this control's own shape must not be applied there.
  if (cursor == crDefault && reinterpret_cast<HWND>(message.WParam) == control.handle_) {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(control.handle_, &point);
    cursor = control.CursorAt(point.x, point.y);
  }
  if (cursor == crDefault) return false;
  ::SetCursor(CursorHandle(cursor));
  message.Result = TRUE;
  return true;
}

bool TWindowBackend::KeyMessage(TWinControl& control, TMessage& message) {
  TWindowData& data = *control.window_;
  switch (message.Msg) {
    case WM_KEYDOWN:
      // Cleared at each key press, so a leftover flag cannot swallow a later character.
      data.eatChar = false;
      // The DoKey... functions return false when the key was taken, the reverse of what this
      // function reports.
      if (control.DoKeyDown(static_cast<WORD>(message.WParam), KeyShiftState())) return false;
      {
        // Only a key that made a character leaves one to eat (TranslateMessage
        // has queued it already); F2 or an arrow must not eat the next one typed.
        MSG pending;
        data.eatChar =
            PeekMessageW(&pending, control.handle_, WM_CHAR, WM_CHAR, PM_NOREMOVE) != FALSE;
      }
      return true;
    case WM_KEYUP:
      return !control.DoKeyUp(static_cast<WORD>(message.WParam), KeyShiftState());
    default:  // WM_CHAR
      if (data.eatChar) {
        data.eatChar = false;
        return true;
      }
      return !control.DoKeyPress(static_cast<char32_t>(message.WParam));
  }
}

// A notification about a child goes to the child; colours default to the
// child's font colour on its background colour.
bool TWindowBackend::Reflect(TWinControl&, TMessage& message) {
  const HWND childWindow = NotifyingChild(message);
  TWinControl* child = childWindow != nullptr ? ControlFromHandle(childWindow) : nullptr;
  if (child == nullptr || child->window_ == nullptr) return false;
  // The offset lets the child tell a notification about itself from a message sent to its own
  // window.
  TMessage reflected{kReflect + message.Msg, message.WParam, message.LParam, 0};
  if (child->HandleMessage(reflected)) {
    message.Result = reflected.Result;
    return true;
  }
  if (!IsColorMessage(message.Msg)) return false;
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(child->Font().Color())));
  SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(child->Color())));
  message.Result = reinterpret_cast<LRESULT>(child->window_->BrushFor(child->Color()));
  return true;
}

// --- TWinControl window functions -------------------------------------------------------------

void TWinControl::CreateParams(TCreateParams& params) {
  params.ClassName = L"VelmoraControl";
  params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (TabStop()) params.Style |= WS_TABSTOP;
  // Reads handle_ directly, so the parent's window is not created from here; a null value makes
  // CreateWindowHandle give up.
  if (Parent() != nullptr) params.WndParent = Parent()->handle_;
}

bool TWinControl::HandleMessage(TMessage&) { return false; }

void TWinControl::CreateWindowHandle() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) != 0 && params.WndParent == nullptr) return;
  // Only children are created visible; a top-level window starts hidden.
  if ((params.Style & WS_CHILD) != 0 && Visible()) params.Style |= WS_VISIBLE;
  if (!Enabled()) params.Style |= WS_DISABLED;
  if (!params.SystemClass) {
    static const bool registered = [] {
      RegisterOwnClass(L"VelmoraControl", &TWindowBackend::WindowProc, nullptr);
      RegisterOwnClass(L"VelmoraForm", &TWindowBackend::WindowProc,
                       LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
      return true;
    }();
    (void)registered;
  }
  // Must exist before CreateWindowExW, because WindowProc bypasses the control while window_ is
  // null and messages already arrive during creation.
  window_.reset(new TWindowData);
  const std::wstring text = Utf8ToWide(Caption());
  HWND window =
      CreateWindowExW(params.ExStyle, params.ClassName.c_str(), text.c_str(), params.Style, Left(),
                      Top(), Width(), Height(), params.WndParent, nullptr,
                      GetModuleHandleW(nullptr), params.SystemClass ? nullptr : this);
  if (window == nullptr) {
    window_.reset();
    return;
  }
  if (params.SystemClass) {
    TWindowBackend::Attach(*this, window);
    window_->subclassed = true;
    // The swap returns the system class's procedure, kept for default handling and put back before
    // the window is destroyed.
    window_->defaultProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindowBackend::WindowProc)));
  }
  UpdateWindowFont();
}

void TWinControl::DestroyWindowHandle() {
  HWND window = handle_;
  // With the property gone, messages sent during DestroyWindow no longer reach this control, so
  // WindowDestroyed runs once, below. A system class gets its procedure back first, to do its own
  // cleanup. Needs an existing window.
  RemovePropW(window, kControlProperty);
  if (window_->subclassed) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window_->defaultProc));
  }
  DestroyWindow(window);
  WindowDestroyed();
}

void TWinControl::InvalidateRect(const TRect& rect) {
  if (handle_ == nullptr) return;
  const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
  ::InvalidateRect(handle_, &area, FALSE);
}

void TWinControl::UpdateWindowBounds() {
  // The resulting WM_MOVE and WM_SIZE come back through Dispatch to WindowBoundsChanged before
  // this call returns.
  SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::UpdateWindowText() { SetWindowTextW(handle_, Utf8ToWide(Caption()).c_str()); }

void TWinControl::UpdateWindowFont() {
  // WM_SETFONT does not hand over ownership, so the old font is deleted here, and only after the
  // window has switched to the new one. It is null on the first call.
  HFONT previous = window_->font;
  window_->font = CreateFontFor(Font());
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(window_->font), TRUE);
  if (previous != nullptr) DeleteObject(previous);
}

// SW_SHOWNA shows the window without activating it, so the focus stays where it is.
void TWinControl::UpdateWindowVisible() { ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE); }

void TWinControl::UpdateWindowEnabled() { EnableWindow(handle_, Enabled()); }

void TWinControl::FocusWindow() { ::SetFocus(handle_); }

}  // namespace vcl
