// Files whose names the ANSI code page cannot express, the same on every platform: a plug-in gets
// such a file by its short name where the file system keeps an ANSI one, else as data in memory,
// which is read only for a plug-in that accepted the header.
#include <gtest/gtest.h>

#include "spi/SPIBmp.h"
#include "tests/spibmp/DecodeTestSupport.h"
#include "vcl/TextConv.h"

namespace spi::test {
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

}  // namespace
}  // namespace spi::test
