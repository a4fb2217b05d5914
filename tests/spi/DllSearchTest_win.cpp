// Where the loader looks for the DLLs that a plug-in imports: beside the plug-in and never in the
// current folder; and once the start-up has called RestrictDllSearch, a DLL named bare is not
// taken from the current folder either. The test plug-in spis_imports_dep imports
// velmora_test_dep.dll, which lies in neither this program's folder nor the system's.
#include <gtest/gtest.h>

#include <filesystem>

#include "spi/DllSearch.h"
#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace spi {
namespace {

constexpr const char* kDep = "velmora_test_dep.dll";

// A copy of the imported DLL in `folder`; its path.
String PlaceDep(const test_support::TempFolder& folder) {
  const String target = folder.Path() + kDep;
  std::filesystem::copy_file(String(VELMORA_TEST_PLUGIN_DIR) + VELMORA_TEST_DIR_SEPARATOR + kDep,
                             target);
  return target;
}

TEST(PluginImports, AreFoundBesideThePlugin) {
  test_support::TempFolder folder;
  const String plugin = folder.AddPlugin("spis_imports_dep");
  PlaceDep(folder);
  const std::unique_ptr<TSPI> spi = CreateSPI(plugin);
  ASSERT_NE(spi, nullptr);
  EXPECT_EQ(spi->PluginInfo(), "Velmora imported text");
}

TEST(PluginImports, AreNeverTakenFromTheCurrentFolder) {
  test_support::TempFolder pluginFolder;
  test_support::TempFolder planted;
  const String plugin = pluginFolder.AddPlugin("spis_imports_dep");
  const String dep = PlaceDep(planted);
  const test_support::CurrentFolder current(planted.Path());
  EXPECT_EQ(CreateSPI(plugin), nullptr);
  EXPECT_FALSE(test_support::IsModuleLoaded(dep));
}

TEST(RestrictDllSearch, TakesTheCurrentFolderOutOfTheProcesssDllSearch) {
  test_support::TempFolder planted;
  PlaceDep(planted);
  const test_support::CurrentFolder current(planted.Path());
  // The classic search takes a bare name from the current folder.
  const HMODULE before = LoadLibraryA(kDep);
  EXPECT_NE(before, nullptr);
  if (before != nullptr) FreeLibrary(before);
  RestrictDllSearch();
  const HMODULE after = LoadLibraryA(kDep);
  EXPECT_EQ(after, nullptr);
  if (after != nullptr) FreeLibrary(after);
}

}  // namespace
}  // namespace spi
