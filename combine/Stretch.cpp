#include "combine/Stretch.h"

namespace velmora {

namespace {
// Below this, 256 x range and 255 x d fit in 64 bits.
constexpr std::uint64_t kNarrowRange = std::uint64_t{1} << 55;
// Up to this, range^2 <= 2^48 (see kReciprocalShift).
constexpr std::uint64_t kReciprocalRange = std::uint64_t{1} << 24;
}  // namespace

StretchScale::StretchScale(std::uint64_t range)
    : range_(range),
      narrow_(range < kNarrowRange),
      scale_(255.0 / static_cast<double>(range)),
      reciprocal_(range <= kReciprocalRange
                      ? ((std::uint64_t{255} << kReciprocalShift) + range - 1) / range
                      : 0) {}

std::uint8_t StretchScale::ExactLevel(std::uint64_t d, std::uint64_t range) {
  if (d >= range) return 255;
  // Eight quotient bits of 256 x d / range: 256 x d = f x range + rem, with
  // rem < range kept below 2^64 by doubling through a comparison.
  std::uint64_t rem = d;
  unsigned f = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const bool carry = rem >= range - rem;
    rem = carry ? rem - (range - rem) : rem + rem;
    f = f * 2 + (carry ? 1u : 0u);
  }
  // 255 x d / range = f + (rem - d) / range, and |rem - d| < range.
  return static_cast<std::uint8_t>(rem < d ? f - 1 : f);
}

}  // namespace velmora
