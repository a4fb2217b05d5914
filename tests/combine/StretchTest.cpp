// The stretch of one sum, floor(255 x d / range): the reciprocal and the
// estimate used for every real range agree with the long division, and the long division is
// exact up to ranges near 2^64, where the expected levels follow from
// ranges chosen as multiples of 255.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "combine/Stretch.h"

namespace velmora {
namespace {

constexpr std::uint64_t Pow2(int n) { return std::uint64_t{1} << n; }

TEST(StretchTest, FastPathsAgreeWithLongDivision) {
  std::mt19937_64 random(12345);
  // The reciprocal up to 2^24, the corrected estimate above it.
  const std::uint64_t ranges[] = {
      1, 2, 255, 256, 65280, 25600, 1000003, Pow2(24) - 1, Pow2(24), Pow2(24) + 1, 16777213,
      // Above 2^24 the reciprocal still gives most levels right but not all (7 of the 510 first
      // and last values of the levels for 50000017), so these show a limit set too high.
      50000017, Pow2(26) + 3, Pow2(27) - 1, 123456791, Pow2(29) + 11, 1000000007, Pow2(31) - 1,
      Pow2(31), Pow2(55) - 1};
  for (const std::uint64_t range : ranges) {
    const StretchScale scale(range);
    for (int i = 0; i < 3000; ++i) {
      // Every level's first d and the one before it, then random ones.
      const std::uint64_t k = static_cast<std::uint64_t>(i % 256);
      const std::uint64_t first = (k * range + 254) / 255;
      const std::uint64_t d = i < 256                ? first
                              : i < 512 && first > 0 ? first - 1
                                                     : random() % (range + 1);
      ASSERT_EQ(scale.Level(d), StretchScale::ExactLevel(d, range)) << d << " of " << range;
    }
    EXPECT_EQ(scale.Level(0), 0);
    EXPECT_EQ(scale.Level(range), 255);
  }
  for (std::uint64_t range = 1; range <= 600; ++range) {
    const StretchScale scale(range);
    for (std::uint64_t d = 0; d <= range; ++d)
      ASSERT_EQ(scale.Level(d), StretchScale::ExactLevel(d, range)) << d << " of " << range;
  }
}

TEST(StretchTest, LongDivisionIsExactForWideRanges) {
  // range = 255 q: d = k q gives k, one less gives k - 1.
  for (const std::uint64_t q : {std::uint64_t{1} << 55, (std::uint64_t{1} << 56) + 12345,
                                std::uint64_t{72340172838076673}}) {  // 255 q < 2^64
    const std::uint64_t range = 255 * q;
    const StretchScale scale(range);
    for (std::uint64_t k = 1; k <= 255; ++k) {
      ASSERT_EQ(scale.Level(k * q), k);
      ASSERT_EQ(scale.Level(k * q - 1), k - 1);
    }
    EXPECT_EQ(scale.Level(0), 0);
  }
  EXPECT_EQ(StretchScale::ExactLevel(1, 2), 127);  // 127.5 truncated
  EXPECT_EQ(StretchScale::ExactLevel(~std::uint64_t{0} - 1, ~std::uint64_t{0}), 254);
}

}  // namespace
}  // namespace velmora
