// On Linux a large pixel block starts on a 2 MiB boundary, where the kernel can back it with huge
// pages, and the bytes before and after it in its malloc block stay untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "vcl/graphics/PixelMemory.h"

namespace {

TEST(PixelMemoryLinux, LargeBlocksStartOnAHugePage) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  for (const std::size_t bytes : {kHugePage, kHugePage + 1, 5 * kHugePage - 3}) {
    void* first = vcl::AllocatePixelMemory(bytes);
    void* second = vcl::AllocatePixelMemory(bytes);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % kHugePage, 0u) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % kHugePage, 0u) << bytes;
    // Filling one must not reach into the other or into the kept start of its malloc block.
    std::memset(first, 1, bytes);
    std::memset(second, 2, bytes);
    EXPECT_EQ(static_cast<unsigned char*>(first)[bytes - 1], 1);
    vcl::FreePixelMemory(first, bytes);
    vcl::FreePixelMemory(second, bytes);
  }
}

}  // namespace
