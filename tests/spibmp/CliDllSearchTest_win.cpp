// velmora-cli takes the current folder out of its DLL search at start-up: a plug-in that loads a
// helper DLL by its bare name, as some do, does not get one planted in the current folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/ChildProcess.h"
#include "tests/combine/BmpFixtures.h"
#include "tests/spi/SpiTestSupport.h"

namespace spi::test {
namespace {

namespace fx = velmora::fixtures;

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
                   {"-q", "--plugins", plugins.Path(), "-o", folder.Name("out.bmp"), "1", image},
                   fx::Utf8(folder.Path()));
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(log.Count("d dep missing"), 1);
  EXPECT_EQ(log.Count("d dep loaded"), 0);
}

}  // namespace
}  // namespace spi::test
