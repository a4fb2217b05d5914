// What TBitmap asks of GDI, read from the recorder of the Linux stand-ins:
// drawing through StretchDIBits with the canvas's copy mode and the palette
// selected, and the palette handles it owns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

using namespace test_support;

// A made-up non-null handle; the tests just compare it with the recorded arguments.
HDC FakeDc() { return reinterpret_cast<HDC>(std::uintptr_t{0x5150}); }
std::int64_t Address(const void* p) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p));
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& call : VelmoraGdiCalls()) names.push_back(call.name);
  return names;
}

// Finds the one recorded call of that name. A duplicate is reported but the test goes on with the
// later call; a missing one throws, as there is nothing to refer to. The reference points into the
// recorder's list, so use it before clearing that.
const VelmoraGdiCall& Only(const std::string& name) {
  const VelmoraGdiCall* found = nullptr;
  for (const auto& call : VelmoraGdiCalls())
    if (call.name == name) {
      EXPECT_EQ(found, nullptr) << "more than one " << name;
      found = &call;
    }
  if (found == nullptr) throw std::runtime_error("no " + name);
  return *found;
}

TEST(BitmapDraw, StretchesTopDownRowsWithTheCopyModeAndThePaletteSelected) {
  auto bitmap =
      LoadBitmap(Build(Uncompressed(8, {{0, 1, 2}, {2, 1, 0}}, {0x0000FF, 0x00FF00, 0xFF0000})));
  vcl::TCanvas canvas(FakeDc());
  canvas.SetCopyMode(SRCINVERT);
  // Drops what loading and setting up recorded, so that the indexes below count from the first
  // call of StretchDraw.
  VelmoraGdiCalls().clear();
  canvas.StretchDraw(vcl::TRect{10, 20, 16, 24}, *bitmap);

  const std::vector<std::string> expected = {
      "CreatePalette", "SelectPalette",     "RealizePalette", "SetStretchBltMode",
      "StretchDIBits", "SetStretchBltMode", "SelectPalette"};
  // Asserted, because the fixed indexes below hold just for this sequence. Stretch mode and
  // palette are put back in the reverse order of setting them.
  ASSERT_EQ(Names(), expected);
  const auto& calls = VelmoraGdiCalls();
  const std::int64_t palette = Address(bitmap->GetPalette());
  EXPECT_EQ(calls[1].args, (std::vector<std::int64_t>{Address(FakeDc()), palette, TRUE}));
  EXPECT_EQ(calls[3].args[1], COLORONCOLOR);
  EXPECT_EQ(calls[5].args[1], calls[3].result);  // the previous mode back
  EXPECT_EQ(calls[6].args[1], calls[1].result);  // the previous palette back
  EXPECT_EQ(calls[6].args[2], TRUE);

  const VelmoraGdiCall& stretch = calls[4];
  // Device context, then x, y, width and height of the target and of the source. The rectangle
  // from 10,20 to 16,24 gives 16 - 10 = 6 by 24 - 20 = 4, filled from the whole 3 x 2 image.
  EXPECT_EQ(std::vector<std::int64_t>(stretch.args.begin(), stretch.args.begin() + 9),
            (std::vector<std::int64_t>{Address(FakeDc()), 10, 20, 6, 4, 0, 0, 3, 2}));
  // DIB_RGB_COLORS says that the table behind the header holds colours, not indexes into the
  // selected palette.
  EXPECT_EQ(stretch.args[11], DIB_RGB_COLORS);
  EXPECT_EQ(stretch.args[12], SRCINVERT);
  BITMAPINFOHEADER header;
  ASSERT_GE(stretch.block.size(), sizeof header + 3 * sizeof(RGBQUAD));
  std::memcpy(&header, stretch.block.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 3);
  // A negative height marks rows stored top-down, so the image's bytes can go to GDI in their own
  // order, as the last check shows.
  EXPECT_EQ(header.biHeight, -2);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biClrUsed, 3u);
  const vcl::TPixelBytes& bits = bitmap->Image().Bits;
  EXPECT_EQ(stretch.bits, std::vector<std::uint8_t>(bits.begin(), bits.end()));
}

