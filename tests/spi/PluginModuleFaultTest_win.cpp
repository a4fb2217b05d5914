// Faults in a plug-in's DllMain. Wine's loader contains them itself (LoadLibraryA fails,
// FreeLibrary returns); Windows need not, so the host guards both calls. Either way a fault at
// start-up means no plug-in, and the search goes on; one at shut-down still frees the wrapper.
#include <gtest/gtest.h>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace spi {
namespace {

TEST(PluginModuleFault, AFaultAtStartUpMeansNoPluginAndTheSearchGoesOn) {
  test_support::TempFolder folder;
  folder.AddPlugin("spis_attach_fault", "a.spi");
  folder.AddPlugin("spis_jpg", "b.spi");
  TSPIs set(nullptr);
  set.Search(folder.Path() + "*.spi");
  ASSERT_EQ(set.Count(), 1);
  EXPECT_EQ(vcl::ExtractFileName(set.Items(0)->FileName()), "b.spi");
}

TEST(PluginModuleFault, AFaultAtShutDownStillFreesTheWrapper) {
  test_support::TempFolder folder;
  folder.AddPlugin("spis_detach_fault", "a.spi");
  folder.AddPlugin("spis_jpg", "b.spi");
  TSPIs set(nullptr);
  set.Search(folder.Path() + "*.spi");
  ASSERT_EQ(set.Count(), 2);
  set.Clear();
  EXPECT_EQ(set.Count(), 0);
  set.Search(folder.Path() + "b.spi");
  EXPECT_EQ(set.Count(), 1);
}

}  // namespace
}  // namespace spi
