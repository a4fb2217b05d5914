/*
 * Keeps a picture's control in step with it: each change notice first fits the size, when AutoSize
 * is on, and then asks for a repaint.
 */
#include "vcl/window/ExtCtrls.h"

namespace vcl {

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this](TObject*) { PictureChanged(); };
}

// The handler captures this, and picture_ is destroyed only after this body, so it is unhooked
// first.
TImage::~TImage() { picture_.OnChange = nullptr; }

void TImage::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TImage::SetStretch(bool stretch) {
  if (stretch == stretch_) return;
  stretch_ = stretch;
  Invalidate();
}

void TImage::PictureChanged() {
  AdjustSize();
  Invalidate();
}

void TImage::AdjustSize() {
  if (!autoSize_) return;
  const int width = picture_.Width(), height = picture_.Height();
  if (width > 0 && height > 0) SetBounds(Left(), Top(), width, height);
}

void TImage::Paint(TControlCanvas& canvas) {
  TGraphic* graphic = picture_.Graphic();
  if (!Visible() || graphic == nullptr || graphic->Empty()) return;
  const TRect rect = stretch_ ? ClientRect() : TRect{0, 0, graphic->Width(), graphic->Height()};
  graphic->Draw(canvas, rect);
}

}  // namespace vcl
