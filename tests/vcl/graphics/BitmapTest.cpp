// TBitmap in memory: pixel reading and writing per format, conversion
// between formats, copy-on-write sharing, resizing and palettes.
#include <gtest/gtest.h>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace test_support;
using vcl::TBitmap;
using vcl::TColor;

// Builds a bitmap file in memory and loads it, so the tests start from what the reader produces.
// Up to 8 bits the rows hold indexes into colors; colours have red in the low byte.
std::unique_ptr<TBitmap> Make(int bitCount, const Rows& rows,
                              std::vector<std::uint32_t> colors = {}) {
  return LoadBitmap(Build(Uncompressed(bitCount, rows, std::move(colors))));
}

std::unique_ptr<TBitmap> Make565(const Rows& rows) {
  BmpLayout layout = Uncompressed(16, rows);
  // Compression 3, BI_BITFIELDS, makes the reader take the channels from the masks: 5 bits red, 6
  // green, 5 blue. Without it 16 bits mean 5-5-5.
  layout.compression = 3;
  layout.masks = {0xF800, 0x07E0, 0x001F};
  return LoadBitmap(Build(layout));
}

TEST(BitmapPixels, WritesAreStoredExactlyAt24And32Bits) {
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    auto bitmap = Make(bits, {{0, 0, 0}});
    const std::vector<TColor> values = {0x000000, 0xFFFFFF, 0x0F0000, 0xF00000, 0x123456, 0x000001};
    for (TColor value : values) {
      bitmap->SetPixel(1, 0, value);
      EXPECT_EQ(bitmap->Pixel(1, 0), value);
      EXPECT_EQ(bitmap->Pixel(0, 0), 0);
      EXPECT_EQ(bitmap->Pixel(2, 0), 0);
    }
  }
}

TEST(BitmapPixels, PaletteWriteStoresTheNearestEntryFirstOnTies) {
  const std::vector<std::uint32_t> colors = {0x000000, 0x000002, 0x0000FF, 0xFFFFFF, 0x0000FF};
  struct Case {
    TColor written, read;
    int index;
  };
  // Nearness is the sum of squared channel differences. For 0x7F7F7F entry 1 gives 125^2 + 2 x
  // 127^2 = 47883, black 3 x 127^2 = 48387 and white 3 x 128^2 = 49152, so index 1 wins.
  const std::vector<Case> cases = {
      {0x000001, 0x000000, 0},                           // as near to 0 as to 2: the first
      {0x000002, 0x000002, 1}, {0x0000F0, 0x0000FF, 2},  // entries 2 and 4 are equal: the first
      {0x808080, 0xFFFFFF, 3},                           // 3 x 127^2 against 2 x 128^2 + 127^2
      {0x7F7F7F, 0x000002, 1},                           // red 2 is nearer than black
  };
  for (int bits : {4, 8}) {
    auto bitmap = Make(bits, {{3, 3}}, colors);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << bits << " bits, writing " << std::hex << c.written);
      bitmap->SetPixel(0, 0, c.written);
      EXPECT_EQ(bitmap->Pixel(0, 0), c.read);
      // At 4 bits the left pixel is the high half of the byte, so its index is shifted down; the
      // low half belongs to pixel 1.
      EXPECT_EQ(
          bitmap->Image().BitCount == 8 ? bitmap->ScanLine(0)[0] : bitmap->ScanLine(0)[0] >> 4,
          c.index);
      EXPECT_EQ(bitmap->Pixel(1, 0), 0xFFFFFF);  // the neighbour in the same byte
    }
  }
}

TEST(BitmapPixels, OneBitWritesTouchOnlyTheirPixel) {
  auto bitmap = Make(1, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {0x000000, 0xFFFFFF});
  // Pixel 7 is the lowest bit of the first byte and pixel 8 the highest of the second, so the pair
  // spans a byte boundary. 0xEEEEEE is stored as white, the nearer of the two entries.
  bitmap->SetPixel(7, 0, 0xFFFFFF);
  bitmap->SetPixel(8, 0, 0xEEEEEE);
  Pixels expected = {std::vector<TColor>(10, 0)};
  expected[0][7] = expected[0][8] = 0xFFFFFF;
  EXPECT_EQ(PixelsOf(*bitmap), expected);
}

