/*
 * Turns pictures written as text into 4-bit bitmaps and bitmap files. Paint takes one art table,
 * translates each character through ColourOf and sets the pixel; the two Draw functions bind it to
 * their tables. GlyphFile runs such a function on a temporary bitmap and returns the saved bytes,
 * and GlyphFiles pairs each function with a file name. Faulty art is noticed only when it is
 * drawn, by a std::logic_error.
 */
#include "app/Glyphs.h"

#include <stdexcept>
#include <string_view>

#include "app/AppIcon.h"
#include "vcl/rtl/Classes.h"

namespace velmora {

namespace {

// One character per pixel, rows top down.
using TGlyphArt = std::array<std::string_view, kGlyphSize>;

// A colour added here must also be in IconPalette, or its pixels would have no exact entry. The
// dot's 0x008080 is the entry at index 3.
vcl::TColor ColourOf(char pixel) {
  switch (pixel) {
    case '.':
      return kGlyphClear;
    case 'k':
      return vcl::clBlack;
    case 'm':
      return vcl::clMaroon;
    case 'n':
      return vcl::clNavy;
    case 'g':
      return vcl::clGray;
    case 's':
      return vcl::clSilver;
    case 'r':
      return vcl::clRed;
    case 'b':
      return vcl::clBlue;
    case 'w':
      return vcl::clWhite;
    default:
      throw std::logic_error("glyph art: no colour for this character");
  }
}

void Paint(vcl::TBitmap& glyph, const TGlyphArt& art) {
  glyph.Assign(nullptr);
  glyph.SetPixelFormat(vcl::pf4bit);
  glyph.SetSize(kGlyphSize, kGlyphSize);
  // Set before the pixels, because a 4-bit pixel is stored as an index into this table.
  glyph.SetColorTable({IconPalette().begin(), IconPalette().end()});
  for (int y = 0; y < kGlyphSize; ++y) {
    const std::string_view row = art[static_cast<std::size_t>(y)];
    // A string_view can have any length, and a row left out of the table would be an empty one;
    // both are stopped here before the loop could read past the end.
    if (row.size() != kGlyphSize) throw std::logic_error("glyph art: a row of the wrong length");
    // Every colour is in the table, so each pixel gets its exact entry.
    for (int x = 0; x < kGlyphSize; ++x)
      glyph.SetPixel(x, y, ColourOf(row[static_cast<std::size_t>(x)]));
  }
}

// The leaf, hinged on the frame's left jamb, swings out towards the viewer
// (its free edge nearer, so taller); the arrow runs out of the dark doorway.
constexpr TGlyphArt kQuitArt{{
    "....................", ".kk.................", ".kskk...............", ".ksggkgggggggg......",
    ".ksggkgkkkkkkg......", ".ksggkgkkkkkkg......", ".ksggkgkkkkkkg.r....", ".ksggkgkkkkkkg.rr...",
    ".ksggkgkkkkkkg.rrr..", ".ksggkgkkrrrrrrrrrr.", ".kskgkgkkrrrrrrrrrrr", ".ksggkgkkmmmmmmrrrm.",
    ".ksggkgkkkkkkg.rrm..", ".ksggkgkkkkkkg.rm...", ".ksggkgkkkkkkg.m....", ".ksggkgkkkkkkg......",
    ".ksggkgkkkkkkg......", ".ksggkgggggggg......", ".kskk...............", ".kk.................",
}};

// The bottom row stays all dots: TBitBtn takes the bottom-left pixel as the transparent colour, so
// a drawn pixel there would make its own colour vanish instead.
constexpr TGlyphArt kSaveArt{{
    "....................", ".nnnnnnnnnnnnnnnnn..", ".nbbbsssssssssbbbbn.", ".nbbbsssssbbssbbbbn.",
    ".nbbbsssssbbssbbbbn.", ".nbbbsssssbbssbbbbn.", ".nbbbsssssbbssbbbbn.", ".nbbbgggggggggbbbbn.",
    ".nbbbbbbbbbbbbbbbbn.", ".nbbbbbbbbbbbbbbbbn.", ".nbbwwwwwwwwwwwwbbn.", ".nbbwwwwwwwwwwwwbbn.",
    ".nbbwwssssssssswbbn.", ".nbbwwwwwwwwwwwwbbn.", ".nbbwwssssssssswbbn.", ".nbbwwwwwwwwwwwwbbn.",
    ".nbbwwssssssswwwbbn.", ".nbbwwwwwwwwwwwwbbn.", ".nnnnnnnnnnnnnnnnnn.", "....................",
}};

}  // namespace

void DrawQuitGlyph(vcl::TBitmap& glyph) { Paint(glyph, kQuitArt); }

void DrawSaveGlyph(vcl::TBitmap& glyph) { Paint(glyph, kSaveArt); }

// Calls draw at once, so it must not be null.
std::vector<std::uint8_t> GlyphFile(void (*draw)(vcl::TBitmap&)) {
  vcl::TBitmap glyph;
  draw(glyph);
  vcl::TMemoryStream stream;
  glyph.SaveToStream(stream);
  const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
  // Copies the bytes into the returned vector before the stream that holds them is destroyed.
  return {bytes, bytes + stream.Size()};
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::array<TGlyphFile, 2>& GlyphFiles() {
  static const std::array<TGlyphFile, 2> files{{
      {"quit.bmp", DrawQuitGlyph},
      {"save.bmp", DrawSaveGlyph},
  }};
  return files;
}

}  // namespace velmora
