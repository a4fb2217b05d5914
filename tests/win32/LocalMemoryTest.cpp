// Local memory as plug-ins hand it over: the same cases run against Windows (under Wine) and
// against the Linux handle table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "win32/Win32.h"

namespace {

// These tests pin down how local memory blocks behave from LocalAlloc to LocalFree, including the
// answers for empty, freed and null handles. Moveable blocks are reached through LocalLock, which
// counts its calls, while fixed blocks keep no count. LocalFree reports success with null and
// failure by handing the handle back, which is why so many checks expect null from it.
TEST(LocalMemory, MoveableBlockCountsLocksAndUnlocks) {
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, 16);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(LocalFlags(handle) & LMEM_LOCKCOUNT, 0u);

  void* first = LocalLock(handle);
  void* second = LocalLock(handle);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(LocalFlags(handle) & LMEM_LOCKCOUNT, 2u);

  EXPECT_TRUE(LocalUnlock(handle)) << "one lock is left";
  EXPECT_FALSE(LocalUnlock(handle)) << "now unlocked";
  EXPECT_FALSE(LocalUnlock(handle)) << "was not locked";
  EXPECT_EQ(LocalFlags(handle) & LMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(LocalFree(handle), nullptr);
}

TEST(LocalMemory, FixedBlockHasNoLockCount) {
  HLOCAL handle = LocalAlloc(LMEM_FIXED, 8);
  ASSERT_NE(handle, nullptr);
  void* first = LocalLock(handle);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LocalLock(handle), first);
  EXPECT_EQ(LocalFlags(handle) & LMEM_LOCKCOUNT, 0u);
  // Two locks were taken, yet the first unlock already returns false, because a fixed block does
  // not count them.
  EXPECT_FALSE(LocalUnlock(handle));
  EXPECT_EQ(LocalFree(handle), nullptr);
}

TEST(LocalMemory, BlocksHaveTheirSizeAndZeroInitWhenAsked) {
  struct Case {
    UINT flags;
    SIZE_T size;
  };
  // Sizes such as 1 and 37 show that LocalSize must report the size asked for, not one rounded up
  // for alignment.
  for (const Case c :
       {Case{LMEM_MOVEABLE, 1}, Case{LHND, 100}, Case{LPTR, 4096}, Case{LMEM_FIXED, 37}}) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", size " << c.size);
    HLOCAL handle = LocalAlloc(c.flags, c.size);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(LocalSize(handle), c.size);
    auto* bytes = static_cast<std::uint8_t*>(LocalLock(handle));
    ASSERT_NE(bytes, nullptr);
    // LHND and LPTR both contain the zero-init flag. The content of the other blocks is
    // unspecified, so it is not checked.
    if (c.flags & LMEM_ZEROINIT) {
      EXPECT_TRUE(std::all_of(bytes, bytes + c.size, [](std::uint8_t b) { return b == 0; }));
    }
    std::fill(bytes, bytes + c.size, std::uint8_t{0x5A});  // the whole block is writable
    LocalUnlock(handle);
    EXPECT_EQ(LocalFree(handle), nullptr);
  }
}

TEST(LocalMemory, EmptyMoveableBlockIsDiscarded) {
  // A moveable block of size zero still gets a valid handle, but there is no memory to lock. The
  // handle has to be freed like any other.
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(LocalLock(handle), nullptr);
  EXPECT_NE(LocalFlags(handle) & LMEM_DISCARDED, 0u);
  EXPECT_EQ(LocalSize(handle), 0u);
  EXPECT_EQ(LocalFree(handle), nullptr);
}

TEST(LocalMemory, ImpossibleSizeFailsWithNull) {
  EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, ~SIZE_T{0}), nullptr);
  // Adding more than 16 bytes of bookkeeping to this size would wrap round to a tiny number, so an
  // allocator has to check before it adds.
  EXPECT_EQ(LocalAlloc(LPTR, ~SIZE_T{0} - 16), nullptr);
}

TEST(LocalMemory, LockedBlockIsFreedAllTheSame) {
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, 4);
  ASSERT_NE(LocalLock(handle), nullptr);
  EXPECT_EQ(LocalFree(handle), nullptr);
  EXPECT_EQ(LocalFlags(handle), static_cast<UINT>(LMEM_INVALID_HANDLE));
}

TEST(LocalMemory, FreedHandleIsRefusedEverywhere) {
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, 10);
  ASSERT_EQ(LocalFree(handle), nullptr);

  EXPECT_EQ(LocalFree(handle), handle) << "a second free fails and returns the handle";
  EXPECT_EQ(LocalLock(handle), nullptr);
  EXPECT_FALSE(LocalUnlock(handle));
  EXPECT_EQ(LocalSize(handle), 0u);
  EXPECT_EQ(LocalFlags(handle), static_cast<UINT>(LMEM_INVALID_HANDLE));
}

TEST(LocalMemory, NullHandleIsHarmless) {
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  EXPECT_EQ(LocalLock(nullptr), nullptr);
  EXPECT_EQ(LocalSize(nullptr), 0u);
}

TEST(LocalMemory, LiveHandlesAreDistinctAndFitInThirtyTwoBits) {
  // All 50 blocks stay alive until the loop is over, since a freed handle could rightly be given
  // out again. Even turns allocate fixed blocks and odd turns moveable ones.
  std::set<HLOCAL> handles;
  for (int i = 0; i < 50; ++i) {
    HLOCAL handle = LocalAlloc(i % 2 ? LMEM_MOVEABLE : LMEM_FIXED, 8);
    ASSERT_NE(handle, nullptr);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(handle), std::uintptr_t{0xFFFFFFFF});
    EXPECT_TRUE(handles.insert(handle).second) << "handle given out twice";
  }
  for (HLOCAL handle : handles) EXPECT_EQ(LocalFree(handle), nullptr);
}

}  // namespace
