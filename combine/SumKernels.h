// The inner loops that both engines share: adding one line of a row's
// contributions into sums, and the final pass from sums to grey pixels
// (clamp or stretch). The row-by-row engine runs them over whole images, the
// streaming one over strips of rows; the arithmetic is the same.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The indices of four pixels of a line from fewer loads than four, taken
// apart in registers, which leaves the loads to the tables: of bytes 0..3
// (kStep 1) or of 0..3 and 6..9 (kStep 3: bytes 0, 3, 6, 9). No load reaches
// past the fourth pixel's index. x86 is little-endian: the first byte is the
// low one.
template <int kStep>
struct FourIndices {
  static_assert(kStep == 1 || kStep == 3);
  explicit FourIndices(const std::uint8_t* first) {
    std::uint32_t low;
    std::memcpy(&low, first, sizeof low);
    if constexpr (kStep == 1) {
      i0 = low & 255;
      i1 = (low >> 8) & 255;
      i2 = (low >> 16) & 255;
      i3 = low >> 24;
    } else {
      std::uint32_t high;
      std::memcpy(&high, first + 6, sizeof high);
      i0 = low & 255;
      i1 = low >> 24;
      i2 = high & 255;
      i3 = high >> 24;
    }
  }
  std::uint32_t i0, i1, i2, i3;
};

// The lines of several rows added into one line of sums in one sweep, each sum
// loaded and stored once for all of them rather than once per row: kCount
// lines, all kStep bytes a pixel, over width columns; line k's table is
// tables[256 k ...], so that one register reaches every table and the lines
// have the others. Integer sums: the order of the additions does not matter.
template <class Sum, bool kStart, int kCount, int kStep>
void AddLineGroup(Sum* sums, const PixelIndices::Line* lines, const std::int32_t* tables,
                  int width) {
  const std::uint8_t* index[kCount];
#pragma GCC unroll 8
  for (int k = 0; k < kCount; ++k) index[k] = lines[k].First;
  const std::size_t count = static_cast<std::size_t>(width);
  std::size_t x = 0;
  if constexpr (kStep == 1 || kStep == 3) {
    for (; x + 4 <= count; x += 4) {
      Sum s0 = kStart ? 0 : sums[x], s1 = kStart ? 0 : sums[x + 1];
      Sum s2 = kStart ? 0 : sums[x + 2], s3 = kStart ? 0 : sums[x + 3];
#pragma GCC unroll 8
      for (int k = 0; k < kCount; ++k) {
        const FourIndices<kStep> four(index[k] + kStep * x);
        const std::int32_t* table = tables + 256 * k;
        s0 += table[four.i0];
        s1 += table[four.i1];
        s2 += table[four.i2];
        s3 += table[four.i3];
      }
      sums[x] = s0;
      sums[x + 1] = s1;
      sums[x + 2] = s2;
      sums[x + 3] = s3;
    }
  }
  for (std::size_t at = x * kStep; x < count; ++x, at += kStep) {
    Sum sum = kStart ? 0 : sums[x];
#pragma GCC unroll 8
    for (int k = 0; k < kCount; ++k) sum += tables[256 * k + index[k][at]];
    sums[x] = sum;
  }
}

// Groups of 8, 4, 3, 2 or 1 lines of one step.
template <class Sum, bool kStart, int kStep>
void AddLineGroup(Sum* sums, const PixelIndices::Line* lines, const std::int32_t* tables, int count,
                  int width) {
  switch (count) {
    case 1:
      return AddLineGroup<Sum, kStart, 1, kStep>(sums, lines, tables, width);
    case 2:
      return AddLineGroup<Sum, kStart, 2, kStep>(sums, lines, tables, width);
    case 3:
      return AddLineGroup<Sum, kStart, 3, kStep>(sums, lines, tables, width);
    case 4:
      return AddLineGroup<Sum, kStart, 4, kStep>(sums, lines, tables, width);
    default:
      return AddLineGroup<Sum, kStart, 8, kStep>(sums, lines, tables, width);
  }
}

template <class Sum, bool kStart>
void AddLineGroup(Sum* sums, const PixelIndices::Line* lines, const std::int32_t* tables, int count,
                  int width) {
  switch (lines[0].Step) {
    case 1:
      return AddLineGroup<Sum, kStart, 1>(sums, lines, tables, count, width);
    case 3:
      return AddLineGroup<Sum, kStart, 3>(sums, lines, tables, count, width);
    default:
      return AddLineGroup<Sum, kStart, 4>(sums, lines, tables, count, width);
  }
}

// How many lines of one step a sweep takes at most, as many as stay fast
// with the registers there are: the pointers of lines of wider pixels each
// move by their step, and 32-bit x86 has seven general registers, not 15.
constexpr int MostLinesASweep(int step) {
  constexpr bool kManyRegisters = sizeof(void*) == 8;
  if (step == 1) return kManyRegisters ? 8 : 4;
  return kManyRegisters ? 4 : 2;
}

