// Reads a bitmap's pixels as indices into a table of 256 contributions, one
// scan line at a time, straight from the pixel block (no call per pixel for
// the common formats). Palette images (1, 4 and 8 bits) are indexed by the
// palette index, and their table goes through the colour table (an index
// beyond the table reads as black); 24 and 32 bits by the red byte; 16 bits by
// the red level that TBitmap::Pixel reports. Only columns 0..width-1 are read.
// The reader borrows the bitmap, which must stay unchanged while it is used.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "combine/FixedPoint.h"
#include "vcl/Graphics.h"

namespace velmora {

using IndexedContributions = std::array<std::int32_t, 256>;

class PixelIndices {
 public:
  PixelIndices(const vcl::TBitmap& image, int width);

  // The contributions by grey level, rearranged by this image's index.
  IndexedContributions Index(const GreyContributions& byGrey) const;

  // Indices of row y: index of column x at First[x * Step].
  struct Line {
    const std::uint8_t* First;
    int Step;
  };
  Line Row(int y);

 private:
  bool IsPalette() const;
  const vcl::TBitmap& image_;
  int width_;
  int bitCount_;
  std::vector<std::uint8_t> unpacked_;  // 1, 4 and 16 bits
};

}  // namespace velmora
