/*
 * Loads one picture for the preview pane, works out where it fits and draws it there.
 */
#include "vcl/window/ExtDlgs.h"

#include <algorithm>

namespace vcl {

namespace {
constexpr const char* kNoPreview = "(なし)";
}  // namespace

bool TPicturePreview::Load(const String& fileName) {
  picture_.reset();
  try {
    auto picture = std::make_unique<TPicture>();
    picture->LoadFromFile(fileName);
    // The old picture is already gone by now, so a file that fails or has no size leaves the pane
    // empty, not showing the previous one.
    if (picture->Width() > 0 && picture->Height() > 0) picture_ = std::move(picture);
  } catch (...) {
    // Whatever the file is, it has no preview.
  }
  return picture_ != nullptr;
}

String TPicturePreview::Caption() const {
  if (!picture_) return kNoPreview;
  return IntToStr(picture_->Width()) + " x " + IntToStr(picture_->Height());
}

TRect TPicturePreview::PlaceIn(const TRect& pane) const {
  if (!picture_ || pane.Width() <= 0 || pane.Height() <= 0) return {};
  const long long width = picture_->Width(), height = picture_->Height();
  long long placedWidth = width, placedHeight = height;
  if (width > pane.Width() || height > pane.Height()) {
    // The tighter of the two directions decides the scale.
    if (width * pane.Height() >= height * pane.Width()) {
      placedWidth = pane.Width();
      placedHeight = std::max(1LL, height * pane.Width() / width);
    } else {
      placedHeight = pane.Height();
      placedWidth = std::max(1LL, width * pane.Height() / height);
    }
  }
  const int left = pane.Left + static_cast<int>((pane.Width() - placedWidth) / 2);
  const int top = pane.Top + static_cast<int>((pane.Height() - placedHeight) / 2);
  return {left, top, left + static_cast<int>(placedWidth), top + static_cast<int>(placedHeight)};
}

void TPicturePreview::Draw(TCanvas& canvas, const TRect& pane) const {
  const TRect place = PlaceIn(pane);
  // PlaceIn gives an empty rectangle without a picture, so the width test also guards picture_.
  if (place.Width() > 0 && picture_->Graphic() != nullptr) picture_->Graphic()->Draw(canvas, place);
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* owner) : TOpenDialog(owner) {
  SetFilter(GraphicFilter(TGraphic::StaticClass()));
}

}  // namespace vcl
