// TPicture, which holds one graphic of any class, and the process-wide
// picture registry that maps a file extension to a graphic class. A
// TPicture owns its graphic.
#pragma once

#include <memory>
#include <vector>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Graphic.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace vcl {

struct TFileFormat {
  String Extension;  // without the dot, as registered
  String Description;
  TGraphicClass GraphicClass;
};

class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return graphic_.get(); }
  // Stores a copy of graphic (a new instance of its class, assigned).
  void SetGraphic(TGraphic* graphic);
  // Takes the graphic over.
  void TakeGraphic(std::unique_ptr<TGraphic> graphic);
  // The content as a bitmap; content of another kind is replaced by a new
  // empty bitmap, a bitmap (or subclass) is used directly.
  TBitmap* Bitmap();
  int Width() const;
  int Height() const;

  // Chooses the class by extension through the registry; an empty or
  // unregistered extension raises EInvalidGraphic (msg::kUnknownExtension).
  // On failure the previous content stays.
  void LoadFromFile(const String& fileName);
  // An empty picture writes nothing.
  void SaveToFile(const String& fileName);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

  // The picture registry. Extensions compare without regard to ASCII case;
  // the latest registration of an extension wins.
  static void RegisterFileFormat(const String& extension, const String& description,
                                 TGraphicClass graphicClass);
  // Removes every registration naming graphicClass.
  static void UnregisterGraphicClass(TGraphicClass graphicClass);

 private:
  void Changed();
  std::unique_ptr<TGraphic> graphic_;
};

// Registered formats in registry order (built-in first), for the dialog and tests.
std::vector<TFileFormat> RegisteredFileFormats();
// The class registered for an extension (without the dot), or nullptr.
TGraphicClass GraphicClassForExtension(const String& extension);
// Open-dialog filter of every format whose class inherits graphicClass: an
// "all" entry first, then one entry per format ("desc (*.ext)|*.ext|...").
String GraphicFilter(TGraphicClass graphicClass);

}  // namespace vcl
