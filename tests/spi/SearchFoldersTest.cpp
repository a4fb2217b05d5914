// The Susie viewer's plug-in folder, on the real registry under Wine and on the stand-in's
// registry on Linux. One test case, as the cases share the one registry key (and under Wine
// the test processes share one registry).
#include <gtest/gtest.h>

#include <filesystem>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace spi {
namespace {

using test_support::CurrentFolder;
using test_support::SusieKey;
using test_support::TempFolder;

std::vector<String> SearchedFiles(TSPISearchOptions options) {
  TSPIs set(nullptr);
  set.SetSearchOptions(options);
  std::vector<String> found;
  set.OnSearching = [&](vcl::TObject*, const String& path, bool&) {
    found.push_back(vcl::ExtractFileName(path));
  };
  set.Search("*.spi");
  return found;
}

String WithoutTrailingDelimiter(const String& folder) {
  return folder.substr(0, folder.size() - 1);
}

TEST(SearchFolders, TheSusieFolderIsThePathValueOfTheViewersKeyAndIsSearchedFirst) {
  TempFolder folder;
  folder.AddPlugin("spis_jpg");
  // An expandable string is used as stored: a folder literally named %...% is searched.
  const String literal = folder.MakeFolder("%VELMORA_SPI_UNEXPANDED%");
  std::filesystem::copy_file(std::filesystem::path(test_support::PluginPath("spis_bmp")),
                             std::filesystem::path(literal) / "spis_bmp.spi");
  TempFolder expanded;
  expanded.AddPlugin("spis_letters");
  test_support::SetEnvironment("VELMORA_SPI_UNEXPANDED", WithoutTrailingDelimiter(expanded.Path()));
  // A plug-in in the current folder: a Susie folder taken as empty would search it.
  TempFolder current;
  current.AddPlugin("spis_letters");
  const CurrentFolder inCurrent(current.Path());

  struct Case {
    const char* why;
    void (*set)(SusieKey&, const String& folder, const String& literal);
    std::vector<String> expected;
  };
  const Case cases[] = {
      {"plain string without trailing separator",
       [](SusieKey& key, const String& f, const String&) {
         key.SetPath(WithoutTrailingDelimiter(f));
       },
       {"spis_jpg.spi"}},
      {"expandable string with trailing separator",
       [](SusieKey& key, const String& f, const String&) { key.SetPath(f, REG_EXPAND_SZ); },
       {"spis_jpg.spi"}},
      {"expandable string, not expanded",
       [](SusieKey& key, const String&, const String& l) { key.SetPath(l, REG_EXPAND_SZ); },
       {"spis_bmp.spi"}},
      {"empty string", [](SusieKey& key, const String&, const String&) { key.SetPath(""); }, {}},
      {"value of another type",
       [](SusieKey&, const String&, const String&) {
         test_support::SetRegistryDword(SusiePluginRegistryKey(), "Path", 1);
       },
       {}},
      {"key without the value",
       [](SusieKey&, const String& f, const String&) {
         test_support::SetRegistryString(SusiePluginRegistryKey(), "Folder", f, REG_SZ);
       },
       {}},
      {"no key", [](SusieKey&, const String&, const String&) {}, {}},
  };
  for (const Case& c : cases) {
    SusieKey key;
    c.set(key, folder.Path(), literal);
    EXPECT_EQ(SearchedFiles(spsSusieDir), c.expected) << c.why;
  }
  test_support::UnsetEnvironment("VELMORA_SPI_UNEXPANDED");

  // The Susie folder's pass comes first, whatever the order of the options' bits.
  SusieKey key;
  key.SetPath(folder.Path());
  EXPECT_EQ(SearchedFiles(spsCurrentDir | spsSusieDir),
            (std::vector<String>{"spis_jpg.spi", "spis_letters.spi"}));
}

}  // namespace
}  // namespace spi
