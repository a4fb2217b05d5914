// The brightness stretch of one sum: floor(255 x d / range) with d the sum
// less the smallest sum, exact for every 64-bit d <= range. Ranges below
// 2^55 (every real run) take a floating estimate corrected with exact
// integer products; wider ones a long division.
#pragma once

#include <cstdint>

namespace velmora {

class StretchScale {
 public:
  explicit StretchScale(std::uint64_t range);  // range > 0

  std::uint8_t Level(std::uint64_t d) const {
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

  std::uint64_t range_;
  bool narrow_;
  double scale_;
};

}  // namespace velmora
