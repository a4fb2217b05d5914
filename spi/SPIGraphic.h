// The graphic classes that hold an image decoded by a plug-in: TSPIGraphic (the image exactly
// as a plug-in delivered it) and TSPIBitmap (a bitmap of the class library that loads through
// the plug-ins, the class registered for every plug-in extension), and the start-up and
// shut-down of the module they form. A TSPIGraphic owns its decoding source and the palette it
// built.
#pragma once

#include <functional>
#include <memory>

#include "spi/SPIDecode.h"
#include "spi/SPIMessages.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/Classes.h"
#include "win32/Win32.h"

namespace spi {

// Loading a stream under a name (TSPIBitmap's OnLoadFromStreamWithName).
using TSPILoadFromStreamWithNameEvent =
    std::function<void(vcl::TStream& stream, const String& fileName)>;

// One image decoded by a plug-in, exactly as delivered. It cannot be resized; it draws with
// StretchDIBits and writes itself as a Windows bitmap stream.
class TSPIGraphic : public vcl::TGraphic {
  VCL_GRAPHIC_CLASS(TSPIGraphic, vcl::TGraphic)
 public:
  TSPIGraphic() = default;
  ~TSPIGraphic() override;
  TSPIGraphic(const TSPIGraphic&) = delete;
  TSPIGraphic& operator=(const TSPIGraphic&) = delete;

  void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) override;
  bool GetEmpty() override;
  // The number of rows (biHeight as stored is negative for a top-down image).
  int GetHeight() override;
  HPALETTE GetPalette() override;  // owned by the graphic
  int GetWidth() override;
  void SetHeight(int) override {}
  void SetWidth(int) override {}
  // Raise EInvalidGraphic (msg::kCouldNotDecode) when no plug-in decodes the data; the graphic
  // is empty then.
  void LoadFromFile(const vcl::String& fileName) override;
  void LoadFromStream(vcl::TStream& stream) override;
  virtual void LoadFromStreamWithName(vcl::TStream& stream, const vcl::String& fileName);
  // The Windows bitmap stream; an empty graphic writes nothing.
  void SaveToStream(vcl::TStream& stream) override;
  void LoadFromClipboardFormat(std::uint16_t, HANDLE, HPALETTE) override {}
  void SaveToClipboardFormat(std::uint16_t&, HANDLE&, HPALETTE&) override {}

  bool IsFourBit();
  // A new graphic of that class holding the image; this graphic is empty afterwards.
  std::unique_ptr<vcl::TGraphic> ConvertTo(vcl::TGraphicClass graphicClass);

 private:
  void UpdateInfo();
  void Decode();
  void FreeData();

  std::unique_ptr<TInSPIAbleData> data_;
  std::int32_t height_ = 0;
  std::int32_t width_ = 0;
  HPALETTE palette_ = nullptr;
  std::int32_t infoSize_ = 0;
  std::int32_t imageSize_ = 0;
  std::int32_t colorCount_ = 0;
  bool fourBit_ = false;
  bool infoValid_ = false;
};

// A bitmap that loads through a TSPIGraphic or, failing that, the class library's own bitmap
// reader (a ".BMP" name tries the reader first), and then holds the result as an ordinary
// bitmap. A load that fails raises EInvalidGraphic (msg::kCouldNotDecode) and keeps the image.
class TSPIBitmap : public vcl::TBitmap {
  VCL_GRAPHIC_CLASS(TSPIBitmap, vcl::TBitmap)
 public:
  TSPIBitmap();
  TSPIBitmap(const TSPIBitmap&) = delete;
  TSPIBitmap& operator=(const TSPIBitmap&) = delete;

  void Assign(vcl::TGraphic* source) override;
  void LoadFromFile(const vcl::String& fileName) override;
  void LoadFromStream(vcl::TStream& stream) override;
  // Takes over a freshly loaded graphic (or null, which raises) and frees it in any case.
  virtual void TakeGraphic(std::unique_ptr<vcl::TGraphic> graphic);
  virtual void LoadFromStreamWithName(vcl::TStream& stream, const vcl::String& fileName);

  // Always this bitmap's own LoadFromStreamWithName; writing is ignored.
  const TSPILoadFromStreamWithNameEvent& OnLoadFromStreamWithName() const {
    return onLoadFromStreamWithName_;
  }
  void SetOnLoadFromStreamWithName(const TSPILoadFromStreamWithNameEvent&) {}

 private:
  // The class that this bitmap's class derives from directly.
  vcl::TGraphicClass DirectBase() const { return ClassType()->Parent; }
  vcl::TProgressEvent Relay();
  // Runs `load`, then reports the final "Loaded Graphic" event however it ended.
  template <class Load>
  void LoadReporting(Load&& load);

  TSPILoadFromStreamWithNameEvent onLoadFromStreamWithName_;
};

// A new graphic of `graphicClass` holding `source`'s image; `source` keeps its own.
std::unique_ptr<vcl::TGraphic> ConvertGraphic(TSPIGraphic& source, vcl::TGraphicClass graphicClass);

// Try the two classes (the bitmap class first when isBmp) and return the first graphic that
// loads, or null. Every failure of a trial is dropped; after a failed stream trial the stream's
// position is put back.
std::unique_ptr<vcl::TGraphic> LoadGraphicFile(vcl::TGraphicClass spiGraphicClass,
                                               const vcl::String& fileName,
                                               vcl::TGraphicClass bitmapClass, bool isBmp,
                                               const vcl::TProgressEvent& progressHandler);
std::unique_ptr<vcl::TGraphic> LoadGraphicStream(vcl::TGraphicClass spiGraphicClass,
                                                 vcl::TStream& stream, const vcl::String& fileName,
                                                 vcl::TGraphicClass bitmapClass, bool isBmp,
                                                 const vcl::TProgressEvent& progressHandler);

// ---- Module start-up and shut-down ----------------------------------------------------------
// Start-up: plug-in extensions registered from then on use TSPIBitmap. Shut-down: every picture
// registry entry naming TSPIBitmap is removed.
void SPIBmpInitialize();
void SPIBmpFinalize();

// Runs the start-up on construction and the shut-down on destruction; one per program run,
// created before the plug-in set.
class SPIBmpModule {
 public:
  SPIBmpModule() { SPIBmpInitialize(); }
  ~SPIBmpModule() { SPIBmpFinalize(); }
  SPIBmpModule(const SPIBmpModule&) = delete;
  SPIBmpModule& operator=(const SPIBmpModule&) = delete;
};

}  // namespace spi