TEST(BitmapDraw, TrueColourNeedsNoPaletteAndNothingDrawsWithoutADeviceContext) {
  auto bitmap = LoadBitmap(Build(Uncompressed(24, {{0x010203}})));
  vcl::TCanvas canvas(FakeDc());
  VelmoraGdiCalls().clear();
  bitmap->Draw(canvas, vcl::TRect{0, 0, 1, 1});
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"SetStretchBltMode", "StretchDIBits", "SetStretchBltMode"}));
  EXPECT_EQ(Only("StretchDIBits").args[12], SRCCOPY);

  VelmoraGdiCalls().clear();
  vcl::TCanvas noDc;
  bitmap->Draw(noDc, vcl::TRect{0, 0, 1, 1});
  auto other = LoadBitmap(Build(Uncompressed(24, {{0x010203}})));
  // A bitmap's own canvas has no device context either, so this draw must record no GDI call.
  other->Canvas().Draw(0, 0, *bitmap);
  EXPECT_TRUE(VelmoraGdiCalls().empty());
}

TEST(BitmapDraw, SixteenBitsOtherThan555CarryTheirMasks) {
  BmpLayout layout = Uncompressed(16, {{0xF800}});
  // Compression 3 is BI_BITFIELDS. BI_RGB at 16 bits means 5-5-5, so a 5-6-5 image would show
  // wrong colours unless three DWORD masks follow the header.
  layout.compression = 3;
  layout.masks = {0xF800, 0x07E0, 0x001F};
  auto bitmap = LoadBitmap(Build(layout));
  vcl::TCanvas canvas(FakeDc());
  VelmoraGdiCalls().clear();
  bitmap->Draw(canvas, vcl::TRect{0, 0, 1, 1});
  const auto& block = Only("StretchDIBits").block;
  BITMAPINFOHEADER header;
  ASSERT_GE(block.size(), sizeof header + 12);
  std::memcpy(&header, block.data(), sizeof header);
  EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_BITFIELDS));
  DWORD masks[3];
  std::memcpy(masks, block.data() + sizeof header, sizeof masks);
  EXPECT_EQ(masks[0], 0xF800u);
  EXPECT_EQ(masks[1], 0x07E0u);
  EXPECT_EQ(masks[2], 0x001Fu);
}

TEST(BitmapPalette, OwnedPaletteIsDeletedWhenReplacedOrWithTheBitmap) {
  // Counts are relative, since objects made before this test may still be alive.
  const std::size_t before = VelmoraGdiLiveObjects();
  {
    auto bitmap = LoadBitmap(Build(Uncompressed(8, {{0, 1}}, {0x0, 0xFFFFFF})));
    // Called for its effect: the palette handle is created on request.
    bitmap->GetPalette();
    EXPECT_EQ(VelmoraGdiLiveObjects(), before + 1);
    bitmap->SetColorTable({RGBQUAD{1, 2, 3, 0}});  // the old palette no longer matches
    EXPECT_EQ(VelmoraGdiLiveObjects(), before);
    bitmap->GetPalette();
    EXPECT_EQ(VelmoraGdiLiveObjects(), before + 1);

    LOGPALETTE one{0x300, 1, {{9, 9, 9, 0}}};
    vcl::TBitmap other;  // 24 bits: takes the palette, has no table to change
    other.SetPalette(CreatePalette(&one));
    EXPECT_EQ(VelmoraGdiLiveObjects(), before + 2);
    // The bitmap took ownership of the handle, so replacing it with null deletes it.
    other.SetPalette(nullptr);
    EXPECT_EQ(VelmoraGdiLiveObjects(), before + 1);

    bitmap->LoadFromStream(*StreamOf(Build(Uncompressed(8, {{0}}, {0x0}))));
    EXPECT_EQ(VelmoraGdiLiveObjects(), before);
    // Leaves a live palette for the destructor at the end of the scope to delete.
    bitmap->GetPalette();
  }
  EXPECT_EQ(VelmoraGdiLiveObjects(), before);
}

}  // namespace
