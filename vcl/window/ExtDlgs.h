// TOpenPictureDialog: the open dialog with a preview pane beside the file
// list (ExtDlgs_win.cpp). The pane loads the highlighted file through the
// picture registry and shows it scaled into the pane with its size; the
// preview picture belongs to the dialog and lives until the next file is
// highlighted or the dialog closes.
#pragma once

#include <memory>

#include "vcl/graphics/Picture.h"
#include "vcl/window/Dialogs.h"

namespace vcl {

// What the preview pane shows: one picture loaded from a file, or nothing.
class TPicturePreview {
 public:
  // Loads through TPicture::LoadFromFile; any failure means no preview.
  // True when a picture with a size was loaded.
  bool Load(const String& fileName);
  void Clear() { picture_.reset(); }
  TPicture* Picture() const { return picture_.get(); }

  // "width x height" of the picture, or "(なし)" without one.
  String Caption() const;
  // Where the picture goes in a pane: as large as it is when it fits,
  // shrunk keeping its proportions when it does not; centred. Empty
  // without a picture.
  TRect PlaceIn(const TRect& pane) const;
  // Draws the picture through its graphic into the pane.
  void Draw(TCanvas& canvas, const TRect& pane) const;

 private:
  std::unique_ptr<TPicture> picture_;
};

class TOpenPictureDialog : public TOpenDialog {
 public:
  // The filter starts as every format of the picture registry.
  explicit TOpenPictureDialog(TComponent* owner);

  TPicturePreview& Preview() { return preview_; }

 protected:
  bool RunSystemDialog(TFileDialogRequest& request) override;  // backend

 private:
  TPicturePreview preview_;
};

}  // namespace vcl
