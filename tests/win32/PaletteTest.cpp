// Palettes and device-context state as a plug-in graphic uses them, with real GDI under Wine and
// the stand-in's palette objects on Linux.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/Platform.h"
#include "tests/support/Registry.h"
#include "win32/Win32.h"

namespace {

// A LOGPALETTE with `count` entries, entry i = (i, 2i, 3i).
std::vector<BYTE> PaletteBlock(WORD count) {
  // LOGPALETTE already declares one entry, so the size is counted from the start of the entry
  // array. Sixteen entries need 4 + 16 * 4 = 68 bytes.
  std::vector<BYTE> block(offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = count;
  for (WORD i = 0; i < count; ++i) {
    // The casts keep the low byte, so blue would wrap from entry 86 on (258 becomes 2). The tests
    // use at most 16 entries and stay below that.
    palette->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(2 * i), BYTE(3 * i), 0};
  }
  return block;
}

HPALETTE MakePalette(WORD count) {
  // The block has to live until CreatePalette returns. The caller owns the palette and must delete
  // it.
  auto block = PaletteBlock(count);
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

TEST(Palette, GivesBackItsEntries) {
  HPALETTE palette = MakePalette(16);
  ASSERT_NE(palette, nullptr);
  // Asking for zero entries with no buffer returns how many the palette has.
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 16u);

  struct Case {
    UINT start, count, expected;
  };
  // The expected count is what remains after the start: from 1, a request for 100 gets 16 - 1 =
  // 15, and from 16 nothing is left.
  for (const Case c : {Case{0, 16, 16}, Case{1, 100, 15}, Case{5, 2, 2}, Case{16, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.count);
    // Twenty entries leave room for the untouched one checked after a full read of 16.
    PALETTEENTRY entries[20];
    std::memset(entries, 0xEE, sizeof entries);
    ASSERT_EQ(GetPaletteEntries(palette, c.start, c.count, entries), c.expected);
    for (UINT i = 0; i < c.expected; ++i) {
      EXPECT_EQ(entries[i].peRed, c.start + i);
      EXPECT_EQ(entries[i].peGreen, 2 * (c.start + i));
      EXPECT_EQ(entries[i].peBlue, 3 * (c.start + i));
    }
    EXPECT_EQ(entries[c.expected].peRed, 0xEE) << "nothing past what was handed out";
  }
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_FALSE(DeleteObject(palette)) << "deleted twice";
}

TEST(Palette, SelectingReturnsThePreviousPaletteForRestoring) {
  test_support::DeviceContext dc;
  HPALETTE palette = MakePalette(4);
  ASSERT_NE(palette, nullptr);

  HPALETTE original = SelectPalette(dc.get(), palette, TRUE);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(GetPaletteEntries(original, 0, 0, nullptr), 20u) << "the stock default palette";
  RealizePalette(dc.get());
  // The original goes back first, so the palette is no longer selected when it is deleted.
  EXPECT_EQ(SelectPalette(dc.get(), original, TRUE), palette);
  EXPECT_TRUE(DeleteObject(palette));
}

TEST(Palette, StretchModeReturnsThePreviousMode) {
  test_support::DeviceContext dc;
  EXPECT_EQ(SetStretchBltMode(dc.get(), COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc.get(), HALFTONE), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(dc.get(), 9), 0) << "no such mode";
  // The refused mode must leave HALFTONE in force, which this return value shows.
  EXPECT_EQ(SetStretchBltMode(dc.get(), COLORONCOLOR), HALFTONE);
}

}  // namespace