// count (at least 1) lines of any steps, each step's lines next to each other
// (tables as AddLineGroup takes them): the first group sets the sums when
// kStart.
template <bool kStart, class Sum>
void AddLines(Sum* sums, const PixelIndices::Line* lines, const std::int32_t* tables, int count,
              int width) {
  bool start = kStart;
  for (int k = 0; k < count;) {
    int run = 1;
    while (k + run < count && lines[k + run].Step == lines[k].Step) ++run;
    const int most = std::min(run, MostLinesASweep(lines[k].Step));
    const int group = most >= 8 ? 8 : most >= 4 ? 4 : most;
    if (start) {
      AddLineGroup<Sum, true>(sums, lines + k, tables + 256 * k, group, width);
    } else {
      AddLineGroup<Sum, false>(sums, lines + k, tables + 256 * k, group, width);
    }
    start = false;
    k += group;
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

#if defined(__SSE2__)
// Sixteen levels at a time from 32-bit sums under a clamp whose constant has
// 32 bits: S + K = 256 (S >> 8) + 256 (K >> 8) + (S & 255) + (K & 255), so the
// level is (S >> 8) + (K >> 8) + carry, which never overflows; the packs
// saturate it to 0..255.
class VectorClamp {
 public:
  static bool Takes(const ClampLevel& level) {
    return level.constantUnits >= std::numeric_limits<std::int32_t>::min() &&
           level.constantUnits <= std::numeric_limits<std::int32_t>::max();
  }
  explicit VectorClamp(const ClampLevel& level)
      : high_(_mm_set1_epi32(static_cast<std::int32_t>(level.constantUnits >> 8))),
        low_(_mm_set1_epi32(static_cast<std::int32_t>(level.constantUnits & 255))) {}

  // Levels of sums[0..15] as 16 bytes.
  __m128i operator()(const std::int32_t* sums) const {
    return _mm_packus_epi16(_mm_packs_epi32(Four(sums), Four(sums + 4)),
                            _mm_packs_epi32(Four(sums + 8), Four(sums + 12)));
  }

 private:
  __m128i Four(const std::int32_t* sums) const {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    const __m128i carry =
        _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(s, _mm_set1_epi32(255)), low_), 8);
    return _mm_add_epi32(_mm_add_epi32(_mm_srai_epi32(s, 8), high_), carry);
  }
  __m128i high_;
  __m128i low_;
};

// Four levels, each in all bytes of a 32-bit lane, as 12 bytes g0 g0 g0 g1 ...
// g3 (bytes 12..15 zero).
inline __m128i Triples(__m128i words) {
  const __m128i shifted = _mm_srli_epi64(words, 8);  // per half: g g g g' g' g' g' 0
  const __m128i first = _mm_and_si128(shifted, _mm_set_epi64x(0, 0xFFFFFFFFFFFF));
  const __m128i second =
      _mm_and_si128(_mm_srli_si128(shifted, 2), _mm_set_epi64x(0xFFFFFFFF, std::int64_t{-1} << 48));
  return _mm_or_si128(first, second);
}

// Columns 0..count-1 (count a multiple of 16) of a row; 24 or 32 bits a pixel.
template <bool kWide>
void WriteVector(std::uint8_t* pixel, const std::int32_t* row, int count, VectorClamp levels) {
  for (int x = 0; x < count; x += 16) {
    const __m128i g = levels(row + x);
    const __m128i pairs0 = _mm_unpacklo_epi8(g, g), pairs1 = _mm_unpackhi_epi8(g, g);
    const __m128i words[4] = {
        _mm_unpacklo_epi16(pairs0, pairs0), _mm_unpackhi_epi16(pairs0, pairs0),
        _mm_unpacklo_epi16(pairs1, pairs1), _mm_unpackhi_epi16(pairs1, pairs1)};
    if constexpr (kWide) {
      // Bytes blue, green, red, unused (0).
      const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
      for (int i = 0; i < 4; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + 64 * (x / 16) + 16 * i),
                         _mm_and_si128(words[i], rgb));
      }
    } else {
      const __m128i t0 = Triples(words[0]), t1 = Triples(words[1]);
      const __m128i t2 = Triples(words[2]), t3 = Triples(words[3]);
      std::uint8_t* out = pixel + 48 * (x / 16);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(t0, _mm_slli_si128(t1, 12)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                       _mm_or_si128(_mm_srli_si128(t1, 4), _mm_slli_si128(t2, 8)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32),
                       _mm_or_si128(_mm_srli_si128(t2, 8), _mm_slli_si128(t3, 4)));
    }
  }
}
#endif

// The columns that WriteVector takes, 0 where it does not apply.
template <bool kWide, class Sum, class ToLevel>
int WriteVectorPart(std::uint8_t* pixel, const Sum* row, int width, const ToLevel& toLevel) {
#if defined(__SSE2__)
  if constexpr (std::is_same_v<Sum, std::int32_t> && std::is_same_v<ToLevel, ClampLevel>) {
    if (!VectorClamp::Takes(toLevel)) return 0;
    const int count = width / 16 * 16;
    WriteVector<kWide>(pixel, row, count, VectorClamp(toLevel));
    return count;
  }
#endif
  return 0;
}

// Four pixels of 24 bits as two stores: g0 g0 g0 g1 g1 g1 g2 g2 | g2 g3 g3 g3
// (x86 is little-endian); the rest of a row byte by byte.
template <class Sum, class ToLevel>
void WriteRow24(std::uint8_t* pixel, const Sum* row, int width, ToLevel toLevel) {
  int x = WriteVectorPart<false>(pixel, row, width, toLevel);
  pixel += 3 * static_cast<std::size_t>(x);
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
  const int vector = WriteVectorPart<true>(pixel, row, width, toLevel);
  pixel += 4 * static_cast<std::size_t>(vector);
  for (int x = vector; x < width; ++x, pixel += 4) {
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
