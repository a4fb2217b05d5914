// The system and Windows folders of the test prefix: a plug-in placed there for the test is found
// by the pass of its folder and by no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <system_error>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "win32/Win32.h"

namespace spi {
namespace {

using Folder = UINT(WINAPI*)(LPSTR, UINT);

std::filesystem::path FolderOf(Folder query) {
  char buffer[MAX_PATH] = {};
  // The system returns 0 on failure and the size it needs when the buffer is too small. Both cases
  // become an empty path, which PlacedPlugin takes as a folder it cannot use.
  const UINT length = query(buffer, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::filesystem::path(buffer) : std::filesystem::path();
}

// A copy of a test plug-in under a name of its own in a system folder, removed at the end.
class PlacedPlugin {
 public:
  // The random number keeps test processes that run at once from sharing a file. name_ must stay
  // declared before path_, which is built from it.
  PlacedPlugin(const std::filesystem::path& folder, const std::string& plugin)
      : name_("velmora-test-" + std::to_string(std::random_device()()) + ".spi"),
        path_(folder / name_) {
    std::error_code error;
    // The folder is tested first, since an empty one would leave a bare file name and put the copy
    // in the current folder. With the error code, a refused copy returns false instead of
    // throwing.
    placed_ = !folder.empty() &&
              std::filesystem::copy_file(std::filesystem::path(test_support::PluginPath(plugin)),
                                         path_, error);
  }
  ~PlacedPlugin() {
    std::error_code ignored;
    // A file that was not placed by this object is left alone.
    if (placed_) std::filesystem::remove(path_, ignored);
  }
  // A second owner of the same path would remove the file while the first still needs it.
  PlacedPlugin(const PlacedPlugin&) = delete;
  PlacedPlugin& operator=(const PlacedPlugin&) = delete;

  bool Placed() const { return placed_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::filesystem::path path_;
  bool placed_ = false;
};

std::vector<String> Found(TSPISearchOptions options, const std::string& name) {
  TSPIs set(nullptr);
  set.SetSearchOptions(options);
  std::vector<String> found;
  set.OnSearching = [&](vcl::TObject*, const String& path, bool&) { found.push_back(path); };
  // The exact file name serves as the mask, so other files in the system folders cannot affect the
  // result.
  set.Search(name);
  return found;
}

TEST(SystemFolders, EachPassFindsThePluginsOfItsOwnFolder) {
  const std::filesystem::path system = FolderOf(GetSystemDirectoryA);
  const std::filesystem::path windows = FolderOf(GetWindowsDirectoryA);
  // If both were one folder, the two cross-searches at the end would find the files they must
  // miss.
  ASSERT_NE(system, windows);
  PlacedPlugin inSystem(system, "spis_jpg");
  PlacedPlugin inWindows(windows, "spis_bmp");
  if (!inSystem.Placed() || !inWindows.Placed())
    GTEST_SKIP() << "the system folders are not writable here";

  const auto expected = [](const std::filesystem::path& folder, const PlacedPlugin& plugin) {
    return std::vector<String>{(folder / plugin.Name()).string()};
  };
  EXPECT_EQ(Found(spsSystemDir, inSystem.Name()), expected(system, inSystem));
  EXPECT_EQ(Found(spsWindowsDir, inWindows.Name()), expected(windows, inWindows));
  // The system folder usually lies inside the Windows folder, so this also shows that a pass does
  // not descend into subfolders.
  EXPECT_EQ(Found(spsWindowsDir, inSystem.Name()), std::vector<String>{});
  EXPECT_EQ(Found(spsSystemDir, inWindows.Name()), std::vector<String>{});
}

}  // namespace
}  // namespace spi
