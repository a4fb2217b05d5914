/*
 * Keeps a tree of controls, some with a window of their own and some drawn inside their parent's,
 * and passes layout, font, colour, input and painting along it. Mouse events enter at the Window
 * methods of TWinControl, which pick a target by position or capture, convert the coordinates and
 * call its Do methods; these lead to overridable methods that fire the events. Property setters
 * store a value and call a matching Changed method, which repaints or updates the window and, for
 * size, font and colour, passes the change to the children. A parent does not own the controls in
 * its list.
 */
#include "vcl/window/Controls.h"

#include <algorithm>

#include "vcl/window/Forms.h"

namespace vcl {

namespace {

// Right and bottom are exclusive: a control at 0 with width 10 contains x = 9 but not x = 10, so
// neighbours never share a pixel.
bool Contains(const TRect& rect, int x, int y) {
  return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

constexpr TShiftState kButtonStates = ssLeft | ssRight | ssMiddle;

bool IsDialogKey(WORD key) {
  return key == vkTab || key == vkReturn || key == vkEscape || (key >= vkLeft && key <= vkDown);
}

}  // namespace

// --- TControl ---------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // Changing the font directly ends its inheritance from the parent. ParentFontChanged sets
  // fontFromParent_ around its copy so that this handler does not take the copy for such a change.
  font_.OnChange = [this](TObject*) {
    if (!fontFromParent_) parentFont_ = false;
    FontChanged();
  };
}

TControl::~TControl() {
  // The handler refers to this object, so it is detached before the members are destroyed.
  font_.OnChange = nullptr;
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    // Has to come before the parent changes, since the area being left belongs to the old one.
    parent_->InvalidateRect(BoundsRect());
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->InsertControl(this);
  // Anchors are measured against the new parent's client size. The font and colour calls after it
  // take effect only while the control still inherits them.
  RememberAnchorOrigin();
  ParentFontChanged();
  ParentColorChanged();
  Invalidate();
}

// Climbs to the root of the tree. The result is null when the root is no form, and a form without
// a parent gets itself.
TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

// An explicit placement becomes the new reference for the anchors, unlike UpdateBounds, which
// leaves the reference alone.
void TControl::SetBounds(int left, int top, int width, int height) {
  UpdateBounds(left, top, width, height);
  RememberAnchorOrigin();
}

void TControl::UpdateBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Compared after the sizes are raised to zero, so a repeated negative width counts as no change
  // and causes no repaint.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const TRect old = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged(old);
  if (parent_ != nullptr) parent_->ControlsChanged();
}

void TControl::RememberAnchorOrigin() {
  anchorOrigin_ = BoundsRect();
  if (parent_ != nullptr) {
    anchorParentWidth_ = parent_->ClientWidth();
    anchorParentHeight_ = parent_->ClientHeight();
  }
}

namespace {

// One axis of the anchor rule: start and length after the parent grew by delta.
void FollowAxis(bool nearSide, bool farSide, int delta, int& start, int& length) {
  if (nearSide && farSide) {
    length += delta;
  } else if (farSide) {
    start += delta;
  } else if (!nearSide) {
    start += delta / 2;  // anchored to neither side: stays centred
  }
}

}  // namespace

// Starts from the remembered bounds, not the current ones, so rounding and clamping do not build
// up over many resizes. Take left 10 and width 50 in a parent remembered as 200 wide and now 300:
// akRight alone gives left 110, both sides give width 150, neither gives left 60. Shrunk to 100
// with both sides, the width stops at 0, and it is 50 again once the parent is back at 200.
void TControl::FollowAnchors(int parentWidth, int parentHeight) {
  int left = anchorOrigin_.Left, width = anchorOrigin_.Width();
  int top = anchorOrigin_.Top, height = anchorOrigin_.Height();
  FollowAxis((anchors_ & akLeft) != 0, (anchors_ & akRight) != 0, parentWidth - anchorParentWidth_,
             left, width);
  FollowAxis((anchors_ & akTop) != 0, (anchors_ & akBottom) != 0,
             parentHeight - anchorParentHeight_, top, height);
  UpdateBounds(left, top, width, height);
}

// Nothing moves now; the new anchors count from the present bounds.
void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  RememberAnchorOrigin();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  VisibleChanged();
  if (parent_ != nullptr) parent_->ControlsChanged();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Forgets a press in progress. Otherwise a control enabled again before the button is released
  // would still click.
  if (!enabled_) clicked_ = false;
  EnabledChanged();
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  ParentColorChanged();
}

