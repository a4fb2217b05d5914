// The executable's own folder: this test program is built into a folder that also holds two
// test plug-ins (see CMakeLists.txt), as the program finds the plug-ins installed beside it.
#include <gtest/gtest.h>

#include <algorithm>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace spi {
namespace {

String AppFolder() { return vcl::ExtractFilePath(vcl::ExecutableFileName()); }

TEST(AppFolder, TheAutomaticSearchFindsThePluginsBesideTheExecutable) {
  vcl::TComponent form(nullptr);
  TSPIs* set = nullptr;
  vcl::ReadLayout(form, [&] {
    set = new TSPIs(&form);
    set->SetSearchOptions(spsAppDir);  // the registry is the other tests' business
  });
  std::vector<String> paths;
  for (int i = 0; i < set->Count(); ++i) paths.push_back(set->Items(i)->FileName());
  std::sort(paths.begin(), paths.end());
  const String folder = AppFolder();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_TRUE(vcl::SameText(paths[0], folder + "spis_bmp.spi")) << paths[0];
  EXPECT_TRUE(vcl::SameText(paths[1], folder + "spis_jpg.spi")) << paths[1];
}

// Plug-ins in the Susie folder, beside the executable and in the current folder at once, so
// that every pass finds files of its own and a pass out of its place shows.
TEST(AppFolder, TheSusieFolderComesFirstThenTheExecutablesFolderThenTheCurrentFolder) {
  test_support::TempFolder susie, current;
  susie.AddPlugin("spis_letters");
  current.AddPlugin("spis_am");
  test_support::SusieKey key;
  key.SetPath(susie.Path());
  const test_support::CurrentFolder inCurrent(current.Path());

  TSPIs set(nullptr);
  set.SetSearchOptions(spsCurrentDir | spsAppDir | spsSusieDir);
  std::vector<String> folders, names;
  set.OnSearching = [&](vcl::TObject*, const String& path, bool&) {
    const String folder = vcl::ExtractFilePath(path);
    folders.push_back(vcl::SameText(folder, susie.Path())     ? "Susie folder"
                      : vcl::SameText(folder, AppFolder())    ? "executable's folder"
                      : vcl::SameText(folder, current.Path()) ? "current folder"
                                                              : folder);
    names.push_back(vcl::ExtractFileName(path));
  };
  set.Search("*.spi");
  EXPECT_EQ(folders, (std::vector<String>{"Susie folder", "executable's folder",
                                          "executable's folder", "current folder"}));
  ASSERT_EQ(names.size(), 4u);
  std::sort(names.begin() + 1, names.begin() + 3);  // one folder's listing comes unsorted
  EXPECT_EQ(names, (std::vector<String>{"spis_letters.spi", "spis_bmp.spi", "spis_jpg.spi",
                                        "spis_am.spi"}));
  EXPECT_EQ(set.Count(), 4);
}

}  // namespace
}  // namespace spi
