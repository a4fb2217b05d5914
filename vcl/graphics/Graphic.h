// TGraphic, the abstract image of the class library, and the class values
// of its family, through which the picture registry creates graphics by
// extension.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/graphics/Canvas.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace vcl {

enum TProgressStage : std::uint8_t { psStarting = 0, psRunning = 1, psEnding = 2 };
using TProgressEvent =
    std::function<void(TObject* sender, TProgressStage stage, std::uint8_t percentDone,
                       bool redrawNow, const TRect& r, const String& msg)>;

class TGraphic;

// Class values of the graphic family: the registry stores one per extension,
// creates instances through it and answers "is this class or a subclass".
struct TGraphicClassInfo {
  const char* Name;
  const TGraphicClassInfo* Parent;  // nullptr for TGraphic itself
  TGraphic* (*Create)();            // nullptr for abstract classes
  bool InheritsFrom(const TGraphicClassInfo* other) const;
};
using TGraphicClass = const TGraphicClassInfo*;

#define VCL_GRAPHIC_CLASS(Self, Base)                                                          \
 public:                                                                                       \
  static ::vcl::TGraphicClass StaticClass() {                                                  \
    static const ::vcl::TGraphicClassInfo info{#Self, Base::StaticClass(),                     \
                                               []() -> ::vcl::TGraphic* { return new Self; }}; \
    return &info;                                                                              \
  }                                                                                            \
  ::vcl::TGraphicClass ClassType() const override { return StaticClass(); }

class TGraphic : public TObject {
 public:
  static TGraphicClass StaticClass();
  virtual TGraphicClass ClassType() const;
  bool InheritsFrom(TGraphicClass cls) const { return ClassType()->InheritsFrom(cls); }
  String ClassName() const { return ClassType()->Name; }

  bool Empty() { return GetEmpty(); }
  int Width() { return GetWidth(); }
  int Height() { return GetHeight(); }

  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
  virtual bool GetEmpty() = 0;
  virtual int GetHeight() = 0;
  virtual HPALETTE GetPalette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}
  virtual int GetWidth() = 0;
  virtual void SetHeight(int height) = 0;
  virtual void SetWidth(int width) = 0;
  // By file: opens a TFileStream and reads / writes through the stream forms.
  virtual void LoadFromFile(const String& fileName);
  virtual void SaveToFile(const String& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  virtual void LoadFromClipboardFormat(std::uint16_t format, HANDLE data, HPALETTE palette);
  virtual void SaveToClipboardFormat(std::uint16_t& format, HANDLE& data, HPALETTE& palette);
  // Copies source's image; the base raises EConvertError for unknown kinds.
  virtual void Assign(TGraphic* source);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

 protected:
  virtual void Changed();
  void Progress(TObject* sender, TProgressStage stage, std::uint8_t percentDone, bool redrawNow,
                const TRect& r, const String& msg);
};

}  // namespace vcl
