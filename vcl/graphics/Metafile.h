// TMetafile: a Windows or enhanced metafile, checked and held as read.
#pragma once

#include "vcl/graphics/StoredFileGraphic.h"

namespace vcl {

class TMetafile : public TStoredFileGraphic {
  VCL_GRAPHIC_CLASS(TMetafile, TStoredFileGraphic)
 public:
  // Placeable WMF (key and checksum), plain WMF, or EMF (" EMF" at offset
  // 40); EInvalidGraphic otherwise. Size at 96 pixels per inch.
  void LoadFromStream(TStream& stream) override;
  void SetHeight(int height) override { stored_.Height = height; }
  void SetWidth(int width) override { stored_.Width = width; }
  bool Enhanced() const { return stored_.Enhanced; }
};

}  // namespace vcl
