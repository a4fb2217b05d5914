#include "combine/Sums.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "combine/Stretch.h"
#include "vcl/SysUtils.h"

namespace velmora {
namespace {

std::size_t PixelCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::int64_t LargestMagnitude(const IndexedContributions& contributions) {
  std::int64_t largest = 0;
  for (const std::int32_t t : contributions) {
    largest = std::max<std::int64_t>(largest, t < 0 ? -std::int64_t{t} : t);
  }
  return largest;
}

template <class Sum, bool kStart, int kStep>
void ApplyLine(Sum* sums, const std::uint8_t* indices, int width, const std::int32_t* table) {
  for (int x = 0; x < width; ++x) {
    const Sum t = table[indices[x * kStep]];
    if constexpr (kStart) {
      sums[x] = t;
    } else {
      sums[x] += t;
    }
  }
}

template <bool kStart, class Sum>
void ApplyRows(Sum* sums, int sumsWidth, PixelIndices& image,
               const IndexedContributions& contributions, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const PixelIndices::Line line = image.Row(y);
    Sum* row = sums + PixelCount(sumsWidth, y);
    switch (line.Step) {
      case 1:
        ApplyLine<Sum, kStart, 1>(row, line.First, width, contributions.data());
        break;
      case 3:
        ApplyLine<Sum, kStart, 3>(row, line.First, width, contributions.data());
        break;
      default:
        ApplyLine<Sum, kStart, 4>(row, line.First, width, contributions.data());
        break;
    }
  }
}

template <int kBytes, class Sum, class ToLevel>
void WriteRows(vcl::TBitmap& result, const Sum* sums, int width, int height, ToLevel toLevel) {
  for (int y = 0; y < height; ++y) {
    std::uint8_t* pixel = result.ScanLine(y);
    const Sum* row = sums + PixelCount(width, y);
    for (int x = 0; x < width; ++x, pixel += kBytes) {
      const std::uint8_t g = toLevel(row[x]);
      pixel[0] = g;
      pixel[1] = g;
      pixel[2] = g;
      if constexpr (kBytes == 4) pixel[3] = 0;
    }
  }
}

// The result bitmap is row 1's image, made 24 or 32 bits by the engine.
template <class Sum, class ToLevel>
void WriteLevels(vcl::TBitmap& result, const Sum* sums, int width, int height, ToLevel toLevel) {
  if (result.BitCount() == 32) {
    WriteRows<4>(result, sums, width, height, toLevel);
  } else {
    WriteRows<3>(result, sums, width, height, toLevel);
  }
}

}  // namespace

Sums::Sums(int width, int height)
    : width_(width),
      height_(height),
      narrow_(std::make_unique_for_overwrite<std::int32_t[]>(PixelCount(width, height))) {}

template <class Visit>
void Sums::WithStorage(Visit&& visit) const {
  if (narrow_) {
    visit(narrow_.get());
  } else {
    visit(wide_.get());
  }
}

void Sums::Reserve(const IndexedContributions& contributions) {
  bound_ += LargestMagnitude(contributions);
  if (!narrow_ || bound_ <= std::numeric_limits<std::int32_t>::max()) return;
  const std::size_t count = PixelCount(width_, height_);
  wide_ = std::make_unique_for_overwrite<std::int64_t[]>(count);
  std::copy(narrow_.get(), narrow_.get() + count, wide_.get());
  narrow_.reset();
}

void Sums::Start(PixelIndices& image, const IndexedContributions& contributions) {
  bound_ = 0;
  Reserve(contributions);
  WithStorage(
      [&](auto* sums) { ApplyRows<true>(sums, width_, image, contributions, width_, height_); });
}

void Sums::Add(PixelIndices& image, const IndexedContributions& contributions, int width,
               int height) {
  Reserve(contributions);
  WithStorage(
      [&](auto* sums) { ApplyRows<false>(sums, width_, image, contributions, width, height); });
}

void Sums::WriteClamped(vcl::TBitmap& result, std::int64_t constantUnits) const {
  WithStorage([&](const auto* sums) {
    WriteLevels(result, sums, width_, height_, [constantUnits](std::int64_t sum) {
      // >> floors also for negative sums; their level clamps to 0 anyway.
      return static_cast<std::uint8_t>(
          std::clamp<std::int64_t>((sum + constantUnits) >> 8, 0, 255));
    });
  });
}

void Sums::WriteStretched(vcl::TBitmap& result) const {
  const std::size_t count = PixelCount(width_, height_);
  if (count == 0) return;
  WithStorage([&](const auto* sums) {
    const auto [smallest, largest] = std::minmax_element(sums, sums + count);
    const std::int64_t lo = *smallest;
    const std::int64_t hi = *largest;
    if (hi == lo) throw vcl::EDivByZero(vcl::msg::kDivByZero);
    const StretchScale scale(static_cast<std::uint64_t>(hi - lo));
    WriteLevels(result, sums, width_, height_, [lo, &scale](std::int64_t sum) {
      return scale.Level(static_cast<std::uint64_t>(sum - lo));
    });
  });
}

}  // namespace velmora
