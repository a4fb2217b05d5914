// The control canvas without a display: drawing does nothing, and text is
// measured as half the font's pixel height per ASCII character and the full
// height per other character, one line high.
#include <cstdlib>

#include "vcl/window/ControlCanvas.h"

namespace vcl {

struct TControlCanvas::Objects {};

TControlCanvas::TControlCanvas(HDC dc) : TCanvas(dc) {}
TControlCanvas::~TControlCanvas() = default;

void TControlCanvas::FillRect(const TRect&) {}
void TControlCanvas::FrameRect(const TRect&) {}
void TControlCanvas::Line(int, int, int, int) {}
void TControlCanvas::Edge(const TRect&, TEdgeKind) {}
void TControlCanvas::DrawFocusRect(const TRect&) {}
void TControlCanvas::TextOut(int, int, const String&) {}
void TControlCanvas::TextRect(const TRect&, int, int, const String&) {}
TTextExtent TControlCanvas::TextExtent(const String& text) { return TextExtentOf(Font(), text); }
void TControlCanvas::DrawTransparent(int, int, const TBitmap&, TColor, bool) {}
int TControlCanvas::SaveState() { return 0; }
void TControlCanvas::RestoreState(int) {}
void TControlCanvas::MoveOrigin(int, int) {}
void TControlCanvas::ClipTo(const TRect&) {}

TTextExtent TextExtentOf(const TFont& font, const String& text) {
  const int height = std::abs(font.Height());
  TTextExtent extent{0, height};
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      extent.Width += height / 2;
    } else if (byte >= 0xC0) {  // the first byte of a multi-byte character
      extent.Width += height;
    }
  }
  return extent;
}

}  // namespace vcl
