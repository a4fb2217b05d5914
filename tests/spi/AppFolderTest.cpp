// The executable's own folder: this test program is built into a folder that also holds two
// test plug-ins (see CMakeLists.txt), as the program finds the plug-ins installed beside it.
#include <gtest/gtest.h>

#include <algorithm>

#include "spi/SPIs.h"

namespace spi {
namespace {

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
  const String folder = vcl::ExtractFilePath(vcl::ExecutableFileName());
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_TRUE(vcl::SameText(paths[0], folder + "spis_bmp.spi")) << paths[0];
  EXPECT_TRUE(vcl::SameText(paths[1], folder + "spis_jpg.spi")) << paths[1];
}

}  // namespace
}  // namespace spi
