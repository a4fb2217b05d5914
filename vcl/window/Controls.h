// Controls of the window layer. TControl is a rectangle on a parent with a
// caption, colour, font, anchors, cursor and pointer events; TWinControl has
// a window of its own (created on demand) and holds child controls;
// TGraphicControl has no window and is painted by its parent; TCustomControl
// is a window that paints itself. A control's state lives in the object: the
// window backend (Controls_win.cpp) mirrors it into the window and turns
// window messages into the Do.../Window... calls below, which tests may call
// as well, with or without a window. Controls are owned as components (by
// their form); a parent only lists its children and never frees them.
// What a platform supplies for the whole window layer (the functions marked
// "backend" here and in the other headers) is listed in NullBackend_linux.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/graphics/Canvas.h"
#include "vcl/rtl/Classes.h"
#include "vcl/window/ControlCanvas.h"
#include "win32/Win32.h"

namespace vcl {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held when an input event happened (a set of bits).
enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = unsigned;

using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// A handler may set key to 0 to stop the default processing.
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;

// Virtual-key codes (the values of the Win32 VK_ codes) of the keys the
// library acts on.
inline constexpr WORD vkBack = 0x08;
inline constexpr WORD vkTab = 0x09;
inline constexpr WORD vkReturn = 0x0D;
inline constexpr WORD vkEscape = 0x1B;
inline constexpr WORD vkSpace = 0x20;
inline constexpr WORD vkPrior = 0x21;
inline constexpr WORD vkNext = 0x22;
inline constexpr WORD vkEnd = 0x23;
inline constexpr WORD vkHome = 0x24;
inline constexpr WORD vkLeft = 0x25;
inline constexpr WORD vkUp = 0x26;
inline constexpr WORD vkRight = 0x27;
inline constexpr WORD vkDown = 0x28;
inline constexpr WORD vkInsert = 0x2D;
inline constexpr WORD vkDelete = 0x2E;
inline constexpr WORD vkF2 = 0x71;

// Pointer shapes, as the library numbers them.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// Sides of the parent that a control keeps its distance to when the
// parent's client area changes size. Left and right together stretch it.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// A raw window message, for form message handlers and the window backend.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// What the backend needs to create a control's window. Set by the
// CreateParams overrides, which live in the backend files.
struct TCreateParams {
  std::wstring ClassName;    // a class of ours, or a system class when SystemClass
  bool SystemClass = false;  // EDIT, BUTTON...: subclassed, its own procedure as default
  DWORD Style = 0;
  DWORD ExStyle = 0;
  HWND WndParent = nullptr;  // the parent window, or a form's owner window
};

class TWinControl;
class TForm;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;  // leaves its parent

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form this control sits on (the form itself for a form), or nullptr.
  TForm* ParentForm() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  // Negative sizes become 0. Children follow their anchors if the client
  // area changes.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so is every parent up to the form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TColor Color() const { return color_; }
  void SetColor(TColor color);  // also ParentColor := false
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool parentColor);
  // Changing the font (through the reference or SetFont) also sets
  // ParentFont to false.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font) { font_.Assign(font); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  const String& Text() const { return Caption(); }
  void SetText(const String& text) { SetCaption(text); }

  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }

  // Asks for a repaint at the next paint of the window.
  virtual void Invalidate();
  // Paints on a canvas whose origin is the control's top-left corner.
  virtual void Paint(TControlCanvas& canvas);

  // Pointer input in client coordinates, as the window delivers it. A left
  // release inside the control after a left press on it is a click, run
  // before the release's MouseUp. Disabled controls take no input.
  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DoMouseMove(TShiftState shift, int x, int y);
  void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DoDblClick(TShiftState shift, int x, int y);
  // The pointer entered or left the control.
  void DoMouseEnter();
  void DoMouseLeave();
  bool MouseInControl() const { return mouseInControl_; }

  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 protected:
  // Overridable input hooks; the base versions fire the events.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

  // Run after a property changed; the base versions repaint.
  virtual void BoundsChanged(const TRect& oldBounds);
  virtual void TextChanged();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void VisibleChanged();
  virtual void EnabledChanged();

  // Sets the bounds without making them the anchors' new reference.
  void UpdateBounds(int left, int top, int width, int height);
  // Whether a left press and release over the control is a click (off for
  // controls whose window reports clicks itself, such as buttons).
  void SetClickEvents(bool clickEvents) { clickEvents_ = clickEvents; }

 private:
  friend class TWinControl;
  void ParentFontChanged();
  void ParentColorChanged();
  void RememberAnchorOrigin();
  void FollowAnchors(int parentWidth, int parentHeight);

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  TFont font_;
  bool parentFont_ = true;
  bool fontFromParent_ = false;  // the font is being copied from the parent
  String caption_;
  TAnchors anchors_ = akLeft | akTop;
  TRect anchorOrigin_;  // bounds when last placed, for the anchors
  int anchorParentWidth_ = 0, anchorParentHeight_ = 0;
  TCursor cursor_ = crDefault;
  bool clickEvents_ = true;
  bool clicked_ = false;  // a left press on the control that may become a click
  bool mouseInControl_ = false;
};

