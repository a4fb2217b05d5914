/*
 * Builds a list of valid BMP files in memory, each paired with the pixels and pixel format a
 * reader must return. A block states its image as rows from the top, lets Uncompressed or Rle turn
 * it into a layout, and changes header fields where the variant needs it. Those changes must come
 * before the call to add, which encodes the layout at once through Build. Expected colours come
 * from the same rows through Shown or AsPixels, or are written out by hand where narrow channels
 * are widened or channels change places.
 */
#include "tests/vcl/graphics/BmpVariants.h"

namespace test_support {
namespace {

using vcl::TColor;

// Palette rows to the colours they show; an index beyond the table is black.
Pixels Shown(const Rows& rows, const std::vector<std::uint32_t>& colors) {
  Pixels out;
  for (const auto& row : rows) {
    // The row is added before its pixels, so an empty row still counts and the result has as many
    // rows as the input.
    out.emplace_back();
    for (std::uint32_t index : row)
      out.back().push_back(index < colors.size() ? static_cast<TColor>(colors[index]) : 0);
  }
  return out;
}

// 24-bit rows hold the colour values themselves.
Pixels AsPixels(const Rows& rows) {
  Pixels out;
  for (const auto& row : rows) out.emplace_back(row.begin(), row.end());
  return out;
}

// Red is in the low byte, so 0x0000FF is red. Entry 0 is black, which is what pixels skipped by
// the RLE codes show. The vector is filled at run time, so a global in another file must not call
// ValidVariants while it is being initialised itself.
const std::vector<std::uint32_t> kEight = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                                           0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};

}  // namespace

