#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/SysUtils.h"

namespace {

// Restores the environment and the separator setting after the test.
class UserLocale : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("LOCPATH");
    unsetenv("LC_ALL");
    vcl::InitLocaleSettings();
  }
};

TEST_F(UserLocale, DecimalSeparatorComesFromTheUsersSettings) {
  // A German locale compiled into a scratch folder, so no installed locale is needed.
  test_support::TempFolder scratch;
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + scratch.Path() + "de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
  setenv("LOCPATH", scratch.Path().c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);

  vcl::InitLocaleSettings();
  EXPECT_EQ(vcl::DecimalSeparator(), ',');
  EXPECT_EQ(vcl::StrToFloat("2,5"), 2.5L);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "the process locale stays as it was";
}

TEST_F(UserLocale, TheCLocaleUsesAPoint) {
  setenv("LC_ALL", "C", 1);
  vcl::InitLocaleSettings();
  EXPECT_EQ(vcl::DecimalSeparator(), '.');
}

}  // namespace
