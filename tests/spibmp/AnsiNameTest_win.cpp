// File names handed to plug-ins on Windows: ANSI in the system code page; a path that the code
// page cannot express goes by its short (8.3) name where the volume keeps one, else as data in
// memory.
#include <gtest/gtest.h>

#include "spi/AnsiPath.h"
#include "spi/SPIBmp.h"
#include "tests/spibmp/DecodeTestSupport.h"
#include "vcl/TextConv.h"

namespace spi::test {

// Thai KO KAI: in neither code page 1252 nor 932.
String ForeignName(const std::string& rest) { return "\xE0\xB8\x81" + rest; }

namespace {

class AnsiNameTest : public DecodeTest {
 protected:
  void SetUp() override { plugins_.Add("decode_vti"); }
};

TEST_F(AnsiNameTest, AnAnsiNameGoesToThePluginAsItIs) {
  const String path = AddFile("image.vti", PatternImage(8, 3, 2).File());
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  EXPECT_EQ(record.lastFlag, SusieInputFile);
  EXPECT_EQ(std::string(record.lastName), *vcl::Utf8ToAnsi(path));
}

TEST_F(AnsiNameTest, ANameOutsideTheCodePageGoesByItsShortNameOrAsData) {
  const String name = ForeignName("-image.vti");
  if (vcl::Utf8ToAnsi(name))
    GTEST_SKIP() << "code page " << GetACP() << " holds the letter; nothing to show";
  const std::string file = PatternImage(8, 3, 2).File();
  const String path = AddFile(name, std::string(128, 'm') + file);
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  EXPECT_EQ(graphic.Width(), 3);
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  const std::optional<String> shortPath = ShortPathName(path);
  if (shortPath && vcl::Utf8ToAnsi(*shortPath)) {
    // The plug-in opened the file itself, by the short name.
    EXPECT_EQ(record.lastFlag, SusieInputFile);
    EXPECT_EQ(std::string(record.lastName), *vcl::Utf8ToAnsi(*shortPath));
    EXPECT_EQ(record.lastLen, 128);
  } else {
    EXPECT_EQ(record.lastFlag, SusieInputMemory);
    EXPECT_EQ(record.lastLen, static_cast<std::int32_t>(file.size()));
  }
  RecordProperty("short name", shortPath ? *shortPath : "none");
}

}  // namespace
}  // namespace spi::test
