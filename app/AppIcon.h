// The program's icon picture: 16 x 16 pixels in the 16 standard colours,
// three cascaded window frames with dark-blue title bars, the front one
// showing a red mark above a green one. The same picture is the icon
// resource (velmora.ico, written by tools/MakeIcon) and the About box's.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vcl/graphics/Graphics.h"

namespace velmora {

inline constexpr int kIconSize = 16;
inline constexpr std::uint8_t kIconClear = 0xFF;  // a transparent pixel

// Indices into IconPalette(), kIconClear for transparent pixels, rows top down.
using TIconPixels = std::array<std::uint8_t, kIconSize * kIconSize>;
TIconPixels AppIconPixels();
const std::array<RGBQUAD, 16>& IconPalette();

// The picture as a 16-colour bitmap, its transparent parts in `background`.
void DrawAppIcon(vcl::TBitmap& bitmap, vcl::TColor background);

// The icon file of the picture: one 16 x 16, 4-bit image with its mask.
std::vector<std::uint8_t> AppIconFile();

}  // namespace velmora