std::vector<BmpVariant> ValidVariants() {
  std::vector<BmpVariant> v;
  const auto add = [&](std::string name, const BmpLayout& layout, Pixels expected,
                       vcl::TPixelFormat format) {
    v.push_back({std::move(name), Build(layout), std::move(expected), format});
  };

  {
    // Nine pixels need a second byte: the first row packs to 0x69, and its last pixel becomes the
    // top bit of 0x80.
    const Rows rows = {{0, 1, 1, 0, 1, 0, 0, 1, 1}, {1, 0, 0, 1, 0, 1, 1, 0, 0}};
    const std::vector<std::uint32_t> colors = {0x112233, 0xAABBCC};
    add("1 bit, 9 pixels wide (rows cross a byte)", Uncompressed(1, rows, colors),
        Shown(rows, colors), vcl::pf1bit);
  }
  {
    const Rows rows = {{0, 15, 7, 8, 3}, {1, 2, 14, 13, 12}, {5, 5, 5, 5, 5}};
    BmpLayout layout = Uncompressed(4, rows, GreyTable(4));
    layout.clrUsed = 0;  // 0 means all 16
    add("4 bits, odd width, biClrUsed 0", layout, Shown(rows, GreyTable(4)), vcl::pf4bit);
  }
  {
    const Rows rows = {{0, 17, 255}, {128, 64, 1}};
    add("8-bit grey with its grey palette", Uncompressed(8, rows, GreyTable(8)),
        Shown(rows, GreyTable(8)), vcl::pf8bit);
  }
  {
    // Index 7 has no entry among the three colours, so Shown expects black for it.
    const Rows rows = {{0, 1, 2, 7}};
    const std::vector<std::uint32_t> colors = {0x0000FF, 0x00FF00, 0xFF0000};
    add("8 bits, 3 colours (biClrUsed 3), an index beyond them", Uncompressed(8, rows, colors),
        Shown(rows, colors), vcl::pf8bit);
  }
  {
    const Rows rows = {{1, 0, 1}, {0, 1, 0}};
    const std::vector<std::uint32_t> colors = {0x010203, 0xF0E0D0};
    BmpLayout layout = Uncompressed(1, rows, colors);
    // The 12-byte header has no field for the number of colours; at 1 bit the table holds two
    // entries.
    layout.headerSize = 12;
    add("core header, 1 bit, 3-byte colour entries", layout, Shown(rows, colors), vcl::pf1bit);
  }
  {
    const Rows rows = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    const std::vector<std::uint32_t> colors = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    BmpLayout layout = Uncompressed(8, rows, colors);
    // Without a colour count, only the pixel offset shows that the table stops at 4 entries: 14 +
    // 12 + 4 * 3 = 38, where a full table of 256 would end at 794.
    layout.headerSize = 12;
    add("core header, 8 bits, table ended by the pixel offset", layout, Shown(rows, colors),
        vcl::pf8bit);
  }
  {
    const Rows rows = {{0x123456, 0xABCDEF}, {0x000000, 0xFFFFFF}};
    BmpLayout layout = Uncompressed(24, rows);
    layout.headerSize = 12;
    add("core header, 24 bits", layout, AsPixels(rows), vcl::pf24bit);
  }
  {
    // 555: 0x7C00 red, 0x03E0 green, 0x0010 blue 16 of 31.
    add("16 bits BI_RGB (555)", Uncompressed(16, {{0x7FFF, 0x7C00, 0x03E0, 0x0010, 0x0000}}),
        {{0xFFFFFF, 0x0000FF, 0x00FF00, 0x840000, 0x000000}}, vcl::pf15bit);
  }
  {
    // The last two values are the smallest steps: green 1 of 63 widens to 4, red 1 of 31 to 8.
    BmpLayout layout = Uncompressed(16, {{0xF800, 0x07E0, 0x001F, 0x0020, 0x0800}});
    layout.compression = 3;
    layout.masks = {0xF800, 0x07E0, 0x001F};
    add("16 bits 565, masks after a 40-byte header", layout,
        {{0x0000FF, 0x00FF00, 0xFF0000, 0x000400, 0x000008}}, vcl::pf16bit);
  }
  {
    // Four-bit channels widen by 17, so blue 8 becomes 0x88 and 0x0111 becomes 0x111111. The
    // format is still pf16bit, as for 565.
    BmpLayout layout = Uncompressed(16, {{0x0F00, 0x00F0, 0x0008}, {0x0FFF, 0x0000, 0x0111}});
    layout.headerSize = 108;
    layout.compression = 3;
    layout.masks = {0x0F00, 0x00F0, 0x000F};
    add("16 bits 444, masks in a V4 header", layout,
        {{0x0000FF, 0x00FF00, 0x880000}, {0xFFFFFF, 0x000000, 0x111111}}, vcl::pf16bit);
  }
  {
    // The masks decide the format, not the compression: bitfields with 555 masks must give
    // pf15bit, just like plain BI_RGB.
    BmpLayout layout = Uncompressed(16, {{0x7C00, 0x0001}});
    layout.compression = 3;
    layout.masks = {0x7C00, 0x03E0, 0x001F};
    add("16 bits with 555 masks given as bitfields", layout, {{0x0000FF, 0x080000}}, vcl::pf15bit);
  }
  {
    // Blue is the low byte of a stored pixel but the high byte of a TColor, so 0x00112233 is
    // expected as 0x332211.
    add("32 bits BI_RGB", Uncompressed(32, {{0x00112233, 0x00FFFFFF}, {0x00000000, 0x00800000}}),
        {{0x332211, 0xFFFFFF}, {0x000000, 0x000080}}, vcl::pf32bit);
  }
  {
    BmpLayout layout = Uncompressed(32, {{0x00112233, 0x000000FF}});
    layout.headerSize = 124;
    layout.compression = 3;
    // With red in the low byte the stored pixel has the byte order of a TColor, so the expected
    // values equal the stored ones.
    layout.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    add("32 bits, red in the low byte, masks in a V5 header", layout, {{0x112233, 0x0000FF}},
        vcl::pf32bit);
  }
  {
    // Red 0x3FF, green 0x200, blue 0x001 of 10 bits each.
    BmpLayout layout = Uncompressed(32, {{0x3FF80001}});
    layout.compression = 3;
    // Green 0x200 of 0x3FF comes to 0x80, and blue 1 of 1023 is too small to show and becomes 0.
    layout.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    add("32 bits, 10 bits a channel", layout, {{0x0080FF}}, vcl::pf32bit);
  }
  {
    const Rows rows = {{0x0000FF, 0x00FF00, 0xFF0000}, {0x010101, 0x020202, 0x030303}};
    BmpLayout layout = Uncompressed(24, rows);
    // A negative height says that the first stored row is the top one. The pixels must then be
    // packed again in that order, or the image would be expected upside down.
    layout.height = -2;
    layout.pixels = PackRows(24, rows, false);
    add("24 bits, rows top-down", layout, AsPixels(rows), vcl::pf24bit);
  }
  {
    const Rows rows = {{0xABCDEF}, {0x123456}};
    BmpLayout layout = Uncompressed(24, rows);
    // A reader that takes the pixels to start right after the header would be 10 bytes early here.
    layout.gap = 10;
    add("24 bits, pixels after a gap (bfOffBits)", layout, AsPixels(rows), vcl::pf24bit);
  }
  {
    // Rows from the bottom: a run and an absolute run; a delta and a run;
    // one pixel and the end of the bitmap. Untouched pixels are index 0.
    const std::vector<std::uint8_t> codes = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0,  //
                                             0, 2, 2, 0, 2, 5, 0, 0,        //
                                             1, 6, 0, 1};
    // The absolute run 0, 3, 2, 3, 4 has an odd number of data bytes, so a 0 pads it. The delta 2,
    // 0 then skips two pixels of the middle row before the run of 5s.
    const Rows shown = {{6, 0, 0, 0, 0, 0}, {0, 0, 5, 5, 0, 0}, {1, 1, 1, 2, 3, 4}};
    add("RLE8: runs, absolute run, delta, end of line, end of bitmap", Rle(8, 6, 3, codes, kEight),
        Shown(shown, kEight), vcl::pf8bit);
  }
  {
    // A delta that moves up a row and along it, then the data just ends.
    const std::vector<std::uint8_t> codes = {1, 7, 0, 2, 0, 1, 1, 3};
    // The delta is 0 across and 1 up, so it keeps the column: the 7 ends at column 1, and the 3
    // lands in column 1 of the top row.
    const Rows shown = {{0, 3, 0}, {7, 0, 0}};
    add("RLE8: delta up a row, no end-of-bitmap code", Rle(8, 3, 2, codes, kEight),
        Shown(shown, kEight), vcl::pf8bit);
  }
  {
    // What most encoders write: every row, the last one too, ends with an end of line, and the
    // end of bitmap follows at the start of the row above the image.
    const std::vector<std::uint8_t> codes = {2, 1, 0, 0, 3, 2, 0, 0, 0, 1};
    // After the second end of line the position is row 2 of a 2-row image. That must be accepted
    // as long as no pixel is written there.
    const Rows shown = {{2, 2, 2}, {1, 1, 0}};
    add("RLE8: end of line after the last row, then end of bitmap", Rle(8, 3, 2, codes, kEight),
        Shown(shown, kEight), vcl::pf8bit);
  }
  {
    // A delta that lands exactly at the end of the row, then an end of line.
    const std::vector<std::uint8_t> codes = {1, 0x30, 0, 2, 3, 0, 0, 0, 4, 0x56, 0, 1};
    // One pixel plus a delta of 3 gives column 4, equal to the width: a valid position, though no
    // pixel could be stored there.
    const Rows shown = {{5, 6, 5, 6}, {3, 0, 0, 0}};
    add("RLE4: delta to the end of the row", Rle(4, 4, 2, codes, kEight), Shown(shown, kEight),
        vcl::pf4bit);
  }
  {
    // The run 5, 0x12 alternates its two nibbles as 1 2 1 2 1. The absolute run of 3 fills two
    // bytes, already an even number, so no padding follows; the last nibble is unused.
    const std::vector<std::uint8_t> codes = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
    const Rows shown = {{3, 4, 5, 0, 0}, {1, 2, 1, 2, 1}};
    add("RLE4: alternating run, absolute run of 3", Rle(4, 5, 2, codes, kEight),
        Shown(shown, kEight), vcl::pf4bit);
  }
  {
    // Empty images keep their shape: 0 x 3 must still give three rows, each without pixels.
    add("24 bits, 0 x 0", Uncompressed(24, {}), {}, vcl::pf24bit);
    add("8 bits, 0 x 3", Uncompressed(8, {{}, {}, {}}, {0xFFFFFF}), {{}, {}, {}}, vcl::pf8bit);
  }
  return v;
}

}  // namespace test_support
