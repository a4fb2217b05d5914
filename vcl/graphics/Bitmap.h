// TBitmap: a device-independent image in memory. A bitmap owns (or shares
// copy-on-write) its pixel block and owns its palette handle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/graphics/Canvas.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/DibImage.h"
#include "vcl/graphics/Graphic.h"
#include "vcl/rtl/Classes.h"
#include "win32/Win32.h"

namespace vcl {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class TBitmap : public TGraphic {
  VCL_GRAPHIC_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;

  void Draw(TCanvas& canvas, const TRect& rect) override;  // StretchDIBits
  bool GetEmpty() override;                                // no pixels
  int GetHeight() override;
  int GetWidth() override;
  void SetHeight(int height) override;
  void SetWidth(int width) override;
  // Keeps the top-left overlap, the rest is 0 (black, or index 0); more
  // than dib::kMaxPixels raises EInvalidGraphic.
  void SetSize(int width, int height);
  // The palette built from the colour table on first demand (owned by the
  // bitmap, rebuilt after the table changes), or null for 16 to 32 bits.
  HPALETTE GetPalette() override;
  // Takes ownership (the previous palette is deleted); on a palette format
  // the colour table becomes the palette's entries (at most 2^bits).
  void SetPalette(HPALETTE palette) override;

  // Windows bitmap files (BmpRead.h, BmpWrite.h): every common variant on reading,
  // from the stream's position up to the end of the file's pixel data
  // (EInvalidGraphic for anything malformed; the image stays as it was); the
  // standard layout on writing.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // TBitmap shares the source bitmap's image (copy on write); nullptr empties.
  void Assign(TGraphic* source) override;

  TPixelFormat PixelFormat() const;
  // Converts the image, every pixel keeping its colour where the new format
  // can hold it: 24 and 32 bits always; 15/16 bits cut each channel; a
  // palette format keeps the colour table when the old one fits, else takes
  // the image's distinct colours when they fit, else a fixed table (black
  // and white; the 16 VGA colours; 3-3-2 levels) and the nearest entry.
  // pfDevice means pf24bit.
  void SetPixelFormat(TPixelFormat format);
  int BitCount() const;
  const TDibImage& Image() const { return *image_; }
  // Row y, counted from the top (EInvalidGraphic outside 0..Height-1). The
  // writable form first unshares the image; the pointer stays valid until
  // the image is resized, converted, reloaded or assigned to another bitmap.
  std::uint8_t* ScanLine(int y);
  const std::uint8_t* ScanLine(int y) const;
  const std::vector<RGBQUAD>& ColorTable() const { return image_->ColorTable; }
  // Palette formats only (ignored otherwise): 1..2^bits entries, else
  // EInvalidGraphic.
  void SetColorTable(const std::vector<RGBQUAD>& table);

  // Colour value of a pixel (red in bits 0-7), clInvalidPixel outside the
  // image; on a palette image the colour of the stored index. A 16-bit
  // channel of n bits widens to 8 by bit replication (5 bits abcde give
  // abcdeabc), so 0 and the full value read as 0 and 255.
  // Writing (outside the image: nothing) stores 24/32-bit values exactly,
  // 16-bit values with each channel cut to its top bits, and on a palette
  // image the nearest colour-table entry (smallest squared distance over
  // red, green and blue, the first on ties), as GDI does. System colours are
  // resolved with ColorToRGB first.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // The bitmap's canvas; it has no device context (Handle() is null), so
  // graphics drawn on it draw nothing. Pixel writes through it or through
  // SetPixel and ScanLine do not fire OnChange.
  TCanvas& Canvas();

 private:
  TDibImage& Writable();  // unshares the image
  void ReplaceImage(TDibImage image);
  void DropPalette();
  std::shared_ptr<TDibImage> image_;
  std::unique_ptr<TCanvas> canvas_;
  HPALETTE palette_ = nullptr;
};

}  // namespace vcl
