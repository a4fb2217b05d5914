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

TEST(StretchTest, FastPathsAgreeWithLongDivision) {
  std::mt19937_64 random(12345);
  // The reciprocal up to 2^24, the corrected estimate above it.
  for (const std::uint64_t range :
       {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{255}, std::uint64_t{256},
        std::uint64_t{65280}, std::uint64_t{25600}, std::uint64_t{1000003},
        (std::uint64_t{1} << 24) - 1, std::uint64_t{1} << 24, (std::uint64_t{1} << 24) + 1,
        std::uint64_t{16777213}, std::uint64_t{1} << 31, (std::uint64_t{1} << 55) - 1}) {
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
