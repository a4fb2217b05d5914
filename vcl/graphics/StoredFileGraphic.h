// TStoredFileGraphic: the base of the graphics that hold their file as read
// (icons and metafiles).
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics/Graphic.h"

namespace vcl {

// What an icon or a metafile holds: the file as read, and the size in pixels
// that its header gives.
struct TStoredGraphic {
  std::vector<std::uint8_t> Data;
  int Width = 0, Height = 0;
  bool Enhanced = false;  // metafiles: EMF rather than WMF
};

// Base of icons and metafiles: graphics that load and check their files,
// hold them as read and count as images that are not bitmaps (a picture
// asked for its bitmap replaces them). They draw nothing: the program never
// shows them.
class TStoredFileGraphic : public TGraphic {
 public:
  static TGraphicClass StaticClass();
  TGraphicClass ClassType() const override { return StaticClass(); }

  void Draw(TCanvas&, const TRect&) override {}
  bool GetEmpty() override { return stored_.Data.empty(); }
  int GetHeight() override { return stored_.Height; }
  int GetWidth() override { return stored_.Width; }
  void SetHeight(int) override {}
  void SetWidth(int) override {}
  void SaveToStream(TStream& stream) override;  // the file as loaded
  // nullptr empties; a graphic of this class (or a subclass) is copied;
  // anything else raises EConvertError.
  void Assign(TGraphic* source) override;
  const TStoredGraphic& Stored() const { return stored_; }

 protected:
  // Replaces what is held and fires OnChange.
  void Store(TStoredGraphic stored);
  TStoredGraphic stored_;
};

}  // namespace vcl
