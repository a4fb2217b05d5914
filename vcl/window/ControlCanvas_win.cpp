// The control canvas over GDI. Fonts are created as the text drawn needs
// them and all kept until the canvas goes, since a restored drawing state
// may select an earlier one again.
#include <vector>

#include "vcl/rtl/TextConv.h"
#include "vcl/window/ControlCanvas.h"
#include "vcl/window/WindowBackend_win.h"

namespace vcl {

// Font bookkeeping of one canvas. The attributes in selected are meaningful only while
// fontSelected is true; SelectCanvasFont compares them with the canvas's Font to avoid creating a
// font for each piece of text.
struct TControlCanvas::Objects {
  HGDIOBJ originalFont = nullptr;
  std::vector<HFONT> fonts;  // created here, in order
  TFont selected;            // attributes of the font selected last
  bool fontSelected = false;
};

namespace {

COLORREF Rgb(TColor color) { return static_cast<COLORREF>(ColorToRGB(color)); }

RECT ToRect(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

// The brush is passed straight to the fill and never selected into the context, so it can be
// deleted at once.
void FillWith(HDC dc, const TRect& rect, TColor color) {
  const RECT area = ToRect(rect);
  HBRUSH brush = CreateSolidBrush(Rgb(color));
  ::FillRect(dc, &area, brush);
  DeleteObject(brush);
}

}  // namespace

// Notes the font the context arrived with, for the destructor to put back. With a null context
// there is none to note, and the drawing methods return early.
TControlCanvas::TControlCanvas(HDC dc) : TCanvas(dc), objects_(new Objects) {
  if (dc != nullptr) objects_->originalFont = GetCurrentObject(dc, OBJ_FONT);
}

// The original font goes back first, because a GDI font must not be deleted while a context has it
// selected.
TControlCanvas::~TControlCanvas() {
  if (Handle() != nullptr && objects_->originalFont != nullptr) {
    SelectObject(Handle(), objects_->originalFont);
  }
  for (HFONT font : objects_->fonts) DeleteObject(font);
}

void TControlCanvas::FillRect(const TRect& rect) {
  if (Handle() != nullptr) FillWith(Handle(), rect, brushColor_);
}

void TControlCanvas::FrameRect(const TRect& rect) {
  if (Handle() == nullptr) return;
  const RECT area = ToRect(rect);
  HBRUSH brush = CreateSolidBrush(Rgb(penColor_));
  ::FrameRect(Handle(), &area, brush);
  DeleteObject(brush);
}

void TControlCanvas::Line(int x1, int y1, int x2, int y2) {
  if (Handle() == nullptr) return;
  HPEN pen = CreatePen(PS_SOLID, 1, Rgb(penColor_));
  // The earlier pen is kept so that the new one can be deselected before it is deleted.
  HGDIOBJ previous = SelectObject(Handle(), pen);
  MoveToEx(Handle(), x1, y1, nullptr);
  LineTo(Handle(), x2, y2);
  SelectObject(Handle(), previous);
  DeleteObject(pen);
}

void TControlCanvas::Edge(const TRect& rect, TEdgeKind kind) {
  if (Handle() == nullptr) return;
  RECT area = ToRect(rect);
  switch (kind) {
    case ekRaised:
      DrawEdge(Handle(), &area, BDR_RAISEDINNER, BF_RECT);
      break;
    case ekSunken:
      DrawEdge(Handle(), &area, EDGE_SUNKEN, BF_RECT);
      break;
    case ekButtonUp:
      DrawEdge(Handle(), &area, EDGE_RAISED, BF_RECT);
      break;
    // A held button gets a flat one-pixel frame in the shadow colour instead of a 3-D edge.
    case ekButtonDown: {
      HBRUSH brush = CreateSolidBrush(Rgb(clBtnShadow));
      ::FrameRect(Handle(), &area, brush);
      DeleteObject(brush);
      break;
    }
  }
}

void TControlCanvas::DrawFocusRect(const TRect& rect) {
  if (Handle() == nullptr) return;
  const RECT area = ToRect(rect);
  // Fixed colours keep the focus pattern independent of the text colour that an earlier TextOut
  // left in the context.
  SetTextColor(Handle(), RGB(0, 0, 0));
  SetBkColor(Handle(), RGB(255, 255, 255));
  ::DrawFocusRect(Handle(), &area);
}

void TControlCanvas::TextOut(int x, int y, const String& text) {
  if (Handle() == nullptr) return;
  SelectCanvasFont();
  // GDI takes UTF-16, and the length passed below counts its code units, not the bytes of the
  // UTF-8 text.
  const std::wstring wide = Utf8ToWide(text);
  SetBkMode(Handle(), TRANSPARENT);
  SetTextColor(Handle(), Rgb(Font().Color()));
  ::TextOutW(Handle(), x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void TControlCanvas::TextRect(const TRect& clip, int x, int y, const String& text) {
  if (Handle() == nullptr) return;
  SelectCanvasFont();
  const std::wstring wide = Utf8ToWide(text);
  const RECT area = ToRect(clip);
  SetBkMode(Handle(), TRANSPARENT);
  SetTextColor(Handle(), Rgb(Font().Color()));
  ExtTextOutW(Handle(), x, y, ETO_CLIPPED, &area, wide.c_str(), static_cast<UINT>(wide.size()),
              nullptr);
}

TTextExtent TControlCanvas::TextExtent(const String& text) {
  // Without a context the text is measured on the screen's, so layout code still gets real sizes.
  if (Handle() == nullptr) return TextExtentOf(Font(), text);
  SelectCanvasFont();
  const std::wstring wide = Utf8ToWide(text);
  SIZE size{0, 0};
  GetTextExtentPoint32W(Handle(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return {size.cx, size.cy};
}

// Has to run before text is drawn or measured, since changing Font alone does not touch the
// context. Unchanged attributes return at once. Any change creates a font, even if an equal one is
// already in the list: drawing with fonts A, B and A again creates three.
void TControlCanvas::SelectCanvasFont() {
  if (objects_->fontSelected && objects_->selected.SameAs(Font())) return;
  HFONT font = CreateFontFor(Font());
  objects_->fonts.push_back(font);
  SelectObject(Handle(), font);
  objects_->selected.Assign(Font());
  objects_->fontSelected = true;
}

// Works pixel by pixel, so the cost grows with the area: an 18 x 18 glyph takes up to 324 calls.
// Transparency is decided on the bitmap's own colour value, before Rgb converts it.
void TControlCanvas::DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparent,
                                     bool disabled) {
  if (Handle() == nullptr) return;
  const TDibImage& image = bitmap.Image();
  const COLORREF shadow = Rgb(clBtnShadow);
  for (int row = 0; row < image.Height; ++row) {
    for (int column = 0; column < image.Width; ++column) {
      const TColor color = bitmap.Pixel(column, row);
      if (color == transparent) continue;
      SetPixelV(Handle(), x + column, y + row, disabled ? shadow : Rgb(color));
    }
  }
}

int TControlCanvas::SaveState() { return Handle() != nullptr ? SaveDC(Handle()) : 0; }

void TControlCanvas::RestoreState(int token) {
  if (Handle() == nullptr) return;
  // Also discards the states saved after this token, so nested saves are to be restored from the
  // inside out.
  RestoreDC(Handle(), token);
  objects_->fontSelected = false;  // the restored state has a font of its own
}

// Shifts add up until RestoreState brings the earlier origin back.
void TControlCanvas::MoveOrigin(int dx, int dy) {
  if (Handle() != nullptr) OffsetViewportOrgEx(Handle(), dx, dy, nullptr);
}

void TControlCanvas::ClipTo(const TRect& rect) {
  // The new clip is intersected with the current one, so it can only shrink until a state is
  // restored.
  if (Handle() != nullptr)
    IntersectClipRect(Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

// Borrows the screen's context and creates the font anew on each call, which makes it dearer than
// TextExtent on a canvas whose font is already selected.
TTextExtent TextExtentOf(const TFont& font, const String& text) {
  HDC dc = GetDC(nullptr);
  HFONT handle = CreateFontFor(font);
  HGDIOBJ previous = SelectObject(dc, handle);
  const std::wstring wide = Utf8ToWide(text);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  // The font must leave the context before it is deleted, and the context is given back last.
  SelectObject(dc, previous);
  DeleteObject(handle);
  ReleaseDC(nullptr, dc);
  return {size.cx, size.cy};
}

}  // namespace vcl