TEST(BitmapPixels, SixteenBitChannelsWidenByBitReplicationAndNarrowByCutting) {
  struct Case {
    TColor written, read555, read565;
  };
  // Widening repeats a channel's top bits below it, so that full intensity comes back as 255 and
  // not 248. For 0x84 = 132, five bits hold 132 / 8 = 16, which reads as 128 + 4 = 132; six bits
  // hold 132 / 4 = 33, which reads as 132 + 2 = 134 = 0x86.
  const std::vector<Case> cases = {
      {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0x000007, 0x000000, 0x000000},  // red 7 has no top 5 bits
      {0x000008, 0x000008, 0x000008},                                  // red 00001 -> 00001000
      {0x000400, 0x000000, 0x000400},                                  // green 4: 6 bits keep it
      {0x0000F8, 0x0000FF, 0x0000FF},                                  // red 11111 -> 11111111
      {0x848484, 0x848484, 0x848684},  // 10000 -> 10000100, 100001 -> 10000110
  };
  auto rgb555 = Make(16, {{0}});
  auto rgb565 = Make565({{0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.written);
    rgb555->SetPixel(0, 0, c.written);
    rgb565->SetPixel(0, 0, c.written);
    EXPECT_EQ(rgb555->Pixel(0, 0), c.read555);
    EXPECT_EQ(rgb565->Pixel(0, 0), c.read565);
  }
}

TEST(BitmapPixels, OutsideTheImageReadsInvalidAndWritesNothing) {
  auto bitmap = Make(24, {{0x111111, 0x222222}});
  // One step past each of the four edges of the 2 x 1 image. Pixel access gives a marker value or
  // does nothing, whereas ScanLine throws, as it would otherwise hand out a pointer outside the
  // image.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) {
    EXPECT_EQ(bitmap->Pixel(x, y), vcl::clInvalidPixel);
    bitmap->SetPixel(x, y, 0xFFFFFF);
  }
  EXPECT_EQ(PixelsOf(*bitmap), (Pixels{{0x111111, 0x222222}}));
  EXPECT_THROW(bitmap->ScanLine(1), vcl::EInvalidGraphic);
  EXPECT_THROW(bitmap->ScanLine(-1), vcl::EInvalidGraphic);
}

TEST(BitmapPixels, SystemColoursAreResolvedAndTheCanvasForwards) {
  auto bitmap = Make(24, {{0, 0}});
  bitmap->Canvas().SetPixel(0, 0, vcl::clBtnFace);
  EXPECT_EQ(bitmap->Pixel(0, 0), vcl::ColorToRGB(vcl::clBtnFace));
  bitmap->SetPixel(1, 0, 0x0A0B0C);
  EXPECT_EQ(bitmap->Canvas().Pixel(1, 0), 0x0A0B0C);
  EXPECT_EQ(bitmap->Canvas().Handle(), nullptr);
}

