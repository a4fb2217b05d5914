#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/rtl/SysUtils.h"

namespace {

// Run by the locale variants of this program (see CMakeLists.txt), which set
// the user's locale and the separator it implies.
TEST(LocaleSettings, DecimalSeparatorComesFromTheUsersLocale) {
  const char* expected = std::getenv("VELMORA_EXPECTED_DECIMAL_SEPARATOR");
  if (expected == nullptr) GTEST_SKIP() << "needs a locale variant of the test run";
  vcl::InitLocaleSettings();
  EXPECT_EQ(vcl::DecimalSeparator(), expected[0]);
  EXPECT_EQ(vcl::StrToFloat(std::string("2") + expected[0] + "5"), 2.5L);
}

}  // namespace
