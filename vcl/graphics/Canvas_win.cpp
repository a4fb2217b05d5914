// TCanvas pixel access on a device context through GDI.
#include "vcl/graphics/Canvas.h"

namespace vcl {

TColor TCanvas::Pixel(int x, int y) {
  if (dc_ == nullptr) return clInvalidPixel;
  return static_cast<TColor>(::GetPixel(dc_, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (dc_ != nullptr) ::SetPixel(dc_, x, y, static_cast<COLORREF>(ColorToRGB(color)));
}

}  // namespace vcl