TEST(BitmapFormat, ConversionKeepsEveryColourTheTargetCanHold) {
  const std::vector<std::uint32_t> three = {0x0000FF, 0x00FF00, 0x123456};
  struct Case {
    std::string name;
    std::unique_ptr<TBitmap> source;
    vcl::TPixelFormat target;
    std::size_t tableSize;  // 0: no table
  };
  // Filled by push_back because the cases own their bitmaps through unique_ptr and cannot be
  // copied out of an initializer list.
  std::vector<Case> cases;
  cases.push_back(
      {"8-bit grey to 24", Make(8, {{0, 50, 255}, {1, 2, 3}}, GreyTable(8)), vcl::pf24bit, 0});
  cases.push_back({"8-bit grey to 32", Make(8, {{0, 50, 255}}, GreyTable(8)), vcl::pf32bit, 0});
  cases.push_back(
      {"4 bits to 8 keeps the table", Make(4, {{0, 5, 15}}, GreyTable(4)), vcl::pf8bit, 16});
  cases.push_back({"1 bit to 4", Make(1, {{0, 1, 1}}, {0x102030, 0x405060}), vcl::pf4bit, 2});
  cases.push_back(
      {"8 bits, 256 entries, 3 used, to 4", Make(8, {{0, 9, 200}}, GreyTable(8)), vcl::pf4bit, 3});
  cases.push_back({"24 bits, 3 colours, to 8",
                   Make(24, {{three[0], three[1]}, {three[2], three[0]}}), vcl::pf8bit, 3});
  cases.push_back({"24 bits, 2 colours, to 1", Make(24, {{0x123456, 0x654321}}), vcl::pf1bit, 2});
  cases.push_back({"565 to 24", Make565({{0xF800, 0x0020, 0x1234}}), vcl::pf24bit, 0});
  cases.push_back({"555 to 565", Make(16, {{0x7C00, 0x0421, 0x7FFF}}), vcl::pf16bit, 0});
  cases.push_back({"32 to 24", Make(32, {{0x00ABCDEF, 0x00010203}}), vcl::pf24bit, 0});
  cases.push_back({"24 to device (24)", Make(24, {{0x00ABCDEF}}), vcl::pfDevice, 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pixels before = PixelsOf(*c.source);
    c.source->SetPixelFormat(c.target);
    EXPECT_EQ(PixelsOf(*c.source), before);
    EXPECT_EQ(c.source->PixelFormat(), c.target == vcl::pfDevice ? vcl::pf24bit : c.target);
    // A table that fits the target is kept whole, as 16 entries in 8 bits. A larger one shrinks to
    // the colours in use, as 256 entries to 3, and a true-colour source gets one entry per
    // distinct colour: four pixels with one repeated give 3.
    EXPECT_EQ(c.source->ColorTable().size(), c.tableSize);
  }
}

TEST(BitmapFormat, ConversionToFewerColoursTakesTheNearest) {
  // Five colours do not fit in 1 bit: black and white, nearest.
  auto bitmap = Make(24, {{0x000000, 0x202020, 0xF0F0F0, 0xFFFFFF, 0x0000FF}});
  bitmap->SetPixelFormat(vcl::pf1bit);
  // Pure red is 255^2 away from black and 2 x 255^2 from white, so it turns black.
  EXPECT_EQ(PixelsOf(*bitmap), (Pixels{{0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}}));
  // 24 to 15 bits cuts each channel to 5 bits.
  auto deep = Make(24, {{0x070707, 0x0F1F3F}});
  deep->SetPixelFormat(vcl::pf15bit);
  // In 0x0F1F3F blue 15 / 8 = 1 widens to 8, green 31 / 8 = 3 to 0x18, and red 63 / 8 = 7, binary
  // 00111, to 00111001 = 0x39.
  EXPECT_EQ(PixelsOf(*deep), (Pixels{{0x000000, 0x081839}}));
}

TEST(BitmapSharing, AssignSharesUntilOneIsWritten) {
  auto a = Make(8, {{1, 2}}, GreyTable(8));
  TBitmap b;
  b.Assign(a.get());
  // Equal addresses mean one shared image; the write below must separate them and leave a as it
  // was.
  EXPECT_EQ(&a->Image(), &b.Image());
  b.SetPixel(0, 0, 0xFFFFFF);
  EXPECT_NE(&a->Image(), &b.Image());
  EXPECT_EQ(a->Pixel(0, 0), 0x010101);
  EXPECT_EQ(b.Pixel(0, 0), 0xFFFFFF);

  TBitmap c;
  c.Assign(a.get());
  c.ScanLine(0)[1] = 9;  // a writable scan line unshares first
  EXPECT_EQ(a->Pixel(1, 0), 0x020202);
  EXPECT_EQ(c.Pixel(1, 0), 0x090909);

  TBitmap d;
  d.Assign(a.get());
  // Changing the format counts as a write too, so a must keep its 8 bits.
  d.SetPixelFormat(vcl::pf24bit);
  EXPECT_EQ(a->PixelFormat(), vcl::pf8bit);
}

TEST(BitmapSharing, AssignNothingEmptiesAndOtherKindsRaise) {
  auto a = Make(24, {{1, 2}});
  a->Assign(nullptr);
  EXPECT_TRUE(a->Empty());
  EXPECT_EQ(a->Width(), 0);
  vcl::TIcon icon;
  EXPECT_THROW(a->Assign(&icon), vcl::EConvertError);
}

TEST(BitmapSize, ResizingKeepsTheTopLeftAndClearsTheRest) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    auto bitmap =
        Make(bits, {{1, 0, 1}, {0, 1, 1}},
             bits <= 8 ? std::vector<std::uint32_t>{0, 0xFFFFFF} : std::vector<std::uint32_t>{});
    const Pixels before = PixelsOf(*bitmap);
    // At 1 bit, width 10 needs a second byte, and the new columns 3 to 7 share the first with old
    // pixels. Entry 0 of the table is black, so cleared pixels read 0 in the palette formats too.
    bitmap->SetSize(10, 3);
    ASSERT_EQ(bitmap->Width(), 10);
    ASSERT_EQ(bitmap->Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 10; ++x)
        EXPECT_EQ(bitmap->Pixel(x, y), y < 2 && x < 3 ? before[y][x] : 0) << x << "," << y;
    bitmap->SetWidth(2);
    bitmap->SetHeight(1);
    EXPECT_EQ(PixelsOf(*bitmap), (Pixels{{before[0][0], before[0][1]}}));
  }
  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.PixelFormat(), vcl::pf24bit);
  empty.SetSize(2, 0);
  EXPECT_TRUE(empty.Empty());
  // 2^20 x 2^20 is 2^40 pixels, which would wrap to 0 in 32-bit arithmetic, so the limit has to be
  // checked in a wider type or per side.
  EXPECT_THROW(empty.SetSize(1 << 20, 1 << 20), vcl::EInvalidGraphic);
}

