// TGraphic and the class values of the graphic family.
#include "vcl/graphics/Graphic.h"

#include "vcl/graphics/GraphicMessages.h"

namespace vcl {

// Compares addresses up the Parent chain, starting with the class itself, so a class counts as
// inheriting from itself. A null argument gives false, since the loop stops before comparing it.
bool TGraphicClassInfo::InheritsFrom(const TGraphicClassInfo* other) const {
  for (const TGraphicClassInfo* cls = this; cls != nullptr; cls = cls->Parent)
    if (cls == other) return true;
  return false;
}

TGraphicClass TGraphic::StaticClass() {
  // A single static instance gives the class one address, which InheritsFrom relies on.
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
  // Opened only once encoding has succeeded, since fmCreate empties an existing file.
  TFileStream file(fileName, fmCreate);
  encoded.SaveToStream(file);
}

void TGraphic::LoadFromClipboardFormat(std::uint16_t, HANDLE, HPALETTE) {}

// Leaves the three reference arguments as the caller set them.
void TGraphic::SaveToClipboardFormat(std::uint16_t&, HANDLE&, HPALETTE&) {}

// Throws for every source, null included, so a subclass must handle the kinds it accepts before
// calling this.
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

}  // namespace vcl
