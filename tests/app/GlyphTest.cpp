// The buttons' glyphs as the main window takes them: their format, the
// transparency TBitBtn reads from the bottom-left pixel, and what makes each
// picture read as a door with an arrow or as a floppy disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <queue>
#include <vector>

#include "app/Glyphs.h"
#include "vcl/rtl/Classes.h"

namespace {

using namespace vcl;
using velmora::kGlyphSize;

constexpr TColor kOlive = 0x008080, kTeal = 0x808000, kYellow = 0x00FFFF, kFuchsia = 0xFF00FF,
                 kAqua = 0xFFFF00;
// The 16 standard colours in the order of the Windows 16-colour palette.
constexpr std::array<TColor, 16> kStandardColours{
    clBlack, clMaroon, clGreen, kOlive,  clNavy, clPurple, kTeal, clSilver,
    clGray,  clRed,    clLime,  kYellow, clBlue, kFuchsia, kAqua, clWhite};

// Where each colour of a glyph lies: pixel count and bounding box.
struct ColourSpread {
  int Count = 0;
  int Left = kGlyphSize, Top = kGlyphSize, Right = -1, Bottom = -1;
};

std::map<TColor, ColourSpread> SpreadOf(const TBitmap& glyph) {
  std::map<TColor, ColourSpread> spread;
  for (int y = 0; y < glyph.Image().Height; ++y) {
    for (int x = 0; x < glyph.Image().Width; ++x) {
      ColourSpread& s = spread[glyph.Pixel(x, y)];
      ++s.Count;
      s.Left = std::min(s.Left, x);
      s.Top = std::min(s.Top, y);
      s.Right = std::max(s.Right, x);
      s.Bottom = std::max(s.Bottom, y);
    }
  }
  return spread;
}

struct GlyphCase {
  const char* name;
  void (*draw)(TBitmap&);
};

void PrintTo(const GlyphCase& glyph, std::ostream* os) { *os << glyph.name; }

const GlyphCase kGlyphs[] = {
    {"Quit", velmora::DrawQuitGlyph},
    {"Save", velmora::DrawSaveGlyph},
};

class ButtonGlyph : public testing::TestWithParam<GlyphCase> {};

INSTANTIATE_TEST_SUITE_P(Glyphs, ButtonGlyph, testing::ValuesIn(kGlyphs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ButtonGlyph, IsA20By20SixteenColourBitmapInTheStandardColours) {
  TBitmap glyph;
  GetParam().draw(glyph);
  EXPECT_EQ(glyph.Image().Width, 20);
  EXPECT_EQ(glyph.Image().Height, 20);
  EXPECT_EQ(glyph.PixelFormat(), pf4bit);
  ASSERT_EQ(glyph.ColorTable().size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    const RGBQUAD& entry = glyph.ColorTable()[i];
    EXPECT_EQ(entry.rgbRed | entry.rgbGreen << 8 | entry.rgbBlue << 16, kStandardColours[i])
        << "colour table entry " << i;
  }
}

// TBitBtn draws every pixel of the bottom-left pixel's colour as the button
// face. That colour must be olive, as the library's own glyph, and only the
// background around the figure: each of its pixels is reached from the
// border through pixels of the same colour, so no part of the picture is
// punched out.
TEST_P(ButtonGlyph, OnlyTheBackgroundAroundTheFigureIsTransparent) {
  TBitmap glyph;
  GetParam().draw(glyph);
  const TColor clear = glyph.Pixel(0, kGlyphSize - 1);
  EXPECT_EQ(clear, kOlive);
  std::vector<bool> reached(kGlyphSize * kGlyphSize, false);
  std::queue<std::pair<int, int>> open;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kGlyphSize || y >= kGlyphSize) return;
    if (reached[y * kGlyphSize + x] || glyph.Pixel(x, y) != clear) return;
    reached[y * kGlyphSize + x] = true;
    open.push({x, y});
  };
  for (int i = 0; i < kGlyphSize; ++i) {
    visit(i, 0);
    visit(i, kGlyphSize - 1);
    visit(0, i);
    visit(kGlyphSize - 1, i);
  }
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop();
    visit(x + 1, y);
    visit(x - 1, y);
    visit(x, y + 1);
    visit(x, y - 1);
  }
  int figure = 0;
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      if (glyph.Pixel(x, y) != clear) {
        ++figure;
      } else {
        EXPECT_TRUE(reached[y * kGlyphSize + x])
            << "enclosed transparent pixel at " << x << ", " << y;
      }
    }
  }
  // A figure that fills the glyph well enough to read at button size.
  EXPECT_GE(figure, kGlyphSize * kGlyphSize / 2);
}

