/*
 * Runs FindFiles against a scratch folder filled anew for each test and compares the names found,
 * ignoring their order. The attribute argument widens a search: hidden files and folders appear
 * only when their bits are in it. Names with similar endings, mixed case and Japanese characters
 * check that the mask is matched against the full name, by character and without regard to case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Platform.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/rtl/FindFilesNames.h"
#include "vcl/rtl/SysUtils.h"

namespace {

// Leaves out faHidden and faDirectory, so each test adds the one it is about.
constexpr int kPlainFiles = vcl::faReadOnly | vcl::faSysFile | vcl::faArchive;

// A multiset makes the order irrelevant but still reveals a file reported twice.
std::multiset<std::string> NamesOf(const std::vector<vcl::TSearchRec>& found) {
  std::multiset<std::string> names;
  for (const vcl::TSearchRec& rec : found) names.insert(rec.Name);
  return names;
}

class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"a.spi", "B.SPI", "画像.spi", "c.txt", "d.spi.bak", "e.spix", "longfilename.spix"}) {
      scratch_.Write(name, "data");
    }
    scratch_.Write("sized.spi", std::string(1234, 'x'));
    scratch_.MakeFolder("folder.spi");
    // Marking can fail on some file systems; the result is kept so that only the checks on hidden
    // files are skipped.
    hiddenAvailable_ = test_support::MarkHidden(scratch_.Write(test_support::kHiddenName, "h"));
  }

  test_support::TempFolder scratch_;
  bool hiddenAvailable_ = false;
};

TEST_F(FindFilesTest, ListsMatchingFilesButNotFoldersOrHiddenOnes) {
  const auto found = vcl::FindFiles(scratch_.Path() + "*.spi", kPlainFiles);
  // Not "e.spix" nor the 8.3 short name of "longfilename.spix", which ends in ".SPI".
  EXPECT_EQ(NamesOf(found),
            (std::multiset<std::string>{"a.spi", "B.SPI", "画像.spi", "sized.spi"}));
  for (const vcl::TSearchRec& rec : found) {
    EXPECT_EQ(rec.Attr & (vcl::faDirectory | vcl::faHidden), 0) << rec.Name;
    if (rec.Name == "sized.spi") {
      EXPECT_EQ(rec.Size, 1234);
    }
  }
}

TEST_F(FindFilesTest, AttributeMaskAddsFoldersAndHiddenFiles) {
  const auto withFolders =
      NamesOf(vcl::FindFiles(scratch_.Path() + "*.spi", kPlainFiles | vcl::faDirectory));
  EXPECT_EQ(withFolders.count("folder.spi"), 1u);
  EXPECT_EQ(withFolders.count(test_support::kHiddenName), 0u);

  // Skipping ends the test here, so the folder checks that work everywhere come first.
  if (!hiddenAvailable_) GTEST_SKIP() << "the file system keeps no hidden attribute";
  const auto withHidden =
      NamesOf(vcl::FindFiles(scratch_.Path() + "*.spi", kPlainFiles | vcl::faHidden));
  EXPECT_EQ(withHidden.count(test_support::kHiddenName), 1u);
  EXPECT_EQ(withHidden.count("folder.spi"), 0u);
  for (const vcl::TSearchRec& rec : vcl::FindFiles(scratch_.Path() + "*.spi", vcl::faAnyFile)) {
    if (rec.Name == test_support::kHiddenName) {
      EXPECT_NE(rec.Attr & vcl::faHidden, 0);
    }
    if (rec.Name == "folder.spi") {
      EXPECT_NE(rec.Attr & vcl::faDirectory, 0);
    }
  }
}

TEST_F(FindFilesTest, MaskWildcardsAndCase) {
  struct Case {
    const char* mask;
    std::multiset<std::string> expected;
  };
  const Case cases[] = {
      {"?.spi", {"a.spi", "B.SPI"}}, {"A.*", {"a.spi"}},   {"??.spi", {"画像.spi"}},
      {"*.txt", {"c.txt"}},          {"c.txt", {"c.txt"}}, {"*.none", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesOf(vcl::FindFiles(scratch_.Path() + c.mask, kPlainFiles)), c.expected) << c.mask;
  }
}

TEST_F(FindFilesTest, MissingFolderOrEmptyMaskFindsNothing) {
  EXPECT_TRUE(vcl::FindFiles(scratch_.Path() + "absent" + vcl::PathDelim + "*.spi", vcl::faAnyFile)
                  .empty());
  // The path alone ends in a delimiter and leaves no mask, which finds nothing even with all
  // attributes allowed.
  EXPECT_TRUE(vcl::FindFiles(scratch_.Path(), vcl::faAnyFile).empty());
}

}  // namespace
