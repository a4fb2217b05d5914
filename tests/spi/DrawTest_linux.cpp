// Drawing a plug-in graphic, as the GDI stand-in records it: the palette selected in the
// background and realised, the stretch mode set, one StretchDIBits with the plug-in's blocks,
// and everything put back in reverse order.
#include <gtest/gtest.h>

#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace test_support {

using namespace spi;
namespace {

// The recorded arguments are 64-bit integers, so handles are converted to compare with them.
std::int64_t Arg(const void* pointer) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer));
}

std::vector<std::string> Names(const std::vector<VelmoraGdiCall>& calls) {
  std::vector<std::string> names;
  for (const VelmoraGdiCall& call : calls) names.push_back(call.name);
  return names;
}

class DrawTest : public VtiDecodeTest {
 protected:
  // Any value that is not null would do, since the tests only look for it among the recorded
  // arguments.
  const HDC dc_ = reinterpret_cast<HDC>(0x5150);
};

TEST_F(DrawTest, StretchesThePluginsBlocksWithItsPaletteInTheBackground) {
  const VtiImage image = PatternImage(8, 5, 3);
  TSPIGraphic graphic;
  graphic.LoadFromFile(AddFile("image.vti", image.File()));
  // Fetched before the log is cleared, so that calls made while building the palette are not taken
  // for part of the drawing.
  const HPALETTE palette = graphic.GetPalette();
  vcl::TCanvas canvas(dc_);
  canvas.SetCopyMode(SRCPAINT);
  VelmoraGdiCalls().clear();
  graphic.Draw(canvas, vcl::TRect{10, 20, 30, 26});

  const std::vector<VelmoraGdiCall> calls = VelmoraGdiCalls();
  ASSERT_EQ(Names(calls),
            (std::vector<std::string>{"SelectPalette", "RealizePalette", "SetStretchBltMode",
                                      "StretchDIBits", "SetStretchBltMode", "SelectPalette"}));
  // TRUE asks for the palette to be selected in the background.
  EXPECT_EQ(calls[0].args, (std::vector<std::int64_t>{Arg(dc_), Arg(palette), TRUE}));
  EXPECT_EQ(calls[1].args, (std::vector<std::int64_t>{Arg(dc_)}));
  EXPECT_EQ(calls[2].args, (std::vector<std::int64_t>{Arg(dc_), COLORONCOLOR}));
  const VelmoraGdiCall& stretch = calls[3];
  ASSERT_EQ(stretch.args.size(), 13u);
  // The target is given as position and size: 30 - 10 = 20 wide and 26 - 20 = 6 high. The source
  // is the whole image, 5 x 3 from (0, 0).
  EXPECT_EQ(std::vector<std::int64_t>(stretch.args.begin(), stretch.args.begin() + 9),
            (std::vector<std::int64_t>{Arg(dc_), 10, 20, 20, 6, 0, 0, 5, 3}));
  // Arguments 9 and 10 are the pointers to the pixels and the information block; their contents
  // are checked below through `bits` and `block`.
  EXPECT_EQ(stretch.args[11], DIB_RGB_COLORS);
  EXPECT_EQ(stretch.args[12], SRCPAINT);
  // The plug-in's information block (header and 256 colours) and its rows.
  ASSERT_GE(stretch.block.size(), 40u + 4 * 256);
  // The table starts behind the 40-byte header with 4 bytes a colour, so this is the blue byte of
  // colour 7.
  EXPECT_EQ(stretch.block[40 + 4 * 7], 7);
  // A row of 5 one-byte pixels is padded to 8 bytes.
  ASSERT_EQ(stretch.bits.size(), 8u * 3);
  EXPECT_EQ(stretch.bits[0], image.Value(0, 2));  // bottom row first
  // SetStretchBltMode and SelectPalette return what was set before, so passing the first calls'
  // results back restores the device context.
  EXPECT_EQ(calls[4].args, (std::vector<std::int64_t>{Arg(dc_), calls[2].result}));
  EXPECT_EQ(calls[5].args, (std::vector<std::int64_t>{Arg(dc_), calls[0].result, TRUE}));
}

TEST_F(DrawTest, ATrueColourImageSelectsNoPalette) {
  TSPIGraphic graphic;
  graphic.LoadFromFile(AddFile("image.vti", PatternImage(24, 4, 2).File()));
  vcl::TCanvas canvas(dc_);
  graphic.GetPalette();
  VelmoraGdiCalls().clear();
  graphic.Draw(canvas, vcl::TRect{0, 0, 8, 4});
  EXPECT_EQ(Names(VelmoraGdiCalls()),
            (std::vector<std::string>{"SetStretchBltMode", "StretchDIBits", "SetStretchBltMode"}));
}

// The header of a top-down image holds a negative height, here -2, but the source height passed on
// must be the count of rows. With 24 bits there are no palette calls, so StretchDIBits is the
// second of three.
TEST_F(DrawTest, ATopDownImageIsStretchedFromItsRowCount) {
  plugins_.Clear();
  plugins_.Add("decode_topdown");
  TSPIGraphic graphic;
  graphic.LoadFromFile(AddFile("image.vti", PatternImage(24, 4, 2).File()));
  vcl::TCanvas canvas(dc_);
  VelmoraGdiCalls().clear();
  graphic.Draw(canvas, vcl::TRect{0, 0, 4, 2});
  ASSERT_EQ(VelmoraGdiCalls().size(), 3u);
  EXPECT_EQ(VelmoraGdiCalls()[1].args[8], 2);  // source height
}

// Without an image Draw must return before its first GDI call, so not even the stretch mode
// changes.
TEST_F(DrawTest, AnEmptyGraphicDrawsNothing) {
  TSPIGraphic graphic;
  vcl::TCanvas canvas(dc_);
  VelmoraGdiCalls().clear();
  graphic.Draw(canvas, vcl::TRect{0, 0, 4, 2});
  EXPECT_TRUE(VelmoraGdiCalls().empty());
}

}  // namespace
}  // namespace test_support
