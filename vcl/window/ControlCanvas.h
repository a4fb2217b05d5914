// TControlCanvas: a canvas on a window's device context with the drawing
// operations that controls paint with (brush, pen, text in the canvas's Font,
// 3-D edges, transparent glyphs). The window backend creates one for each
// paint; it owns the GDI objects it selects and releases them when it goes.
// Without a device context (and on platforms without windows) drawing does
// nothing and text is measured by a fixed rule, so painting code runs anywhere.
#pragma once

#include <memory>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Canvas.h"

namespace vcl {

struct TTextExtent {
  int Width = 0;
  int Height = 0;
  bool operator==(const TTextExtent&) const = default;
};

enum TEdgeKind {
  ekRaised,      // a raised panel (grid fixed cells)
  ekSunken,      // a sunken field (edit boxes, scroll boxes)
  ekButtonUp,    // a push button at rest
  ekButtonDown,  // a push button held down
};

class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(HDC dc = nullptr);
  ~TControlCanvas() override;
  TControlCanvas(const TControlCanvas&) = delete;
  TControlCanvas& operator=(const TControlCanvas&) = delete;

  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor color) { brushColor_ = color; }
  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor color) { penColor_ = color; }

  void FillRect(const TRect& rect);   // brush colour
  void FrameRect(const TRect& rect);  // one-pixel frame inside rect, pen colour
  // From (x1, y1) up to but excluding (x2, y2), pen colour.
  void Line(int x1, int y1, int x2, int y2);
  void Edge(const TRect& rect, TEdgeKind kind);
  void DrawFocusRect(const TRect& rect);
  // Text in Font with its top-left corner at (x, y); the background stays.
  void TextOut(int x, int y, const String& text);
  // As TextOut, clipped to clip.
  void TextRect(const TRect& clip, int x, int y, const String& text);
  TTextExtent TextExtent(const String& text);
  // Every pixel of bitmap except those of colour `transparent`, at (x, y).
  // Disabled: the opaque pixels in the button-shadow colour instead.
  void DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparent,
                       bool disabled = false);

  // Drawing state for painting a child region: SaveState returns a token
  // for RestoreState; MoveOrigin shifts (0, 0) by (dx, dy); ClipTo limits
  // drawing to rect (in the current coordinates).
  int SaveState();
  void RestoreState(int token);
  void MoveOrigin(int dx, int dy);
  void ClipTo(const TRect& rect);

 private:
  struct Objects;           // GDI objects in use, in the backend
  void SelectCanvasFont();  // backend: a font of Font's attributes
  std::unique_ptr<Objects> objects_;
  TColor brushColor_ = clWhite;
  TColor penColor_ = clBlack;
};

// Size of text drawn in font on the screen.
TTextExtent TextExtentOf(const TFont& font, const String& text);

}  // namespace vcl