void TControl::ParentColorChanged() {
  // An equal colour ends the descent here, since it is ColorChanged that hands the colour on to
  // children.
  if (!parentColor_ || parent_ == nullptr || parent_->color_ == color_) return;
  color_ = parent_->color_;
  ColorChanged();
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || parent_ == nullptr) return;
  fontFromParent_ = true;
  font_.Assign(parent_->font_);
  fontFromParent_ = false;
}

void TControl::SetCaption(const String& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  TextChanged();
}

void TControl::Invalidate() {
  // A control without a window is repainted through its parent, in the parent's coordinates.
  if (parent_ != nullptr && visible_) parent_->InvalidateRect(BoundsRect());
}

void TControl::Paint(TControlCanvas&) {}

void TControl::BoundsChanged(const TRect& oldBounds) {
  if (parent_ == nullptr || !visible_) return;
  // Both places need painting: the old one to uncover what was behind, the new one to show the
  // control.
  parent_->InvalidateRect(oldBounds);
  parent_->InvalidateRect(BoundsRect());
}

void TControl::TextChanged() { Invalidate(); }
void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::EnabledChanged() { Invalidate(); }

// Invalidate would skip a control that has just been hidden, yet that is when its area must be
// repainted.
void TControl::VisibleChanged() {
  if (parent_ != nullptr) parent_->InvalidateRect(BoundsRect());
}

void TControl::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!enabled_) return;
  if (button == mbLeft && clickEvents_) clicked_ = true;
  MouseDown(button, shift, x, y);
}

void TControl::DoMouseMove(TShiftState shift, int x, int y) {
  if (enabled_) MouseMove(shift, x, y);
}

void TControl::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!enabled_) return;
  // A click needs a left press on this control and a release inside it; a release outside drops
  // it. The flag is cleared before Click runs, and OnClick comes before OnMouseUp.
  if (button == mbLeft && clicked_) {
    clicked_ = false;
    if (Contains(ClientRect(), x, y)) Click();
  }
  MouseUp(button, shift, x, y);
}

// The second press arrives here instead of in DoMouseDown. It does not set clicked_, so it leads
// to no Click of its own.
void TControl::DoDblClick(TShiftState shift, int x, int y) {
  if (!enabled_) return;
  DblClick();
  MouseDown(mbLeft, shift | ssDouble, x, y);
}

void TControl::DoMouseEnter() {
  if (mouseInControl_) return;
  mouseInControl_ = true;
  MouseEnter();
}

void TControl::DoMouseLeave() {
  if (!mouseInControl_) return;
  mouseInControl_ = false;
  MouseLeave();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// --- TWinControl ------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// The window goes while the children are still linked. They are not deleted, and clearing their
// parent_ keeps their own destructors from calling into this object later.
TWinControl::~TWinControl() {
  DestroyHandle();
  for (TControl* control : controls_) control->parent_ = nullptr;
  controls_.clear();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) {
    throw EListError(Format(msg::kListIndexError, {index}));
  }
  return controls_[static_cast<std::size_t>(index)];
}

// A window belongs to its parent's window, so it is destroyed before the link changes. It is made
// again at once only if the new parent has one; otherwise it waits for the parent's CreateHandle
// or for HandleNeeded.
void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  DestroyHandle();
  TControl::SetParent(parent);
  if (parent != nullptr && parent->HandleAllocated()) CreateHandle();
}

void TWinControl::Invalidate() { InvalidateRect(ClientRect()); }

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_ != nullptr) return;
  // Parents come first. The parent's CreateHandle may already have made this control's window
  // along with its other children, in which case the call below creates no second one.
  if (Parent() != nullptr) Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_ == nullptr) CreateWindowHandle();
  if (handle_ == nullptr) return;
  for (TControl* control : controls_) {
    if (auto* child = dynamic_cast<TWinControl*>(control); child && !child->HandleAllocated()) {
      child->CreateHandle();
    }
  }
}

void TWinControl::DestroyHandle() {
  if (handle_ != nullptr) DestroyWindowHandle();
}

void TWinControl::RecreateWnd() {
  if (!HandleAllocated()) return;
  DestroyHandle();
  CreateHandle();
  if (Showing()) UpdateWindowVisible();
}

// Drops all state tied to the window. The hovered control gets no DoMouseLeave from here.
void TWinControl::WindowDestroyed() {
  handle_ = nullptr;
  window_.reset();
  captureControl_ = nullptr;
  hoverControl_ = nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    // Counted before the control joins the list, so with three siblings present it gets order 3,
    // the last.
    win->tabOrder_ = static_cast<int>(TabList().size());
  }
  controls_.push_back(control);
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  ForgetControl(control);
  // Closes the gap that the removed control leaves: orders 0, 2, 3 become 0, 1, 2.
  const std::vector<TWinControl*> tabs = TabList();
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i]->tabOrder_ = static_cast<int>(i);
  ControlsChanged();
}

