// The running sums of a run, one per pixel of row 1's image, in units of
// 1/256 grey level. They are held in 32-bit integers while the rows'
// largest contributions prove that no sum can leave that range, and in
// 64-bit integers from the row that could overflow it on; nothing wraps.
// The final pass writes the grey levels into the result bitmap.
#pragma once

#include <cstdint>
#include <memory>

#include "combine/PixelIndices.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/PixelMemory.h"

namespace velmora {

class Sums {
 public:
  Sums(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Row 1: every pixel's sum becomes its contribution.
  void Start(PixelIndices& image, const IndexedContributions& contributions);
  // A later row over its top-left overlap of width x height pixels.
  void Add(PixelIndices& image, const IndexedContributions& contributions, int width, int height);

  // Into a 24- or 32-bit bitmap of the sums' size, each pixel g x 0x010101:
  // clamp: g = floor((S + K) / 256) limited to 0..255;
  // stretch: g = floor(255 x (S - Smin) / (Smax - Smin)), EDivByZero when
  // every sum is equal.
  void WriteClamped(vcl::TBitmap& result, std::int64_t constantUnits) const;
  void WriteStretched(vcl::TBitmap& result) const;

 private:
  void Reserve(const IndexedContributions& contributions);
  template <class Self, class Visit>
  static void WithStorage(Self& self, Visit&& visit);

  int width_;
  int height_;
  std::int64_t bound_ = 0;  // no sum's magnitude exceeds it
  bool widened_ = false;    // the sums live in wide_ from the row that could overflow 32 bits
  vcl::TPixelVector<std::int32_t> narrow_;
  vcl::TPixelVector<std::int64_t> wide_;
};

}  // namespace velmora