TEST(BitmapPalette, BuiltLazilyFromTheColourTable) {
  const std::vector<std::uint32_t> colors = {0x0000FF, 0x00FF00, 0xFF0000};
  auto bitmap = Make(8, {{0, 1, 2}}, colors);
  const HPALETTE palette = bitmap->GetPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(bitmap->GetPalette(), palette);
  ASSERT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
  PALETTEENTRY entries[3];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 3, entries), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), colors[i]);
  EXPECT_EQ(Make(24, {{1}})->GetPalette(), nullptr);
}

TEST(BitmapPalette, SetPaletteTakesItAndReplacesTheColourTable) {
  auto bitmap = Make(4, {{0, 1, 2, 3}}, GreyTable(4));
  // Room for two WORD fields and two 4-byte entries: 2 + 2 x 2 = 6 words. LOGPALETTE itself
  // declares a single entry, hence the raw block.
  std::vector<WORD> block(2 + 2 * 2);
  auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.data());
  logPalette->palVersion = 0x300;
  logPalette->palNumEntries = 2;
  logPalette->palPalEntry[0] = {0x10, 0x20, 0x30, 0};
  (&logPalette->palPalEntry[0])[1] = {0xA0, 0xB0, 0xC0, 0};
  const HPALETTE palette = CreatePalette(logPalette);
  ASSERT_NE(palette, nullptr);
  // The bitmap owns the handle from here on, so the test does not delete it.
  bitmap->SetPalette(palette);
  EXPECT_EQ(bitmap->GetPalette(), palette);
  ASSERT_EQ(bitmap->ColorTable().size(), 2u);
  // Red goes to the low byte, so 10 20 30 reads 0x302010. Indexes 2 and 3 lie past the two-entry
  // table and read black.
  EXPECT_EQ(PixelsOf(*bitmap), (Pixels{{0x302010, 0xC0B0A0, 0, 0}}));
}

TEST(BitmapPalette, ColourTableMustFitTheFormat) {
  auto bitmap = Make(1, {{0, 1}}, {0, 0xFFFFFF});
  EXPECT_THROW(bitmap->SetColorTable({}), vcl::EInvalidGraphic);
  EXPECT_THROW(bitmap->SetColorTable(std::vector<RGBQUAD>(3)), vcl::EInvalidGraphic);
  // A table shorter than the format allows is accepted; index 1 then has no entry and reads black.
  // RGBQUAD starts with blue, the high byte of a colour, hence 0xFF0000.
  bitmap->SetColorTable({RGBQUAD{0xFF, 0, 0, 0}});
  EXPECT_EQ(PixelsOf(*bitmap), (Pixels{{0xFF0000, 0}}));
}

}  // namespace
