// The glyphs of the main window's Quit and Save buttons: 20 x 20 pixel art
// in the 16 standard colours (the icon's palette as colour table, 4 bits per
// pixel), drawn in code. Their background is clOlive, the colour the
// picture never uses otherwise; it sits in the bottom-left pixel, so TBitBtn
// draws it transparent. The files in app/glyphs are written from the same
// drawings by tools/MakeGlyphs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vcl/graphics/Graphics.h"

namespace velmora {

inline constexpr int kGlyphSize = 20;
inline constexpr vcl::TColor kGlyphClear = 0x008080;  // clOlive

// An open grey door with a red arrow leaving it (BitBtn2 "終了").
void DrawQuitGlyph(vcl::TBitmap& glyph);
// A blue floppy disk: silver shutter at the top, white label below (BitBtn3 "画像保存").
void DrawSaveGlyph(vcl::TBitmap& glyph);

// The Windows bitmap file of a drawing, as TBitmap::SaveToStream writes it.
std::vector<std::uint8_t> GlyphFile(void (*draw)(vcl::TBitmap&));

// Each glyph with the name of its file in app/glyphs.
struct TGlyphFile {
  const char* Name;
  void (*Draw)(vcl::TBitmap&);
};
const std::array<TGlyphFile, 2>& GlyphFiles();

}  // namespace velmora
