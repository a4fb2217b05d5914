// velmora-cli --plugins as a user runs it (under Wine for the Windows build): rows in the test
// plug-ins' format combine with each other and with Windows bitmaps once the plug-in folder is
// given, and are an unknown format without it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"
#include "tests/support/Platform.h"
#include "tests/support/TempFolder.h"

namespace test_support {

using namespace spi;
namespace {

namespace fx = test_support;

// A greyscale image of the test format: 8 bits with the grey table, index = grey level.
std::vector<std::uint8_t> GreyVti(const fx::GreyImage& grey) {
  VtiImage image = PatternImage(8, grey.Width, grey.Height);
  for (int y = 0; y < grey.Height; ++y)
    for (int x = 0; x < grey.Width; ++x)
      image.Rows[static_cast<std::size_t>(y) * image.Stride() + x] = grey.At(x, y);
  const std::string file = image.File();
  return std::vector<std::uint8_t>(file.begin(), file.end());
}

class CliPluginsTest : public ::testing::Test {
 protected:
  CliPluginsTest() {
    std::filesystem::create_directory(pluginFolder());
    std::filesystem::copy_file(fx::PathOf(PluginPath("decode_vti")),
                               pluginFolder() / "decode_vti.spi");
  }
  std::filesystem::path pluginFolder() const { return folder_.Native() / "plugins"; }
  fx::ChildResult Run(const std::vector<std::string>& arguments) {
    return fx::RunChild(VELMORA_CLI_EXECUTABLE, arguments, fx::Utf8Of(scratch_.Path()));
  }

  fx::TempFolder folder_;
  fx::TempFolder scratch_;
};

TEST_F(CliPluginsTest, CombinesImagesThatOnlyAPluginDecodes) {
  const fx::GreyImage a = fx::GreyImage::Drawn(5, 2, [](int x, int y) { return 40 * x + y; });
  const fx::GreyImage b = fx::GreyImage::Drawn(5, 2, [](int x, int y) { return 10 + x + 3 * y; });
  const fx::GreyImage c = fx::GreyImage::Uniform(5, 2, 4);
  const std::string fileA = folder_.Write("a.vti", GreyVti(a));
  const std::string fileB = folder_.Write("b.vti", GreyVti(b));
  const std::string fileC = folder_.Bmp("c.bmp", c);
  const std::string output = folder_.File("out.bmp");

  const fx::ChildResult result = Run({"-q", "--plugins", fx::Utf8Of(pluginFolder()), "-o", output,
                                      "1", fileA, "1", fileB, "-1", fileC, "-c", "2"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  const fx::BmpFile combined = fx::DecodeResultBmp(fx::ReadBytes(fx::PathOf(output)));
  ASSERT_EQ(combined.Width, 5);
  ASSERT_EQ(combined.Height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) {
      const int expected = std::min(255, a.At(x, y) + b.At(x, y) - c.At(x, y) + 2);
      EXPECT_EQ(combined.At(x, y), static_cast<std::uint32_t>(expected) * 0x010101u)
          << x << ", " << y;
    }
}

TEST_F(CliPluginsTest, WithoutThePluginFolderTheFormatIsUnknown) {
  const std::string fileA = folder_.Write("a.vti", GreyVti(fx::GreyImage::Uniform(2, 2, 9)));
  const fx::ChildResult result = Run({"-q", "-o", folder_.File("out.bmp"), "1", fileA});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Err.find(".vti"), std::string::npos) << result.Err;
}

}  // namespace
}  // namespace test_support
