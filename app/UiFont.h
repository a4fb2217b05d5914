// The font of the program's windows: "ＭＳ Ｐゴシック" in the Shift-JIS
// character set, in the window-text colour, without style.
#pragma once

#include "vcl/graphics/Graphics.h"

namespace velmora {

void SetWindowFont(vcl::TFont& font, int height);

}  // namespace velmora
