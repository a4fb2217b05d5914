/*
 * Holds the portable state of the label, button, edit box and check box, and passes each change
 * on. Setters for simple flags return early when nothing changes, then repaint, recreate the
 * window or update its check mark. The automatic sizes are recomputed whenever the text or font
 * they depend on changes, but wait for Loaded while csLoading is set. A check box's clicks and
 * programmed changes meet in SetChecked, so both fire the same event.
 */
#include "vcl/window/StdCtrls.h"

namespace vcl {

// --- TLabel -----------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

void TLabel::TextChanged() {
  TGraphicControl::TextChanged();
  AdjustSize();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustSize();
}

void TLabel::AdjustSize() {
  // Stored properties arrive one by one while loading, so a size measured now could rest on half
  // of them; Loaded measures again.
  if (!autoSize_ || (ComponentState() & csLoading) != 0) return;
  // An empty caption keeps the height of a line.
  const TTextExtent extent = TextExtentOf(Font(), Caption().empty() ? String(" ") : Caption());
  SetBounds(Left(), Top(), extent.Width, extent.Height);
}

void TLabel::Paint(TControlCanvas& canvas) {
  if (!transparent_) {
    canvas.SetBrushColor(Color());
    canvas.FillRect(ClientRect());
  }
  canvas.Font().Assign(Font());
  // Only the canvas's copy is greyed, so the label's own font keeps its colour for when it is
  // enabled again.
  if (!Enabled()) canvas.Font().SetColor(clBtnShadow);
  canvas.TextOut(0, 0, Caption());
}

// --- TButton ----------------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetClickEvents(false);  // the button's window reports its clicks
}

void TButton::SetDefault(bool isDefault) {
  if (isDefault == default_) return;
  default_ = isDefault;
  // CreateParams picks the button style from Default(), so a new window is made to take it up.
  RecreateWnd();
}

void TButton::Click() { TWinControl::Click(); }

// --- TEdit ------------------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  SetClickEvents(false);
}

void TEdit::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustHeight();
}

void TEdit::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  // As with the default button, the style is read from the flag when CreateParams runs, so the
  // flag is set first.
  RecreateWnd();
}

void TEdit::Loaded() {
  TWinControl::Loaded();
  AdjustHeight();
}

void TEdit::TextChanged() {
  TWinControl::TextChanged();
  if (OnChange) OnChange(this);
}

void TEdit::FontChanged() {
  TWinControl::FontChanged();
  AdjustHeight();
}

void TEdit::AdjustHeight() {
  if (!autoSize_ || (ComponentState() & csLoading) != 0) return;
  // A line of text and the sunken border around it.
  SetHeight(TextExtentOf(Font(), "0").Height + 8);
}

// The arrow keys have consecutive codes in the order left, up, right, down, so one range covers
// all four.
bool TEdit::WantsKey(WORD key) const { return key >= vkLeft && key <= vkDown; }

// --- TCheckBox --------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetClickEvents(false);  // the box's window reports its clicks
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  // Stored before the click, so that an OnClick handler reads the new state, and one that sets the
  // same value again returns at once instead of recursing.
  checked_ = checked;
  if (HandleAllocated()) UpdateWindowCheck();
  Click();
}

void TCheckBox::CreateHandle() {
  TWinControl::CreateHandle();
  // A new window starts unchecked, so a state set earlier or kept through a recreation is put back
  // here.
  if (HandleAllocated()) UpdateWindowCheck();
}

}  // namespace vcl
