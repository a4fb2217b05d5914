/*
 * Checks that a file search leaves out a file carrying the system attribute unless the attribute
 * mask asks for such files.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/Platform.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace {

TEST(FindFilesWindows, SystemFilesOnlyWithTheirAttribute) {
  test_support::TempFolder scratch;
  const std::wstring path = test_support::PathOf(scratch.Write("system.spi", "x")).wstring();
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_SYSTEM);
  // Setting the attribute may have no effect on some file systems, so it is read back before the
  // expectations rest on it.
  if ((GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_SYSTEM) == 0) {
    GTEST_SKIP() << "the file system keeps no system attribute";
  }
  EXPECT_TRUE(vcl::FindFiles(scratch.Path() + "*.spi", vcl::faArchive).empty());
  const auto found = vcl::FindFiles(scratch.Path() + "*.spi", vcl::faSysFile);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].Attr & vcl::faSysFile, 0);
}

}  // namespace
