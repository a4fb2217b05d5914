// The inner loops that both engines share: adding one line of a row's
// contributions into sums, and the final pass from sums to grey pixels
// (clamp or stretch). The row-by-row engine runs them over whole images, the
// streaming one over strips of rows; the arithmetic is the same.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "combine/PixelIndices.h"
#include "combine/Stretch.h"

namespace velmora::kernels {

// The largest magnitude of a table: what one row can move a sum by.
inline std::int64_t LargestMagnitude(const IndexedContributions& contributions) {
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

// Row 1 sets the sums (kStart), later rows add to them.
template <bool kStart, class Sum>
void ApplyLine(Sum* sums, PixelIndices::Line line, int width,
               const IndexedContributions& contributions) {
  switch (line.Step) {
    case 1:
      ApplyLine<Sum, kStart, 1>(sums, line.First, width, contributions.data());
      break;
    case 3:
      ApplyLine<Sum, kStart, 3>(sums, line.First, width, contributions.data());
      break;
    default:
      ApplyLine<Sum, kStart, 4>(sums, line.First, width, contributions.data());
      break;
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

// One result row of 24 or 32 bits per pixel.
template <class Sum, class ToLevel>
void WriteRow(std::uint8_t* pixel, bool wide, const Sum* row, int width, ToLevel toLevel) {
  if (wide) {
    WriteRow32(pixel, row, width, toLevel);
  } else {
    WriteRow24(pixel, row, width, toLevel);
  }
}

// g = floor((S + K) / 256) limited to 0..255.
struct ClampLevel {
  std::int64_t constantUnits;
  std::uint8_t operator()(std::int64_t sum) const {
    // >> floors also for negative sums; their level clamps to 0 anyway.
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>((sum + constantUnits) >> 8, 0, 255));
  }
};

// g = floor(255 x (S - Smin) / (Smax - Smin)), for Smax > Smin.
class StretchLevel {
 public:
  StretchLevel(std::int64_t lo, std::int64_t hi)
      : lo_(lo), scale_(static_cast<std::uint64_t>(hi - lo)) {}
  std::uint8_t operator()(std::int64_t sum) const {
    return scale_.Level(static_cast<std::uint64_t>(sum - lo_));
  }

 private:
  std::int64_t lo_;
  StretchScale scale_;
};

// The extremes of count sums, folded into lo and hi. Values, not positions:
// two independent chains the compiler keeps in registers.
template <class Sum>
void Extremes(const Sum* sums, std::size_t count, std::int64_t& lo, std::int64_t& hi) {
  if (count == 0) return;
  Sum low = sums[0];
  Sum high = sums[0];
  for (std::size_t i = 1; i < count; ++i) {
    low = std::min(low, sums[i]);
    high = std::max(high, sums[i]);
  }
  lo = std::min<std::int64_t>(lo, low);
  hi = std::max<std::int64_t>(hi, high);
}

}  // namespace velmora::kernels
