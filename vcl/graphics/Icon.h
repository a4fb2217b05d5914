// TIcon: an icon file, checked and held as read.
#pragma once

#include "vcl/graphics/StoredFileGraphic.h"

namespace vcl {

class TIcon : public TStoredFileGraphic {
  VCL_GRAPHIC_CLASS(TIcon, TStoredFileGraphic)
 public:
  // ICONDIR checks: reserved 0, type 1, at least one image, every image
  // within the file; EInvalidGraphic otherwise. Size of the first image.
  void LoadFromStream(TStream& stream) override;
};

}  // namespace vcl