TEST_P(ButtonGlyph, FileHoldsTheDrawingAndReadsBackTheSame) {
  TBitmap drawn;
  GetParam().draw(drawn);
  const std::vector<std::uint8_t> file = velmora::GlyphFile(GetParam().draw);
  TMemoryStream stream;
  stream.Write(file.data(), static_cast<std::int64_t>(file.size()));
  stream.SetPosition(0);
  TBitmap read;
  read.LoadFromStream(stream);
  EXPECT_EQ(read.BitCount(), 4);
  ASSERT_EQ(read.Image().Width, kGlyphSize);
  ASSERT_EQ(read.Image().Height, kGlyphSize);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x)
      EXPECT_EQ(read.Pixel(x, y), drawn.Pixel(x, y)) << x << ", " << y;
  }
}

// Drawing replaces whatever the bitmap held, size, format and pixels.
TEST_P(ButtonGlyph, DrawingIntoAUsedBitmapGivesTheSameGlyph) {
  TBitmap fresh;
  GetParam().draw(fresh);
  TBitmap used;
  used.SetPixelFormat(pf24bit);
  used.SetSize(33, 7);
  for (int x = 0; x < 33; ++x) used.SetPixel(x, 3, 0x123456);
  GetParam().draw(used);
  EXPECT_EQ(used.PixelFormat(), pf4bit);
  ASSERT_EQ(used.Image().Width, kGlyphSize);
  ASSERT_EQ(used.Image().Height, kGlyphSize);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x)
      EXPECT_EQ(used.Pixel(x, y), fresh.Pixel(x, y)) << x << ", " << y;
  }
}

// The door is grey and the arrow red; the arrow leaves the doorway: it
// reaches further right than the door and its frame.
TEST(QuitGlyph, GreyDoorWithARedArrowLeavingIt) {
  TBitmap glyph;
  velmora::DrawQuitGlyph(glyph);
  auto spread = SpreadOf(glyph);
  const ColourSpread red = spread[clRed], grey = spread[clGray], silver = spread[clSilver];
  ASSERT_GT(red.Count, 0);
  ASSERT_GT(grey.Count + silver.Count, 0);
  EXPECT_GT(red.Right, std::max(grey.Right, silver.Right));
  // The door stands about the height of the glyph.
  EXPECT_GE(grey.Bottom - grey.Top + 1, kGlyphSize * 3 / 4);
  EXPECT_EQ(spread.count(clBlue) + spread.count(clNavy), 0u);
}

// Mostly blue; a silver shutter in the top part, the white label in the
// bottom half.
TEST(SaveGlyph, BlueFloppyDiskWithShutterAboveTheLabel) {
  TBitmap glyph;
  velmora::DrawSaveGlyph(glyph);
  auto spread = SpreadOf(glyph);
  const ColourSpread blue = spread[clBlue], navy = spread[clNavy], white = spread[clWhite],
                     silver = spread[clSilver];
  int figure = 0;
  for (const auto& [colour, s] : spread) {
    if (colour != kOlive) figure += s.Count;
  }
  EXPECT_GT(blue.Count + navy.Count, figure / 2);
  ASSERT_GT(silver.Count, 0);
  ASSERT_GT(white.Count, 0);
  EXPECT_LT(silver.Top, kGlyphSize / 4);
  EXPECT_GE(white.Top, kGlyphSize / 2);
  EXPECT_EQ(spread.count(clRed), 0u);
}

}  // namespace
