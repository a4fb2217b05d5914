// The portable part of TCanvas and DrawDib; pixel access on a device context
// is the platform's (Canvas_win.cpp, Canvas_linux.cpp).
#include "vcl/graphics/Canvas.h"

#include "vcl/graphics/Graphic.h"

namespace vcl {

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) { graphic.Draw(*this, rect); }

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  graphic.Draw(*this, TRect{x, y, x + graphic.Width(), y + graphic.Height()});
}

void DrawDib(TCanvas& canvas, const TRect& rect, const BITMAPINFO* info, const void* bits,
             int width, int rows, HPALETTE palette) {
  const HDC dc = canvas.Handle();
  HPALETTE previousPalette = nullptr;
  if (palette != nullptr) {
    previousPalette = SelectPalette(dc, palette, TRUE);
    RealizePalette(dc);
  }
  const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), 0, 0, width, rows, bits, info,
                DIB_RGB_COLORS, canvas.CopyMode());
  SetStretchBltMode(dc, previousMode);
  if (palette != nullptr) SelectPalette(dc, previousPalette, TRUE);
}

}  // namespace vcl
