// TPicture and the picture registry: the one table from file extension to
// graphic class. Registering an extension that is already present replaces
// that entry in place (the latest registration wins and the entry keeps its
// place in the filter); unregistering a class removes its entries, so an
// extension it had taken over is then absent rather than falling back to an
// earlier registration.
#include "vcl/graphics/Picture.h"

#include <algorithm>

#include "vcl/graphics/GraphicMessages.h"
#include "vcl/graphics/Icon.h"
#include "vcl/graphics/Metafile.h"

namespace vcl {
namespace {

std::vector<TFileFormat>& Registry() {
  // Built on first use, so a registration made while other static objects are being initialised
  // already finds the built-in formats. Callers get a reference and change this one table.
  static std::vector<TFileFormat> formats{
      {"bmp", msg::kDescBitmap, TBitmap::StaticClass()},
      {"ico", msg::kDescIcon, TIcon::StaticClass()},
      {"wmf", msg::kDescMetafile, TMetafile::StaticClass()},
      {"emf", msg::kDescEnhMetafile, TMetafile::StaticClass()},
  };
  return formats;
}

String WithoutDot(const String& extension) {
  // Removes a single leading dot, ".ico" becoming "ico"; the empty test comes first because
  // front() needs at least one character.
  return !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
}

}  // namespace

std::vector<TFileFormat> RegisteredFileFormats() { return Registry(); }

// Expects the extension without its dot, as the table stores it: "BMP" finds the bitmap class,
// ".bmp" finds nothing.
TGraphicClass GraphicClassForExtension(const String& extension) {
  for (const TFileFormat& format : Registry())
    if (SameText(format.Extension, extension)) return format.GraphicClass;
  return nullptr;
}

// Collects the patterns for the "all" entry and the single entries in one pass. With only the
// built-in formats, TMetafile gives "*.wmf;*.emf" as the joint pattern, followed by one entry for
// each. If no class matches, the result is empty, without an "all" entry.
String GraphicFilter(TGraphicClass graphicClass) {
  String patterns, entries;
  for (const TFileFormat& format : Registry()) {
    if (!format.GraphicClass->InheritsFrom(graphicClass)) continue;
    const String pattern = "*." + format.Extension;
    patterns += (patterns.empty() ? "" : ";") + pattern;
    entries += "|" + format.Description + " (" + pattern + ")|" + pattern;
  }
  if (patterns.empty()) return "";
  return String(msg::kAllFormats) + " (" + patterns + ")|" + patterns + entries;
}

void TPicture::RegisterFileFormat(const String& extension, const String& description,
                                  TGraphicClass graphicClass) {
  TFileFormat format{WithoutDot(extension), description, graphicClass};
  auto& formats = Registry();
  const auto existing = std::find_if(formats.begin(), formats.end(), [&](const TFileFormat& f) {
    return SameText(f.Extension, format.Extension);
  });
  if (existing != formats.end())
    *existing = std::move(format);
  else
    formats.push_back(std::move(format));
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass) {
  // Compares the class exactly, so formats registered for its subclasses stay.
  std::erase_if(Registry(), [&](const TFileFormat& f) { return f.GraphicClass == graphicClass; });
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  // Replaces whatever OnChange handler the graphic had, so that its later changes are reported as
  // changes of the picture. Capturing this works because the picture owns the graphic and cannot
  // be copied.
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(TGraphic* graphic) {
  // The copy is complete before the old graphic is released, so a failing Assign keeps the old
  // content and the picture's own graphic can be passed in. A null graphic empties the picture.
  std::unique_ptr<TGraphic> copy;
  if (graphic != nullptr) {
    copy.reset(graphic->ClassType()->Create());
    copy->Assign(graphic);
  }
  TakeGraphic(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  // The cast also fails for an empty picture, which then gets a new bitmap as well. That
  // replacement fires OnChange, even though the caller only asked for the bitmap.
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) return bitmap;
  TakeGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(graphic_.get());
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const String& fileName) {
  const String extension = WithoutDot(ExtractFileExt(fileName));
  const TGraphicClass graphicClass = GraphicClassForExtension(extension);
  // A class registered without a Create function is reported in the same way as an unknown
  // extension.
  if (graphicClass == nullptr || graphicClass->Create == nullptr)
    throw EInvalidGraphic(Format(msg::kUnknownExtension, {extension}));
  std::unique_ptr<TGraphic> loaded(graphicClass->Create());
  // Set before loading so that progress during the read reaches the picture's handler. OnChange is
  // connected only in TakeGraphic, so a load notifies the picture once, after it has succeeded.
  loaded->OnProgress = OnProgress;
  loaded->LoadFromFile(fileName);
  TakeGraphic(std::move(loaded));
}

void TPicture::SaveToFile(const String& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}

}  // namespace vcl
