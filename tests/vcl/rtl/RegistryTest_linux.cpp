/*
 * Checks through the count of open key handles that the registry reader releases a key when
 * another replaces it, when the root changes and when the reader is destroyed.
 */
#include <gtest/gtest.h>

#include "tests/support/Registry.h"
#include "vcl/rtl/Registry.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

TEST(RegistryLinux, EveryOpenedKeyIsClosed) {
  test_support::ScratchRegistryKey key;
  key.SetString("A\\B", "Path", "x");
  {
    vcl::TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\" + key.Path() + "\\A"));
    ASSERT_TRUE(registry.OpenKeyReadOnly("B"));
    EXPECT_EQ(VelmoraRegOpenKeyCount(), 1u);
    registry.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(VelmoraRegOpenKeyCount(), 0u);
    // Left open on purpose, so that the destructor has a key to close.
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\" + key.Path()));
  }
  EXPECT_EQ(VelmoraRegOpenKeyCount(), 0u);
}

}  // namespace
