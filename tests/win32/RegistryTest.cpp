// Reading the registry as the plug-in search does: under Wine against the real registry (the
// test writes its keys with the real API first), on Linux against the in-memory stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/support/Platform.h"
#include "tests/support/Registry.h"
#include "win32/Win32.h"

namespace {

// Each test has its own keys: under Wine the tests run as parallel processes on one registry.
class Registry : public testing::Test {
 protected:
  void SetUp() override {
    // The name of the running test becomes part of the path, which keeps the keys of parallel
    // tests apart.
    root_ = std::string("Software\\VelmoraTests\\") +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    key_ = root_ + "\\Viewer\\Plug-in";
    // Keys may be left from a run that ended before TearDown, so the tree is cleared before it is
    // filled.
    test_support::ClearRegistry(root_);
    test_support::SetRegistryString(key_, "Path", "C:\\plugins", REG_SZ);
    test_support::SetRegistryString(key_, "Expandable", "%HOME%\\spi", REG_EXPAND_SZ);
    test_support::SetRegistryDword(key_, "Count", 7);
  }
  void TearDown() override { test_support::ClearRegistry(root_); }

  // Opens a key under HKEY_CURRENT_USER and checks the status against the expected one. A mismatch
  // does not stop the test, so callers assert that the key is not null before using it. The caller
  // closes the key.
  static HKEY Open(const std::string& subkey, LSTATUS expected = ERROR_SUCCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key), expected)
        << subkey;
    return key;
  }

  std::string root_;
  std::string key_;
};

TEST_F(Registry, ReadsAStringValueWithItsTypeAndSize) {
  HKEY key = Open(key_);
  ASSERT_NE(key, nullptr);
  DWORD type = 0;
  DWORD size = 0;
  // Without a data buffer the call reports just type and size. "C:\plugins" has 10 characters, and
  // the NUL makes it 11.
  ASSERT_EQ(RegQueryValueExA(key, "Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 11u) << "the size counts the NUL";

  char text[64] = {};
  // The size goes in as the buffer's capacity and comes back as the bytes stored, so it has to be
  // set again before each read.
  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(text, "C:\\plugins");
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, ReportsTypesAsStored) {
  HKEY key = Open(key_);
  ASSERT_NE(key, nullptr);
  struct Case {
    const char* name;
    DWORD type;
  };
  // The last name is written in lower case although the value was stored as "Count", so value
  // names must match whatever their case.
  for (const Case c :
       {Case{"Path", REG_SZ}, Case{"Expandable", REG_EXPAND_SZ}, Case{"count", REG_DWORD}}) {
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type) << c.name;
  }
  char text[64] = {};
  DWORD size = sizeof text;
  RegQueryValueExA(key, "Expandable", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  EXPECT_STREQ(text, "%HOME%\\spi") << "left unexpanded";
  DWORD count = 0;
  size = sizeof count;
  RegQueryValueExA(key, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size);
  EXPECT_EQ(count, 7u);
  RegCloseKey(key);
}

TEST_F(Registry, TooSmallBufferGetsMoreDataAndTheSizeNeeded) {
  HKEY key = Open(key_);
  ASSERT_NE(key, nullptr);
  char text[4] = {};
  DWORD size = sizeof text;
  // Four bytes cannot hold the 11 of the value. The call fails, but still puts the needed size
  // into the variable, so a caller can allocate and try again.
  EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 11u);
  RegCloseKey(key);
}

TEST_F(Registry, OpensKeysWhateverTheCaseAndFromAnOpenKey) {
  // The trailing backslash is part of the test: the path must open with it and in upper case
  // throughout.
  std::string shouted = key_ + "\\";
  std::transform(shouted.begin(), shouted.end(), shouted.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  HKEY key = Open(shouted);
  ASSERT_NE(key, nullptr);
  RegCloseKey(key);

  HKEY parent = Open(root_);
  ASSERT_NE(parent, nullptr);
  HKEY child = nullptr;
  // The subkey is relative to the open parent, not to HKEY_CURRENT_USER.
  EXPECT_EQ(RegOpenKeyExA(parent, "Viewer\\Plug-in", 0, KEY_READ, &child), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(child, "Path", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  RegCloseKey(child);
  RegCloseKey(parent);
}

TEST_F(Registry, MissingKeysValuesAndBadHandlesAreErrors) {
  // A failed open yields no key, so the result is dropped and nothing has to be closed.
  Open(root_ + "\\Nothing", ERROR_FILE_NOT_FOUND);
  // A leading backslash makes the path itself invalid, which is a different error from a key that
  // does not exist.
  Open("\\" + key_, ERROR_BAD_PATHNAME);

  HKEY key = Open(key_);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(RegQueryValueExA(key, "Nothing", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "closed twice";
  // The value does exist, so this error can come only from the closed handle.
  EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

}  // namespace
