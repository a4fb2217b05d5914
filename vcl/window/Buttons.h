// TBitBtn: a push button with a glyph beside its caption, drawn by the
// library (owner-drawn on Windows). The glyph is a bitmap whose bottom-left
// pixel's colour is transparent; the button owns its copy. Kind bkOK gives
// the caption "OK", the library's green check-mark glyph and the default
// button role.
#pragma once

#include "vcl/graphics/Bitmap.h"
#include "vcl/window/StdCtrls.h"

namespace vcl {

enum TBitBtnKind { bkCustom, bkOK };

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

  TBitBtnKind Kind() const { return kind_; }
  // A kind other than bkCustom sets the default role and the kind's glyph,
  // and its caption unless a stored layout already gave one.
  void SetKind(TBitBtnKind kind);
  const TBitmap& Glyph() const { return glyph_; }
  TBitmap& Glyph() { return glyph_; }
  void SetGlyph(const TBitmap& glyph);  // copies
  // Pixels between glyph and caption.
  int Spacing() const { return spacing_; }
  void SetSpacing(int spacing);

  // The face: frame (thick when default or focused), glyph and caption
  // centred together, shifted by a pixel while pressed, focus rectangle.
  void PaintFace(TControlCanvas& canvas, bool pressed, bool focused);
  void Paint(TControlCanvas& canvas) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  bool HandleMessage(TMessage& message) override;

 private:
  TBitBtnKind kind_ = bkCustom;
  TBitmap glyph_;
  int spacing_ = 4;
};

// The 18 x 18, 16-colour glyph of the OK kind: a green check mark on the
// transparent colour clOlive.
void BuildOkGlyph(TBitmap& glyph);

}  // namespace vcl
