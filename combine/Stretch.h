// The brightness stretch of one sum: floor(255 x d / range) with d the sum
// less the smallest sum, exact for every 64-bit d <= range. Ranges up to
// 2^24 (sums within the 24-bit store: every usual run) take one multiply by
// a fixed-point reciprocal; ranges below 2^55 a floating estimate corrected
// with exact integer products; wider ones a long division.
#pragma once

#include <cstdint>

namespace velmora {

class StretchScale {
 public:
  explicit StretchScale(std::uint64_t range);  // range > 0

  std::uint8_t Level(std::uint64_t d) const {
    if (reciprocal_ != 0) return static_cast<std::uint8_t>((d * reciprocal_) >> kReciprocalShift);
    return narrow_ ? EstimatedLevel(d) : ExactLevel(d, range_);
  }

  // Long division, for any range > 0 and d <= range.
  static std::uint8_t ExactLevel(std::uint64_t d, std::uint64_t range);

 private:
  // The estimate is off by at most one either way; exact products settle it.
  std::uint8_t EstimatedLevel(std::uint64_t d) const {
    const std::uint64_t target = 255 * d;
    std::uint64_t g =
        static_cast<std::uint64_t>(static_cast<double>(static_cast<std::int64_t>(d)) * scale_);
    g = g > 255 ? 255 : g;
    g -= g * range_ > target ? 1 : 0;
    g += (g < 255 && (g + 1) * range_ <= target) ? 1 : 0;
    return static_cast<std::uint8_t>(g);
  }

  // m = ceil(255 x 2^48 / range) gives floor(d x m / 2^48) = floor(255 x d / range) for
  // d <= range while range^2 <= 2^48: the excess d x (m - 255 x 2^48 / range) / 2^48 stays
  // below range / 2^48 <= 1 / range, less than the distance from 255 x d / range up to the
  // next whole number. d x m <= 255 x 2^48 + range fits in 64 bits.
  static constexpr int kReciprocalShift = 48;

  std::uint64_t range_;
  bool narrow_;
  double scale_;
  std::uint64_t reciprocal_;  // m, or 0 for wider ranges
};

}  // namespace velmora
