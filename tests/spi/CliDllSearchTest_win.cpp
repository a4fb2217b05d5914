// velmora-cli takes the current folder out of its DLL search at start-up: a plug-in that loads a
// helper DLL by its bare name, as some do, does not get one planted in the current folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "spi/SPIs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace test_support {

using namespace spi;
namespace {

namespace fx = test_support;

TEST(CliDllSearch, APluginGetsNoDllPlantedInTheCurrentFolder) {
  const EventLog log;
  fx::TempFolder folder;
  TempFolder plugins;
  TempFolder planted;
  plugins.AddPlugin("spis_loads_dep");
  std::filesystem::copy_file(
      String(VELMORA_TEST_PLUGIN_DIR) + VELMORA_TEST_DIR_SEPARATOR + "velmora_test_dep.dll",
      planted.Path() + "velmora_test_dep.dll");
  const std::string image = folder.Bmp("a.bmp", fx::GreyImage::Uniform(2, 2, 9));
  const CurrentFolder current(planted.Path());
  const fx::ChildResult result =
      fx::RunChild(VELMORA_CLI_EXECUTABLE,
                   {"-q", "--plugins", plugins.Path(), "-o", folder.File("out.bmp"), "1", image},
                   fx::Utf8Of(folder.Path()));
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(log.Count("d dep missing"), 1);
  EXPECT_EQ(log.Count("d dep loaded"), 0);
}

}  // namespace
}  // namespace test_support
