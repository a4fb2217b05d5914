#include "combine/Sums.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

template <class Sum, bool kStart>
inline void Apply(Sum& sum, std::int32_t t) {
  if constexpr (kStart) {
    sum = t;
  } else {
    sum += t;
  }
}

// Four pixels a step: the loop's own counting costs as much as a lookup.
template <class Sum, bool kStart, int kStep>
void ApplyLine(Sum* sums, const std::uint8_t* indices, int width, const std::int32_t* table) {
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const std::int32_t t0 = table[indices[x * kStep]];
    const std::int32_t t1 = table[indices[(x + 1) * kStep]];
    const std::int32_t t2 = table[indices[(x + 2) * kStep]];
    const std::int32_t t3 = table[indices[(x + 3) * kStep]];
    Apply<Sum, kStart>(sums[x], t0);
    Apply<Sum, kStart>(sums[x + 1], t1);
    Apply<Sum, kStart>(sums[x + 2], t2);
    Apply<Sum, kStart>(sums[x + 3], t3);
  }
  for (; x < width; ++x) Apply<Sum, kStart>(sums[x], table[indices[x * kStep]]);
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

// Four pixels of 24 bits as two stores: g0 g0 g0 g1 g1 g1 g2 g2 | g2 g3 g3 g3
// (x86 is little-endian); the rest of a row byte by byte.
template <class Sum, class ToLevel>
void WriteRow24(std::uint8_t* pixel, const Sum* row, int width, ToLevel toLevel) {
  int x = 0;
  for (; x + 4 <= width; x += 4, pixel += 12) {
    const std::uint32_t g0 = toLevel(row[x]), g1 = toLevel(row[x + 1]);
    const std::uint32_t g2 = toLevel(row[x + 2]), g3 = toLevel(row[x + 3]);
    // Built in registers: an array on the stack would cost a store-forwarding stall.
    const std::uint64_t low =
        (g0 * 0x010101u | g1 << 24) | std::uint64_t{g1 * 0x0101u | g2 * 0x01010000u} << 32;
    const std::uint32_t high = g2 | g3 * 0x01010100u;
    std::memcpy(pixel, &low, sizeof low);
    std::memcpy(pixel + 8, &high, sizeof high);
  }
  for (; x < width; ++x, pixel += 3) {
    const std::uint8_t g = toLevel(row[x]);
    pixel[0] = g;
    pixel[1] = g;
    pixel[2] = g;
  }
}

// Bytes blue, green, red, unused: g x 0x010101 as one store.
template <class Sum, class ToLevel>
void WriteRow32(std::uint8_t* pixel, const Sum* row, int width, ToLevel toLevel) {
  for (int x = 0; x < width; ++x, pixel += 4) {
    const std::uint32_t word = toLevel(row[x]) * 0x010101u;
    std::memcpy(pixel, &word, sizeof word);
  }
}

// The result bitmap is row 1's image, made 24 or 32 bits by the engine.
template <class Sum, class ToLevel>
void WriteLevels(vcl::TBitmap& result, const Sum* sums, int width, int height, ToLevel toLevel) {
  const bool wide = result.BitCount() == 32;
  for (int y = 0; y < height; ++y) {
    const Sum* row = sums + PixelCount(width, y);
    if (wide) {
      WriteRow32(result.ScanLine(y), row, width, toLevel);
    } else {
      WriteRow24(result.ScanLine(y), row, width, toLevel);
    }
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

void Sums::Reserve(const IndexedContributions& contributions) {
  bound_ += LargestMagnitude(contributions);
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
  WithStorage(*this, [&](const auto* sums) {
    // Values, not positions: two independent chains the compiler keeps in registers.
    auto lo = sums[0];
    auto hi = sums[0];
    for (std::size_t i = 1; i < count; ++i) {
      lo = std::min(lo, sums[i]);
      hi = std::max(hi, sums[i]);
    }
    if (hi == lo) throw vcl::EDivByZero(vcl::msg::kDivByZero);
    const StretchScale scale(static_cast<std::uint64_t>(std::int64_t{hi} - lo));
    WriteLevels(result, sums, width_, height_, [lo, &scale](std::int64_t sum) {
      return scale.Level(static_cast<std::uint64_t>(sum - lo));
    });
  });
}

}  // namespace velmora
