// The system and Windows folders, which the Linux stand-ins take from VELMORA_SYSTEMDIR and
// VELMORA_WINDOWSDIR, so every pass of a search can be given a folder of its own here.
#include <gtest/gtest.h>

#include <filesystem>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace spi {
namespace {

using test_support::TempFolder;

// These tests change the current folder, the environment and the registry, which belong to the
// whole process. The destructor undoes all of it, also when an assertion ends a test early.
class SearchPasses : public ::testing::Test {
 protected:
  SearchPasses() : saved_(std::filesystem::current_path()) {}
  ~SearchPasses() override {
    // The test's TempFolder locals are destroyed before the fixture, so the process may be
    // standing in a removed folder here. The saved path is absolute and still works.
    std::filesystem::current_path(saved_);
    test_support::UnsetEnvironment("VELMORA_SYSTEMDIR");
    test_support::UnsetEnvironment("VELMORA_WINDOWSDIR");
    test_support::ClearRegistry(SusiePluginRegistryKey());
  }
  static std::vector<String> Searched(TSPIs& set) {
    std::vector<String> found;
    // The handler refers to this call's own list, so each search in these tests goes through this
    // helper, which installs a new one.
    set.OnSearching = [&](vcl::TObject*, const String& path, bool&) {
      found.push_back(vcl::ExtractFileName(path));
    };
    set.Search("*.spi");
    return found;
  }

 private:
  std::filesystem::path saved_;
};

TEST_F(SearchPasses, VisitTheFoldersInTheirFixedOrder) {
  TempFolder susie, current, system, windows;
  susie.AddPlugin("spis_jpg");
  current.AddPlugin("spis_bmp");
  system.AddPlugin("spis_letters");
  windows.AddPlugin("spis_am");
  test_support::SetRegistryString(SusiePluginRegistryKey(), "Path", susie.Path(), REG_SZ);
  std::filesystem::current_path(current.Path());
  test_support::SetEnvironment("VELMORA_SYSTEMDIR", system.Path());
  test_support::SetEnvironment("VELMORA_WINDOWSDIR", windows.Path());
  TSPIs set(nullptr);
  // The bits are named in the reverse of the expected order to show that their order has no
  // effect. Five folders are requested but four names expected, as the program's own folder adds
  // none.
  set.SetSearchOptions(spsWindowsDir | spsSystemDir | spsCurrentDir | spsAppDir | spsSusieDir);
  EXPECT_EQ(Searched(set), (std::vector<String>{"spis_jpg.spi", "spis_bmp.spi", "spis_letters.spi",
                                                "spis_am.spi"}));
  set.SetSearchOptions(spsWindowsDir | spsCurrentDir);
  // Empties the set, so that the second search does not start with the plug-ins the first one
  // loaded.
  set.Clear();
  EXPECT_EQ(Searched(set), (std::vector<String>{"spis_bmp.spi", "spis_am.spi"}));
}

TEST_F(SearchPasses, AFolderVisitedTwiceLoadsItsFilesOnce) {
  TempFolder current;
  current.AddPlugin("spis_bmp");
  std::filesystem::current_path(current.Path());
  // The same folder now serves two passes. Its file must be reported once and loaded once.
  test_support::SetEnvironment("VELMORA_SYSTEMDIR", current.Path());
  TSPIs set(nullptr);
  set.SetSearchOptions(spsCurrentDir | spsSystemDir);
  EXPECT_EQ(Searched(set), std::vector<String>{"spis_bmp.spi"});
  EXPECT_EQ(set.Count(), 1);
}

TEST_F(SearchPasses, AFolderThatTheSystemCannotReportIsNotVisited) {
  TempFolder current;
  current.AddPlugin("spis_bmp");
  std::filesystem::current_path(current.Path());
  // Failure, and a path longer than the 255 bytes offered: neither may become the empty
  // folder, which would search the current folder instead.
  TempFolder deep;
  std::filesystem::path longPath(deep.Path());
  // Four names of 80 characters give at least 320, beyond 255 whatever the temporary folder's own
  // path is. Each name alone stays within the file system's limit for one name.
  for (int i = 0; i < 4; ++i) longPath /= String(80, static_cast<char>('a' + i));
  std::filesystem::create_directories(longPath);
  // With a real plug-in at the end of the long path, a search that accepted the path would report
  // "spis_jpg.spi", while one of the current folder would report "spis_bmp.spi".
  std::filesystem::copy_file(std::filesystem::path(test_support::PluginPath("spis_jpg")),
                             longPath / "spis_jpg.spi");
  for (const String& reported : {String(), longPath.string()}) {
    test_support::SetEnvironment("VELMORA_SYSTEMDIR", reported);
    TSPIs set(nullptr);
    set.SetSearchOptions(spsSystemDir);
    EXPECT_EQ(Searched(set), std::vector<String>{}) << reported;
  }
}

}  // namespace
}  // namespace spi
