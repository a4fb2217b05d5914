// TCanvas, the drawing surface, and the rectangle it draws into.
#pragma once

#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Font.h"
#include "vcl/rtl/Classes.h"
#include "win32/Win32.h"

namespace vcl {

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

class TGraphic;

// Drawing surface. A canvas on a device context draws through GDI; a bitmap's
// canvas reads and writes the bitmap's pixels in memory. Pixel access on a
// device context is the platform's (Canvas_win.cpp, Canvas_linux.cpp).
class TCanvas : public TObject {
 public:
  explicit TCanvas(HDC dc = nullptr) : dc_(dc) {}
  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc) { dc_ = dc; }
  // Raster operation used when graphics draw on this canvas.
  DWORD CopyMode() const { return copyMode_; }
  void SetCopyMode(DWORD mode) { copyMode_ = mode; }
  TFont& Font() { return font_; }

  // Colour value of one pixel, as GDI GetPixel (clInvalidPixel outside the
  // surface or without a device context); writing as SetPixel. A bitmap's
  // canvas forwards to TBitmap::Pixel / SetPixel, which callers that walk
  // every pixel should call directly (no virtual call per pixel).
  virtual TColor Pixel(int x, int y);
  virtual void SetPixel(int x, int y, TColor color);

  void StretchDraw(const TRect& rect, TGraphic& graphic);
  void Draw(int x, int y, TGraphic& graphic);

 private:
  HDC dc_;
  DWORD copyMode_ = SRCCOPY;
  TFont font_;
};

// Draws a device-independent bitmap stretched into rect of canvas, as the
// graphics that hold one do: the palette (if any) selected as a background
// palette and realised, stretch mode COLORONCOLOR, StretchDIBits of all
// `rows` rows (the absolute biHeight) with DIB_RGB_COLORS and the canvas's
// CopyMode; then the previous stretch mode and palette are put back.
void DrawDib(TCanvas& canvas, const TRect& rect, const BITMAPINFO* info, const void* bits,
             int width, int rows, HPALETTE palette);

}  // namespace vcl
