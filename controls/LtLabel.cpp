/*
 * Switches a label between stored looks on mouse events and opens a target on a click. Enter and
 * leave record the pointer's position in mouseInside_, which MouseUp reads to choose the look to
 * return to. A look is copied into the label's own colour and font when applied, so a changed
 * light or click look shows only at its next use.
 */
#include "controls/LtLabel.h"

#include "controls/ShellOpen.h"
#include "vcl/window/Forms.h"

namespace controls {

using namespace vcl;

TLightLabel::TLightLabel(TComponent* owner)
    : TLabel(owner),
      lightColor_(clBtnFace),
      lightEnabled_(true),
      defaultColor_(clBtnFace),
      defaultEnabled_(true),
      clickColor_(clBtnFace),
      clickEnabled_(true),
      jumpType_(jtCust),
      mouseInside_(false) {
  lightFont_.SetColor(clBlue);
  lightFont_.SetStyle(fsUnderline);
  // Starts from the label's own font, so everything but colour and style carries over; lightFont_
  // is not based on it.
  defaultFont_.Assign(Font());
  defaultFont_.SetColor(clBlue);
  defaultFont_.SetStyle(0);
  SetColor(defaultColor_);
  Font().Assign(defaultFont_);
  // Copied after the label took defaultFont_, so the click font differs from the default one only
  // in its colour.
  clickFont_.Assign(Font());
  clickFont_.SetColor(clRed);
  clickFont_.SetStyle(0);
}

void TLightLabel::SetLightFont(const TFont& font) {
  // LightFont() hands out a reference to this member, so a caller may pass the same object back.
  if (&font != &lightFont_) lightFont_.Assign(font);
}

void TLightLabel::SetClickFont(const TFont& font) {
  if (&font != &clickFont_) clickFont_.Assign(font);
}

void TLightLabel::SetDefaultColor(TColor color) {
  if (color == defaultColor_) return;
  defaultColor_ = color;
  if (defaultEnabled_) SetColor(color);
}

void TLightLabel::SetDefaultFont(const TFont& font) {
  // Passing DefaultFont() back ends here, so edits made through that reference reach the label
  // only when the default look is next applied.
  if (&font == &defaultFont_) return;
  defaultFont_.Assign(font);
  if (defaultEnabled_) Font().Assign(font);
}

void TLightLabel::ApplyLook(TColor color, const TFont& font) {
  SetColor(color);
  Font().Assign(font);
}

void TLightLabel::MouseEnter() {
  TLabel::MouseEnter();
  mouseInside_ = true;
  if (lightEnabled_) ApplyLightLook();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TLightLabel::MouseLeave() {
  TLabel::MouseLeave();
  mouseInside_ = false;
  // With the default look disabled, the label keeps the look it had when the pointer left.
  if (defaultEnabled_) ApplyDefaultLook();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TLightLabel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TLabel::MouseDown(button, shift, x, y);
  if (clickEnabled_) ApplyLook(clickColor_, clickFont_);
}

void TLightLabel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TLabel::MouseUp(button, shift, x, y);
  // The release restores by position alone, whatever the enabled flags say.
  if (mouseInside_) {
    ApplyLightLook();
  } else {
    ApplyDefaultLook();
  }
}

void TLightLabel::Click() {
  // Runs before the base class's click handling, so a JumpTo changed there counts from the next
  // click.
  Jump();
  TLabel::Click();
}

void TLightLabel::Jump() {
  if (!jumpTo_.empty()) {
    switch (jumpType_) {
      case jtCust:
      case jtHome:
        OpenTarget(jumpTo_);
        break;
      case jtMail:
        OpenTarget("mailto:" + jumpTo_);
        break;
      case jtFile:
        OpenTarget("file:///" + jumpTo_);
        break;
      case jtNone:
      case jtCaption:
        break;
    }
  }
  // Stands outside the jumpTo_ check because the caption is the target here, even when jumpTo_ is
  // empty.
  if (jumpType_ == jtCaption && !Caption().empty()) OpenTarget(Caption());
}

void OpenTarget(const String& target) {
  ShellOpen(Application().Handle(), "Open", target, ExtractFilePath(Application().ExeName()),
            SW_SHOW);
}

}  // namespace controls
