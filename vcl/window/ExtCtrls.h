// TImage: a windowless control that shows a picture. The image owns its
// TPicture for its whole life; whatever changes the picture (loading,
// assigning, a change of its graphic) repaints the control and, with
// AutoSize, gives the control the picture's size.
#pragma once

#include "vcl/graphics/Picture.h"
#include "vcl/window/Controls.h"

namespace vcl {

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture& Picture() { return picture_; }
  // Copies the source's graphic; the source stays the caller's.
  void SetPicture(const TPicture& source) { picture_.SetGraphic(source.Graphic()); }

  // On: the control takes the picture's width and height (a picture
  // without size leaves it as it is).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // On: the picture fills the control; off: drawn at 1:1 from the top-left.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

  // Draws through the graphic's Draw; nothing while hidden or empty.
  void Paint(TControlCanvas& canvas) override;

 private:
  void PictureChanged();
  void AdjustSize();

  TPicture picture_;
  bool autoSize_ = false;
  bool stretch_ = false;
};

}  // namespace vcl
