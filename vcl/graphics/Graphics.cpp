// TGraphic, the class values of the graphic family and the portable part of
// TCanvas. Pixel access on a device context lives in Canvas_win.cpp /
// Canvas_linux.cpp.
#include "vcl/graphics/Graphics.h"

#include "vcl/graphics/GraphicMessages.h"

namespace vcl {

// Climbs the Parent links, starting with this class itself, so a class inherits from itself.
// Descriptors are compared by address, and a null other gives false because the loop ends before
// null is compared.
bool TGraphicClassInfo::InheritsFrom(const TGraphicClassInfo* other) const {
  for (const TGraphicClassInfo* cls = this; cls != nullptr; cls = cls->Parent)
    if (cls == other) return true;
  return false;
}

TGraphicClass TGraphic::StaticClass() {
  // The local static gives the class one descriptor at one fixed address, which the pointer
  // comparison in InheritsFrom relies on. The null Parent ends that walk; the null Create marks a
  // class that TPicture::LoadFromFile refuses to instantiate.
  static const TGraphicClassInfo info{"TGraphic", nullptr, nullptr};
  return &info;
}

TGraphicClass TGraphic::ClassType() const { return StaticClass(); }

void TGraphic::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const String& fileName) {
  // Encode in memory first: a graphic that fails to encode leaves an existing
  // file as it was.
  TMemoryStream encoded;
  SaveToStream(encoded);
  TFileStream file(fileName, fmCreate);
  encoded.SaveToStream(file);
}

void TGraphic::LoadFromClipboardFormat(std::uint16_t, HANDLE, HPALETTE) {}

void TGraphic::SaveToClipboardFormat(std::uint16_t&, HANDLE&, HPALETTE&) {}

// The fallback for overrides that cannot take the source: it always raises, naming both classes,
// with "nil" standing in for a null source.
void TGraphic::Assign(TGraphic* source) {
  const String sourceName = source != nullptr ? source->ClassName() : String("nil");
  throw EConvertError(Format(msg::kAssignGraphic, {sourceName, ClassName()}));
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

void TGraphic::Progress(TObject* sender, TProgressStage stage, std::uint8_t percentDone,
                        bool redrawNow, const TRect& r, const String& msg) {
  if (OnProgress) OnProgress(sender, stage, percentDone, redrawNow, r, msg);
}

void DrawDib(TCanvas& canvas, const TRect& rect, const BITMAPINFO* info, const void* bits,
             int width, int rows, HPALETTE palette) {
  const HDC dc = canvas.Handle();
  HPALETTE previousPalette = nullptr;
  // The palette has to be selected and realized before the pixels are drawn. TRUE selects it as a
  // background palette, and the previous one is put back at the end, so the device context leaves
  // as it came.
  if (palette != nullptr) {
    previousPalette = SelectPalette(dc, palette, TRUE);
    RealizePalette(dc);
  }
  // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them with AND
  // or OR, which would distort colours.
  const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), 0, 0, width, rows, bits, info,
                DIB_RGB_COLORS, canvas.CopyMode());
  SetStretchBltMode(dc, previousMode);
  if (palette != nullptr) SelectPalette(dc, previousPalette, TRUE);
}

TGraphicClass TStoredFileGraphic::StaticClass() {
  static const TGraphicClassInfo info{"TStoredFileGraphic", TGraphic::StaticClass(), nullptr};
  return &info;
}

void TStoredFileGraphic::SaveToStream(TStream& stream) {
  stream.WriteBuffer(stored_.Data.data(), static_cast<std::int64_t>(stored_.Data.size()));
}

void TStoredFileGraphic::Assign(TGraphic* source) {
  // ClassType is virtual, so the test uses the target's actual class: an icon refuses a metafile
  // although both keep a TStoredGraphic. Passing it is what makes the cast below valid; a null
  // source skips it and stores an empty value.
  if (source != nullptr && !source->InheritsFrom(ClassType())) return TGraphic::Assign(source);
  Store(source != nullptr ? static_cast<TStoredFileGraphic*>(source)->stored_ : TStoredGraphic{});
}

void TStoredFileGraphic::Store(TStoredGraphic stored) {
  stored_ = std::move(stored);
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) { graphic.Draw(*this, rect); }

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  graphic.Draw(*this, TRect{x, y, x + graphic.Width(), y + graphic.Height()});
}

}  // namespace vcl
