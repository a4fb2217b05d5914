/*
 * Checks how Linux file names map to attributes, using a folder whose only file starts with a dot.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/SysUtils.h"

namespace {

TEST(FindFilesLinux, DotNamesAreHiddenButDotEntriesAreFolders) {
  test_support::TempFolder scratch;
  scratch.Write(".dotted", "x");
  std::set<std::string> plain, hidden, folders;
  // Without faHidden in the mask the dotted file stays out, so nothing is found.
  for (const auto& rec : vcl::FindFiles(scratch.Path() + "*", vcl::faArchive))
    plain.insert(rec.Name);
  for (const auto& rec : vcl::FindFiles(scratch.Path() + "*", vcl::faHidden))
    hidden.insert(rec.Name);
  // "." and ".." count as folders and not as hidden, despite their leading dot.
  for (const auto& rec : vcl::FindFiles(scratch.Path() + "*", vcl::faDirectory))
    folders.insert(rec.Name);
  EXPECT_EQ(plain, std::set<std::string>{});
  EXPECT_EQ(hidden, std::set<std::string>{".dotted"});
  EXPECT_EQ(folders, (std::set<std::string>{".", ".."}));
}

}  // namespace
