// TCanvas pixel access without GDI: a canvas on a device context has no
// pixels to read here (bitmap canvases read their bitmap's memory instead).
#include "vcl/graphics/Canvas.h"

namespace vcl {

TColor TCanvas::Pixel(int, int) { return clInvalidPixel; }

void TCanvas::SetPixel(int, int, TColor) {}

}  // namespace vcl
