// Module LtLabel: TLightLabel, a label that behaves as a hyperlink, and
// TJumpType, what a click on it opens. The label has three looks (default,
// light while the pointer is over it, click while a button is held on it),
// each a background colour and a font; it owns those three fonts for its
// whole life and copies any font written to it. A click hands the target to
// the shell through OpenTarget.
#pragma once

#include <cstdint>

#include "vcl/window/StdCtrls.h"

namespace controls {

enum TJumpType : std::uint8_t { jtNone, jtCust, jtHome, jtMail, jtFile, jtCaption };

class TLightLabel : public vcl::TLabel {
 public:
  explicit TLightLabel(vcl::TComponent* owner);

  vcl::TColor LightColor() const { return lightColor_; }
  void SetLightColor(vcl::TColor color) { lightColor_ = color; }
  vcl::TFont& LightFont() { return lightFont_; }
  void SetLightFont(const vcl::TFont& font);
  bool LightEnabled() const { return lightEnabled_; }
  void SetLightEnabled(bool enabled) { lightEnabled_ = enabled; }

  vcl::TColor DefaultColor() const { return defaultColor_; }
  // Shown at once when DefaultEnabled, whatever look is showing.
  void SetDefaultColor(vcl::TColor color);
  vcl::TFont& DefaultFont() { return defaultFont_; }
  void SetDefaultFont(const vcl::TFont& font);  // shown at once when DefaultEnabled
  bool DefaultEnabled() const { return defaultEnabled_; }
  void SetDefaultEnabled(bool enabled) { defaultEnabled_ = enabled; }

  vcl::TColor ClickColor() const { return clickColor_; }
  void SetClickColor(vcl::TColor color) { clickColor_ = color; }
  vcl::TFont& ClickFont() { return clickFont_; }
  void SetClickFont(const vcl::TFont& font);
  bool ClickEnabled() const { return clickEnabled_; }
  void SetClickEnabled(bool enabled) { clickEnabled_ = enabled; }

  TJumpType JumpType() const { return jumpType_; }
  void SetJumpType(TJumpType jumpType) { jumpType_ = jumpType; }
  const vcl::String& JumpTo() const { return jumpTo_; }
  void SetJumpTo(const vcl::String& jumpTo) { jumpTo_ = jumpTo; }
  bool MouseInside() const { return mouseInside_; }

  // Called after the pointer entered or left and the look changed; these
  // take the place of the label's own enter and leave events.
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void ApplyLook(vcl::TColor color, const vcl::TFont& font);
  void ApplyLightLook() { ApplyLook(lightColor_, lightFont_); }
  void ApplyDefaultLook() { ApplyLook(defaultColor_, defaultFont_); }
  void Jump();

  vcl::TColor lightColor_;
  vcl::TFont lightFont_;
  bool lightEnabled_;
  vcl::TColor defaultColor_;
  vcl::TFont defaultFont_;
  bool defaultEnabled_;
  vcl::TColor clickColor_;
  vcl::TFont clickFont_;
  bool clickEnabled_;
  TJumpType jumpType_;
  vcl::String jumpTo_;
  bool mouseInside_;
};

// Asks the shell to open target with the operation "Open", no parameters,
// the program's folder as working directory and SW_SHOW, owned by the
// application's top-level window. The result is not looked at.
void OpenTarget(const vcl::String& target);

}  // namespace controls
