// Reads a bitmap's pixels as indices into a table of 256 contributions, one
// scan line at a time, straight from the pixel bytes (no call per pixel).
// Palette images (1, 4 and 8 bits) are indexed by the palette index, and
// their table goes through the colour table (an index beyond the table reads
// as black); 24 and 32 bits by the red byte; 16 bits by the red level that
// TBitmap::Pixel reports. Only columns 0..width-1 are read. A reader of a
// bitmap borrows it, and the bitmap must stay unchanged while it is used; a
// reader of a pixel format reads rows handed to it (a bitmap file's rows).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "combine/FixedPoint.h"
#include "vcl/graphics/Graphics.h"

namespace velmora {

using IndexedContributions = std::array<std::int32_t, 256>;

class PixelIndices {
 public:
  PixelIndices(const vcl::TBitmap& image, int width);
  // Rows of bitCount bits per pixel, 32 bits as bytes blue, green, red, unused;
  // redMask applies to 16 bits.
  PixelIndices(int bitCount, std::vector<RGBQUAD> colorTable, std::uint32_t redMask, int width);

  // The contributions by grey level, rearranged by this image's index.
  IndexedContributions Index(const GreyContributions& byGrey) const;

  // Indices of one row: index of column x at First[x * Step].
  struct Line {
    const std::uint8_t* First;
    int Step;
  };
  Line Row(int y);  // of the bitmap
  // Of a row's bytes; the line may point into them.
  Line Decode(const std::uint8_t* bytes);

 private:
  bool IsPalette() const;
  const vcl::TBitmap* image_ = nullptr;
  int width_;
  int bitCount_;
  std::vector<RGBQUAD> colorTable_;
  std::uint32_t redMask_;
  std::vector<std::uint8_t> unpacked_;  // 1, 4 and 16 bits
};

}  // namespace velmora