void TWinControl::ForgetControl(TControl* control) {
  if (captureControl_ == control) captureControl_ = nullptr;
  if (hoverControl_ == control) hoverControl_ = nullptr;
  TForm* form = ParentForm();
  if (form == nullptr) return;
  // Searches upwards from the active control, so removing a container also clears a focus held
  // somewhere inside it.
  for (TControl* c = form->ActiveControl(); c != nullptr; c = c->Parent()) {
    if (c == control) {
      form->activeControl_ = nullptr;
      break;
    }
  }
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* control : controls_) {
    if (auto* win = dynamic_cast<TWinControl*>(control)) list.push_back(win);
  }
  // Stable, so controls with equal orders keep the sequence in which they were inserted.
  std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->tabOrder_ < b->tabOrder_;
  });
  return list;
}

int TWinControl::TabOrder() const { return Parent() != nullptr ? tabOrder_ : -1; }

void TWinControl::SetTabOrder(int order) {
  if (Parent() == nullptr) return;
  std::vector<TWinControl*> tabs = Parent()->TabList();
  tabs.erase(std::find(tabs.begin(), tabs.end(), this));
  // The control is already out of the list, so the limit is its last possible place. Moving C to 0
  // among A, B, C gives C 0, A 1, B 2; an order of 9 for A gives it 2.
  order = std::clamp(order, 0, static_cast<int>(tabs.size()));
  tabs.insert(tabs.begin() + order, this);
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i]->tabOrder_ = static_cast<int>(i);
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

// Asks the form, not the system, so it can be true without a window.
bool TWinControl::Focused() const {
  const TForm* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

// The form's active control is set even if there is no window yet; the window's focus follows only
// when one exists and is showing.
void TWinControl::SetFocus() {
  if (TForm* form = ParentForm(); form != nullptr && form != this) form->SetActiveControl(this);
  if (HandleAllocated() && Showing()) FocusWindow();
}

void TWinControl::WindowFocusChanged(bool focused) {
  TForm* form = ParentForm();
  if (form == nullptr || form == this) return;
  // Losing the window's focus changes nothing here, so the form still knows its active control.
  if (focused) {
    form->ActivateControl(this);
  }
}

bool TWinControl::WantsKey(WORD) const { return false; }

// Tab, Return, Escape and the arrows go to the form first unless WantsKey claims them. The result
// is false when the key is used up, either by the form or by a handler that set it to 0 through
// the reference.
bool TWinControl::DoKeyDown(WORD key, TShiftState shift) {
  if (IsDialogKey(key) && !WantsKey(key)) {
    if (TForm* form = ParentForm(); form != nullptr && form->DialogKey(key, shift)) return false;
  }
  KeyDown(key, shift);
  return key != 0;
}

bool TWinControl::DoKeyUp(WORD key, TShiftState shift) {
  KeyUp(key, shift);
  return key != 0;
}

bool TWinControl::DoKeyPress(char32_t key) {
  KeyPress(key);
  return key != 0;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
  // Runs backwards because PaintWindow draws in list order, which puts the last control on top.
  // Disabled controls are passed over, so the mouse reaches whatever lies beneath them.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* control = *it;
    if (dynamic_cast<TWinControl*>(control) != nullptr) continue;  // has a window of its own
    if (control->Visible() && control->Enabled() && Contains(control->BoundsRect(), x, y)) {
      return control;
    }
  }
  return nullptr;
}

TCursor TWinControl::CursorAt(int x, int y) const {
  const TControl* control = ControlAtPos(x, y);
  return (control != nullptr ? control : this)->Cursor();
}

namespace {

// Offset of a control's client coordinates within its parent window.
int OffsetX(const TControl& target, const TWinControl& window) {
  return &target == &window ? 0 : target.Left();
}
int OffsetY(const TControl& target, const TWinControl& window) {
  return &target == &window ? 0 : target.Top();
}

}  // namespace

void TWinControl::WindowMouseMove(TShiftState shift, int x, int y) {
  TControl* hover = nullptr;
  if (Contains(ClientRect(), x, y)) {
    hover = ControlAtPos(x, y);
    if (hover == nullptr) hover = this;
  }
  if (hover != hoverControl_) {
    TControl* left = hoverControl_;
    // Stored before the events fire, so a handler that causes another mouse move finds the new
    // state and does not get the same leave twice.
    hoverControl_ = hover;
    if (left != nullptr) left->DoMouseLeave();
    if (hover != nullptr) hover->DoMouseEnter();
  }
  // A captured control gets the moves even outside its bounds, so its coordinates can be negative:
  // with Left 50, a mouse at x = 30 arrives as -20.
  TControl* target = captureControl_ != nullptr ? captureControl_ : hoverControl_;
  if (target != nullptr) {
    target->DoMouseMove(shift, x - OffsetX(*target, *this), y - OffsetY(*target, *this));
  }
}

