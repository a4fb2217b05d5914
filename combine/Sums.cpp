/*
 * Accumulates one sum per pixel over a run of images and turns the sums into grey levels. Start
 * comes first, because it overwrites the sums and restarts the bound; Add calls follow, and a
 * Write method then reads the sums without changing them. Start and Add both call Reserve before
 * the kernels touch a pixel, so the storage is already wide enough for the new row.
 */
#include "combine/Sums.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "combine/SumKernels.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {
namespace {

// Casting before multiplying keeps the product out of int: 50000 x 50000 is 2,500,000,000, more
// than a 32-bit int holds.
std::size_t PixelCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

template <bool kStart, class Sum>
void ApplyRows(Sum* sums, int sumsWidth, PixelIndices& image,
               const IndexedContributions& contributions, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // Rows lie sumsWidth apart even when fewer pixels are added: with sums 100 wide and an overlap
    // of 60, row 2 starts at 200, not 120.
    kernels::ApplyLine<kStart>(sums + PixelCount(sumsWidth, y), image.Row(y), width, contributions);
  }
}

// The result bitmap is row 1's image, made 24 or 32 bits by the engine.
template <class Sum, class ToLevel>
void WriteLevels(vcl::TBitmap& result, const Sum* sums, int width, int height, ToLevel toLevel) {
  const bool wide = result.BitCount() == 32;
  for (int y = 0; y < height; ++y) {
    kernels::WriteRow(result.ScanLine(y), wide, sums + PixelCount(width, y), width, toLevel);
  }
}

}  // namespace

Sums::Sums(int width, int height)
    : width_(width), height_(height), narrow_(PixelCount(width, height)) {}

// Calls visit with the active sums (const for a const Sums).
template <class Self, class Visit>
void Sums::WithStorage(Self& self, Visit&& visit) {
  if (self.widened_) {
    visit(self.wide_.data());
  } else {
    visit(self.narrow_.data());
  }
}

// Adding up each row's largest magnitude bounds every possible sum without looking at the pixels.
// At 65,280 per row, 32,896 rows reach 2,147,450,880 and stay narrow; one more makes 2,147,516,160
// and widens first. Nothing here narrows again, not even a new Start.
void Sums::Reserve(const IndexedContributions& contributions) {
  bound_ += kernels::LargestMagnitude(contributions);
  if (widened_ || bound_ <= std::numeric_limits<std::int32_t>::max()) return;
  wide_.assign(narrow_.begin(), narrow_.end());
  narrow_ = {};
  widened_ = true;
}

void Sums::Start(PixelIndices& image, const IndexedContributions& contributions) {
  bound_ = 0;
  Reserve(contributions);
  WithStorage(*this, [&](auto* sums) {
    ApplyRows<true>(sums, width_, image, contributions, width_, height_);
  });
}

void Sums::Add(PixelIndices& image, const IndexedContributions& contributions, int width,
               int height) {
  Reserve(contributions);
  WithStorage(*this, [&](auto* sums) {
    ApplyRows<false>(sums, width_, image, contributions, width, height);
  });
}

void Sums::WriteClamped(vcl::TBitmap& result, std::int64_t constantUnits) const {
  WithStorage(*this, [&](const auto* sums) {
    WriteLevels(result, sums, width_, height_, kernels::ClampLevel{constantUnits});
  });
}

void Sums::WriteStretched(vcl::TBitmap& result) const {
  const std::size_t count = PixelCount(width_, height_);
  // Without pixels there is no sums[0] to seed the extremes with.
  if (count == 0) return;
  WithStorage(*this, [&](const auto* sums) {
    std::int64_t lo = sums[0];
    std::int64_t hi = sums[0];
    kernels::Extremes(sums, count, lo, hi);
    // Thrown before the first row is written, so the result bitmap is still untouched.
    if (hi == lo) throw vcl::EDivByZero(vcl::msg::kDivByZero);
    WriteLevels(result, sums, width_, height_, kernels::StretchLevel(lo, hi));
  });
}

}  // namespace velmora
