// File names and the ANSI code page, the same on every platform: a plug-in gets a file whose name
// the code page cannot express by its short name where the file system keeps an ANSI one, else
// as data in memory, which is read only for a plug-in that accepted the header; the wide entry
// points serve only such names.
#include <gtest/gtest.h>

#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"
#include "vcl/rtl/TextConv.h"

namespace test_support {

using namespace spi;
namespace {

class ForeignNameTest : public DecodeTest {
 protected:
  // The path in the temporary folder of ForeignName(rest); the test is skipped where the code
  // page holds the name after all.
  String ForeignPath(const std::string& rest) {
    const String path = folder_.Path() + ForeignName(rest);
    if (vcl::Utf8ToAnsi(path)) skipped_ = true;
    return path;
  }
  bool skipped_ = false;
};

TEST_F(ForeignNameTest, AnUnreadableFileIsOfferedAsZerosAndFailsOnlyThePluginsThatAccept) {
  plugins_.Add("decode_vti");
  plugins_.Add("decode_accepts_all");  // claims .vti as well: asked first
  // A missing file has no short name either.
  const String path = ForeignPath("-missing.vti");
  if (skipped_) GTEST_SKIP() << "the code page holds " << path;
  TSPIGraphic graphic;
  EXPECT_THROW(graphic.LoadFromFile(path), vcl::EInvalidGraphic);
  const DecodeTestRecord acceptsAll = plugins_.Record("decode_accepts_all");
  EXPECT_EQ(acceptsAll.supportedCalls, 2);  // at both offsets, with nothing to read
  EXPECT_EQ(acceptsAll.infoCalls, 0);
  EXPECT_EQ(acceptsAll.pictureCalls, 0);
  const DecodeTestRecord vti = plugins_.Record("decode_vti");
  EXPECT_EQ(vti.supportedCalls, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(vti.supportedHead), 8), std::string(8, '\0'));
}

// A name that the code page holds goes through the ANSI calls to every plug-in, whether it has
// the wide entry points or not (a plug-in whose wide set faults shows it).
TEST_F(ForeignNameTest, AnAnsiNameGoesThroughTheAnsiCallsWhereWideOnesExistToo) {
  const VtiImage image = PatternImage(8, 5, 3);
  const String path = AddFile("image.vti", image.File());
  for (const char* plugin : {"decode_wide", "decode_wide_fault"}) {
    SCOPED_TRACE(plugin);
    plugins_.Clear();
    plugins_.Add(plugin);
    TSPIGraphic graphic;
    graphic.LoadFromFile(path);
    EXPECT_EQ(graphic.Width(), image.Width);
    const DecodeTestRecord record = plugins_.Record(plugin);
    EXPECT_EQ(record.wideCalls, 0);
    EXPECT_EQ(record.lastFlag, kSusieInputFile);
    EXPECT_EQ(std::string(record.lastName), *vcl::Utf8ToAnsi(path));
  }
}

}  // namespace
}  // namespace test_support
