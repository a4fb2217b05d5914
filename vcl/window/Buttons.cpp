/*
 * Paints a push button whose bitmap and caption are centred as one block. The setters store their
 * value and invalidate; PaintFace reads the stored state afresh for each paint, and Paint calls it
 * for a button that is not pressed. Choosing a kind other than bkCustom also fills the glyph
 * through BuildOkGlyph, which colours each pixel by its distance from two line segments.
 */
#include "vcl/window/Buttons.h"

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

constexpr int kOkGlyphSize = 18;
constexpr TColor clOlive = 0x008080;  // the transparent colour of the library's glyphs

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  // The projection of the point as a fraction of the segment, clamped to its ends. The two ends
  // must differ, as the squared length is the divisor.
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

void BuildOkGlyph(TBitmap& glyph) {
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(kOkGlyphSize, kOkGlyphSize);
  // A check mark stroked along two segments: green, with a lime core.
  for (int y = 0; y < kOkGlyphSize; ++y) {
    for (int x = 0; x < kOkGlyphSize; ++x) {
      const double d =
          std::min(DistanceToSegment(x, y, 3, 8, 7, 12), DistanceToSegment(x, y, 7, 12, 15, 4));
      // Pixel (7, 12) lies on the stroke and becomes lime; (7, 13) is 1 away and becomes green.
      glyph.SetPixel(x, y, d <= 0.75 ? clLime : d <= 1.75 ? clGreen : clOlive);
    }
  }
  glyph.SetPixelFormat(pf4bit);
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
  if (kind == kind_) return;
  // Going back to bkCustom leaves the caption, glyph and default role as they are.
  if (kind != bkCustom) {
    SetDefault(kind == bkOK);
    const bool loading = (ComponentState() & csLoading) != 0;
    if (!loading || Caption().empty()) SetCaption("OK");
    BuildOkGlyph(glyph_);
  }
  kind_ = kind;
  Invalidate();
}

void TBitBtn::SetGlyph(const TBitmap& glyph) {
  glyph_.Assign(const_cast<TBitmap*>(&glyph));
  Invalidate();
}

void TBitBtn::SetSpacing(int spacing) {
  spacing_ = spacing;
  Invalidate();
}

void TBitBtn::Paint(TControlCanvas& canvas) { PaintFace(canvas, false, Focused()); }

void TBitBtn::PaintFace(TControlCanvas& canvas, bool pressed, bool focused) {
  TRect face = ClientRect();
  if (Default() || focused) {
    canvas.SetPenColor(clBlack);
    canvas.FrameRect(face);
    // The frame takes one pixel from each side, and all that follows is laid out in the rest.
    face = {face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1};
  }
  canvas.SetBrushColor(clBtnFace);
  canvas.FillRect(face);
  canvas.Edge(face, pressed ? ekButtonDown : ekButtonUp);

  const TDibImage& image = glyph_.Image();
  const int glyphWidth = image.Width, glyphHeight = image.Height;
  canvas.Font().Assign(Font());
  if (!Enabled()) canvas.Font().SetColor(clBtnShadow);
  const TTextExtent text = Caption().empty() ? TTextExtent{} : canvas.TextExtent(Caption());
  // The gap counts only between a glyph and a caption, so either one alone is centred exactly. In
  // a face 75 wide, an 18 pixel glyph, a gap of 4 and a text of 20 start (75 - 42) / 2 = 16 pixels
  // in.
  const int gap = glyphWidth > 0 && text.Width > 0 ? spacing_ : 0;
  const int shift = pressed ? 1 : 0;
  const int x = face.Left + (face.Width() - (glyphWidth + gap + text.Width)) / 2 + shift;
  if (glyphWidth > 0) {
    // Read only when there is a glyph, since an empty bitmap has no bottom-left pixel.
    const TColor transparent = glyph_.Pixel(0, glyphHeight - 1);
    canvas.DrawTransparent(x, face.Top + (face.Height() - glyphHeight) / 2 + shift, glyph_,
                           transparent, !Enabled());
  }
  if (text.Width > 0) {
    canvas.TextOut(x + glyphWidth + gap, face.Top + (face.Height() - text.Height) / 2 + shift,
                   Caption());
  }
  if (focused) canvas.DrawFocusRect({face.Left + 3, face.Top + 3, face.Right - 3, face.Bottom - 3});
}

}  // namespace vcl
