// File names handed to plug-ins on Linux, where the ANSI code page is UTF-8: a name that is not
// valid UTF-8 cannot be expressed, so the plug-ins get the file's content in memory.
#include <gtest/gtest.h>

#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"

namespace test_support {

using namespace spi;

String ForeignName(const std::string& rest) { return "bild-\xFF" + rest; }

namespace {

using AnsiNameTest = VtiDecodeTest;

TEST_F(AnsiNameTest, AUtf8NameGoesToThePluginAsItIs) {
  const String path = AddFile("画像.vti", PatternImage(8, 3, 2).File());
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  EXPECT_EQ(record.lastFlag, kSusieInputFile);
  EXPECT_EQ(std::string(record.lastName), path);
  EXPECT_EQ(std::string(record.supportedName), path);
}

TEST_F(AnsiNameTest, ANameOutsideTheCodePageGoesAsDataInMemory) {
  const std::string file = PatternImage(8, 3, 2).File();
  const String path = AddFile(ForeignName(".vti"), std::string(128, 'm') + file);
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  EXPECT_EQ(graphic.Width(), 3);
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  EXPECT_EQ(record.lastFlag, kSusieInputMemory);
  EXPECT_EQ(record.lastLen, static_cast<std::int32_t>(file.size()));  // past the MacBinary offset
  const std::string seen = record.supportedName;
  EXPECT_EQ(seen.substr(seen.size() - 10), "bild-_.vti");
}

// No wide form holds a name that is no UTF-8 either: a plug-in with the wide entry points gets
// the content in memory like any other.
TEST_F(AnsiNameTest, ANameThatNoWideFormHoldsGoesAsDataToWidePluginsToo) {
  plugins_.Add("decode_wide");  // claims .vti as well: asked first
  const String path = AddFile(ForeignName(".vti"), PatternImage(8, 3, 2).File());
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  EXPECT_EQ(graphic.Width(), 3);
  const DecodeTestRecord record = plugins_.Record("decode_wide");
  EXPECT_EQ(record.wideCalls, 0);
  EXPECT_EQ(record.lastFlag, kSusieInputMemory);
  EXPECT_EQ(plugins_.Record("decode_vti").supportedCalls, 0);
}

}  // namespace
}  // namespace test_support