// Window data of the backend (procedures, font handle), opaque here.
struct TWindowData;
struct TWindowDataDeleter {
  void operator()(TWindowData* data) const;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;  // destroys the window; children leave it

  // A new parent window: the window is created again under it.
  void SetParent(TWinControl* parent) override;
  void Invalidate() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;  // bad index raises EListError

  // The window, created with those of its parents on first use; null on a
  // platform without windows. Child windows are created with it.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded();
  void DestroyHandle();
  // A window with new styles: destroyed and created again, if it exists.
  void RecreateWnd();

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
  // Place among the parent's tab stops; a new child comes last.
  int TabOrder() const;
  void SetTabOrder(int order);
  // Visible and enabled here and on every parent.
  virtual bool CanFocus() const;
  bool Focused() const;
  // Makes the control its form's active control (and the keyboard focus if
  // the window exists).
  void SetFocus();

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Keyboard input arriving at this window. Tab, arrows, Enter and Escape
  // go to the form's DialogKey first unless the control wants them.
  // Returns false when the key was taken (no default processing).
  bool DoKeyDown(WORD key, TShiftState shift);
  bool DoKeyUp(WORD key, TShiftState shift);
  bool DoKeyPress(char32_t key);

  // Pointer input arriving at this window, in client coordinates. It goes
  // to the control that took the press, else to the visible graphic child
  // under the pointer, else to this control; the control under the pointer
  // gets enter and leave notifications as it changes.
  void WindowMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void WindowMouseMove(TShiftState shift, int x, int y);
  void WindowMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void WindowDblClick(TShiftState shift, int x, int y);
  void WindowMouseLeave();  // the pointer left the window
  // The topmost visible graphic child containing the point, or nullptr.
  TControl* ControlAtPos(int x, int y) const;
  // The pointer shape over a point of the client area.
  TCursor CursorAt(int x, int y) const;

  // Paints the window's client area: Paint, then the graphic children.
  void PaintWindow(TControlCanvas& canvas);

  // The window was moved or sized by the system or the user (outer bounds
  // in the parent's client coordinates, or the screen's for a form).
  void WindowBoundsChanged(const TRect& bounds);
  // The window got or lost the keyboard focus.
  void WindowFocusChanged(bool focused);
  // The window is gone (destroyed by the system with its parent).
  void WindowDestroyed();

 protected:
  // Backend: the window's class and styles, and messages for this window
  // before the default handling (true when handled, with message.Result).
  virtual void CreateParams(TCreateParams& params);
  virtual bool HandleMessage(TMessage& message);
  // Creates the window (backend), then those of the children.
  virtual void CreateHandle();
  // Keys among Tab, arrows, Enter and Escape the control handles itself.
  virtual bool WantsKey(WORD key) const;

  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  virtual void DoEnter();
  virtual void DoExit();

  void BoundsChanged(const TRect& oldBounds) override;
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;

  // The client area changed size: children follow their anchors.
  void ClientResized();
  // A child was inserted, removed, moved, resized, shown or hidden (for
  // containers whose extent follows their children, such as scroll boxes).
  virtual void ControlsChanged() {}
  // Redraws part of the client area at the next paint.
  void InvalidateRect(const TRect& rect);

  // Backend: pushes the object's state into the existing window.
  void UpdateWindowBounds();
  void UpdateWindowText();
  void UpdateWindowFont();
  void UpdateWindowVisible();
  void UpdateWindowEnabled();
  void FocusWindow();

  TWindowData* WindowData() const { return window_.get(); }
  // The window's text changed by typing: stored without writing it back.
  void SetTextFromWindow(const String& text);

 private:
  friend class TControl;
  friend class TForm;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void CreateWindowHandle();   // backend
  void DestroyWindowHandle();  // backend
  std::vector<TWinControl*> TabList() const;
  void ForgetControl(TControl* control);

  friend struct TWindowBackend;  // the window procedure of the backend

  std::vector<TControl*> controls_;
  HWND handle_ = nullptr;
  std::unique_ptr<TWindowData, TWindowDataDeleter> window_;
  bool tabStop_ = false;
  int tabOrder_ = 0;
  TControl* captureControl_ = nullptr;  // took the press, gets input until the release
  TControl* hoverControl_ = nullptr;    // under the pointer
  bool updatingFromWindow_ = false;     // bounds come from the window: not pushed back
};

// A control without a window, painted by its parent.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
};

// A window that paints itself with Paint (the default window of TWinControl).
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
};

}  // namespace vcl
