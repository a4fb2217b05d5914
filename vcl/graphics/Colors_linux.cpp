// The classic Windows colour scheme ("Windows Standard"), so that system
// colours resolve on Linux as on an unthemed Windows.
#include <iterator>

#include "vcl/graphics/Colors.h"

namespace vcl {
namespace {

// Indexed by COLOR_* number; 0x00BBGGRR like a COLORREF.
constexpr TColor kClassicScheme[] = {
    0xC0C0C0,  // 0 scroll bar
    0x808000,  // 1 desktop (teal)
    0x800000,  // 2 active caption (navy)
    0x808080,  // 3 inactive caption
    0xC0C0C0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x800000,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3D dark shadow
    0xC0C0C0,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0x000000,  // 25 unused
    0x800000,  // 26 hot-tracked item
    0xD08410,  // 27 active caption gradient
    0xB5B5B5,  // 28 inactive caption gradient
    0x800000,  // 29 menu highlight
    0xC0C0C0,  // 30 menu bar
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  const auto index = static_cast<std::size_t>(color & 0xFF);
  // Unknown indices give black, as GetSysColor does.
  return index < std::size(kClassicScheme) ? kClassicScheme[index] : 0;
}

}  // namespace vcl
