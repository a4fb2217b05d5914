// Module LtLabel: TLightLabel, a label that behaves as a hyperlink, and
// TJumpType, what a click on it opens. The label has three looks (default,
// light while the pointer is over it, click while a button is held on it),
// each a background colour and a font; it owns those three fonts for its
// whole life and copies any font written to it. A click hands the target to
// the shell through OpenTarget.
#pragma once

#include <cstdint>

#include "vcl/window/StdCtrls.h"

namespace vcl {

enum TJumpType : std::uint8_t { jtNone, jtCust, jtHome, jtMail, jtFile, jtCaption };

class TLightLabel : public TLabel {
 public:
  explicit TLightLabel(TComponent* owner);

  TColor LightColor() const { return lightColor_; }
  void SetLightColor(TColor color) { lightColor_ = color; }
  TFont& LightFont() { return lightFont_; }
  void SetLightFont(const TFont& font);
  bool LightEnabled() const { return lightEnabled_; }
  void SetLightEnabled(bool enabled) { lightEnabled_ = enabled; }

  TColor DefaultColor() const { return defaultColor_; }
  // Shown at once when DefaultEnabled, whatever look is showing.
  void SetDefaultColor(TColor color);
  TFont& DefaultFont() { return defaultFont_; }
  void SetDefaultFont(const TFont& font);  // shown at once when DefaultEnabled
  bool DefaultEnabled() const { return defaultEnabled_; }
  void SetDefaultEnabled(bool enabled) { defaultEnabled_ = enabled; }

  TColor ClickColor() const { return clickColor_; }
  void SetClickColor(TColor color) { clickColor_ = color; }
  TFont& ClickFont() { return clickFont_; }
  void SetClickFont(const TFont& font);
  bool ClickEnabled() const { return clickEnabled_; }
  void SetClickEnabled(bool enabled) { clickEnabled_ = enabled; }

  TJumpType JumpType() const { return jumpType_; }
  void SetJumpType(TJumpType jumpType) { jumpType_ = jumpType; }
  const String& JumpTo() const { return jumpTo_; }
  void SetJumpTo(const String& jumpTo) { jumpTo_ = jumpTo; }
  bool MouseInside() const { return mouseInside_; }

  // Called after the pointer entered or left and the look changed; these
  // take the place of the label's own enter and leave events.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void ApplyLook(TColor color, const TFont& font);
  void ApplyLightLook() { ApplyLook(lightColor_, lightFont_); }
  void ApplyDefaultLook() { ApplyLook(defaultColor_, defaultFont_); }
  void Jump();

  TColor lightColor_;
  TFont lightFont_;
  bool lightEnabled_;
  TColor defaultColor_;
  TFont defaultFont_;
  bool defaultEnabled_;
  TColor clickColor_;
  TFont clickFont_;
  bool clickEnabled_;
  TJumpType jumpType_;
  String jumpTo_;
  bool mouseInside_;
};

// Asks the shell to open target with the operation "Open", no parameters,
// the program's folder as working directory and SW_SHOW, owned by the
// application's top-level window. The result is not looked at.
void OpenTarget(const String& target);

}  // namespace vcl