void TWinControl::WindowMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  WindowMouseMove(shift, x, y);
  // The first press captures its target, and further buttons pressed meanwhile go to the same
  // control.
  TControl* target = captureControl_;
  if (target == nullptr) {
    target = ControlAtPos(x, y);
    if (target == nullptr) target = this;
    captureControl_ = target;
  }
  target->DoMouseDown(button, shift, x - OffsetX(*target, *this), y - OffsetY(*target, *this));
}

void TWinControl::WindowDblClick(TShiftState shift, int x, int y) {
  WindowMouseMove(shift, x, y);
  TControl* target = ControlAtPos(x, y);
  if (target == nullptr) target = this;
  captureControl_ = target;
  target->DoDblClick(shift, x - OffsetX(*target, *this), y - OffsetY(*target, *this));
}

void TWinControl::WindowMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl* target = captureControl_;
  if (target == nullptr) {
    target = ControlAtPos(x, y);
    if (target == nullptr) target = this;
  }
  // The capture lasts until shift reports no button down, so releasing one of two buttons keeps
  // it. It ends before the handlers run.
  if ((shift & kButtonStates) == 0) captureControl_ = nullptr;
  target->DoMouseUp(button, shift, x - OffsetX(*target, *this), y - OffsetY(*target, *this));
  // Brings the hover up to date, as the pointer may have been released over another control.
  WindowMouseMove(shift, x, y);
}

void TWinControl::WindowMouseLeave() {
  TControl* left = hoverControl_;
  hoverControl_ = nullptr;
  if (left != nullptr) left->DoMouseLeave();
}

// Paints from back to front: background, the control's own content, then its visible windowless
// children. Children with a window are left to paint themselves.
void TWinControl::PaintWindow(TControlCanvas& canvas) {
  canvas.SetBrushColor(Color());
  canvas.FillRect(ClientRect());
  Paint(canvas);
  for (TControl* control : controls_) {
    if (dynamic_cast<TWinControl*>(control) != nullptr || !control->Visible()) continue;
    // Restoring after each child undoes its origin and clip; otherwise the offsets would add up
    // from one child to the next.
    const int token = canvas.SaveState();
    canvas.MoveOrigin(control->Left(), control->Top());
    canvas.ClipTo(control->ClientRect());
    control->Paint(canvas);
    canvas.RestoreState(token);
  }
}

void TWinControl::WindowBoundsChanged(const TRect& bounds) {
  // Keeps BoundsChanged from sending the window the bounds it has just reported. The anchor
  // reference stays as it was, since UpdateBounds does not renew it.
  updatingFromWindow_ = true;
  UpdateBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  updatingFromWindow_ = false;
}

void TWinControl::BoundsChanged(const TRect& oldBounds) {
  if (HandleAllocated() && !updatingFromWindow_) UpdateWindowBounds();
  // A mere move leaves the children alone, because their positions are relative to this control.
  if (oldBounds.Width() != Width() || oldBounds.Height() != Height()) ClientResized();
}

void TWinControl::ClientResized() {
  const int width = ClientWidth(), height = ClientHeight();
  for (TControl* control : controls_) control->FollowAnchors(width, height);
}

void TWinControl::TextChanged() {
  if (HandleAllocated() && !updatingFromWindow_) UpdateWindowText();
}

void TWinControl::SetTextFromWindow(const String& text) {
  updatingFromWindow_ = true;
  SetCaption(text);
  updatingFromWindow_ = false;
}

void TWinControl::FontChanged() {
  if (HandleAllocated()) UpdateWindowFont();
  // Each child that still inherits its font takes this one, and its own FontChanged carries it
  // further down.
  for (TControl* control : controls_) control->ParentFontChanged();
  Invalidate();
}

void TWinControl::ColorChanged() {
  for (TControl* control : controls_) control->ParentColorChanged();
  Invalidate();
}

void TWinControl::VisibleChanged() {
  // With a window of its own, the control shows or hides that instead of invalidating an area of
  // the parent.
  if (HandleAllocated()) UpdateWindowVisible();
}

void TWinControl::EnabledChanged() {
  if (HandleAllocated()) UpdateWindowEnabled();
}

// --- Windowless and self-painting controls ---------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

}  // namespace vcl
