// Pixel blocks: every byte asked for is usable (the sanitizers watch the bounds), and blocks of
// every size go back whole, also one after the other at the same size, as the rows of a run ask
// for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "vcl/graphics/PixelMemory.h"

namespace {

TEST(PixelMemory, BlocksOfEverySizeAreWholeAndGoBack) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, 2 * kMiB - 1,
                                  2 * kMiB, 2 * kMiB + 1, 48 * kMiB + 12345}) {
    for (int round = 0; round < 3; ++round) {
      void* block = vcl::AllocatePixelMemory(bytes);
      ASSERT_NE(block, nullptr) << bytes;
      std::memset(block, 0x5A, bytes);
      vcl::FreePixelMemory(block, bytes);
    }
  }
}

TEST(PixelMemory, AnImpossibleSizeGivesNull) {
  EXPECT_EQ(vcl::AllocatePixelMemory(~std::size_t{0}), nullptr);
  EXPECT_EQ(vcl::AllocatePixelMemory(~std::size_t{0} - (std::size_t{2} << 20)), nullptr);
}

TEST(PixelMemory, AVectorGrowsAndKeepsItsContent) {
  vcl::TPixelVector<std::int32_t> sums(3 * 1024 * 1024);
  sums.front() = 7;
  sums.back() = 9;
  sums.resize(sums.size() + 1);
  EXPECT_EQ(sums.front(), 7);
  EXPECT_EQ(sums[sums.size() - 2], 9);
}

}  // namespace
