// ColorToRGB through the system's own colours.
#include "vcl/graphics/Colors.h"
#include "win32/Win32.h"

namespace vcl {

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  return static_cast<TColor>(GetSysColor(color & 0xFF));
}

}  // namespace vcl
