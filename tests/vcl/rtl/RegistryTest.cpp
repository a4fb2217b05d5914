/*
 * Checks string reads from registry keys: values come back as stored, keys open by absolute or
 * relative path, and a failed open leaves the reader usable. The fixture writes its values under a
 * scratch key before each test, and the test then opens that key read-only through a fresh
 * registry object. Reads go to the key that was opened last, so the order of opens decides each
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Registry.h"
#include "vcl/rtl/Registry.h"
#include "vcl/rtl/TextConv.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key_.SetString("Susie\\Plug-in", "Path", "C:\\Program Files\\Susie\\plugin");
    key_.SetString("Susie\\Plug-in", "Expandable", "%ProgramFiles%\\Susie", REG_EXPAND_SZ);
    key_.SetString("Susie\\Plug-in", "Empty", "");
    key_.SetDword("Susie\\Plug-in", "Count", 3);
  }
  // The leading backslash makes the path count from the root key; without it the path would be
  // taken below the key that is currently open.
  std::string Absolute(const std::string& subkey) const {
    return "\\" + key_.Path() + "\\" + subkey;
  }

  test_support::ScratchRegistryKey key_;
};

TEST_F(RegistryTest, ReadsPlainAndExpandableStringsAsStored) {
  vcl::TRegistry registry;
  EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKeyReadOnly(Absolute("Susie\\Plug-in")));
  EXPECT_EQ(registry.ReadString("Path"), "C:\\Program Files\\Susie\\plugin");
  EXPECT_EQ(registry.ReadString("path"), "C:\\Program Files\\Susie\\plugin") << "names ignore case";
  EXPECT_EQ(registry.ReadString("Expandable"), "%ProgramFiles%\\Susie");
  // A stored empty value and an absent one both read as an empty string, so it takes ValueExists
  // to tell them apart.
  EXPECT_EQ(registry.ReadString("Empty"), "");
  EXPECT_TRUE(registry.ValueExists("Empty"));
  EXPECT_EQ(registry.ReadString("Absent"), "");
  EXPECT_FALSE(registry.ValueExists("Absent"));
}

TEST_F(RegistryTest, AValueOfAnotherTypeIsARegistryError) {
  vcl::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(Absolute("Susie\\Plug-in")));
  try {
    registry.ReadString("Count");
    ADD_FAILURE() << "a DWORD read as a string";
  } catch (const vcl::ERegistryException& e) {
    EXPECT_EQ(e.Message(), "'Count' のデータ型が無効です");
  }
}

TEST_F(RegistryTest, RelativeKeysOpenBelowTheCurrentOne) {
  vcl::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(Absolute("Susie")));
  // Path is stored one level deeper, in Plug-in, so it reads as empty until the relative open
  // below moves there.
  EXPECT_EQ(registry.ReadString("Path"), "");
  ASSERT_TRUE(registry.OpenKeyReadOnly("Plug-in"));
  EXPECT_EQ(registry.ReadString("Path"), "C:\\Program Files\\Susie\\plugin");
  EXPECT_FALSE(registry.OpenKeyReadOnly("Plug-in")) << "no Plug-in below Plug-in";
  EXPECT_EQ(registry.ReadString("Path"), "C:\\Program Files\\Susie\\plugin")
      << "a failed open keeps the current key";
  registry.CloseKey();
  EXPECT_EQ(registry.ReadString("Path"), "");
}

TEST_F(RegistryTest, MissingKeysAreNotCreated) {
  vcl::TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(Absolute("Missing")));
  // This repeat would succeed if the first attempt had created the key.
  EXPECT_FALSE(registry.OpenKeyReadOnly(Absolute("Missing")));
  EXPECT_FALSE(registry.OpenKeyReadOnly(Absolute("Susie\\Plug-in\\Deeper")));
  EXPECT_EQ(registry.ReadString("Path"), "");
}

TEST_F(RegistryTest, TextsInTheCodePageComeBackAsUtf8) {
  const std::string folder = "C:\\スージー\\プラグイン";
  if (!vcl::Utf8ToAnsi(folder)) GTEST_SKIP() << "the ANSI code page lacks these characters";
  key_.SetString("Japanese", "Path", folder);
  vcl::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(Absolute("Japanese")));
  EXPECT_EQ(registry.ReadString("Path"), folder);
}

}  // namespace
