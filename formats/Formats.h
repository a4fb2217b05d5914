// The common image formats of velmora-cli: PNG, JPEG, TIFF and GIF as graphic classes of the
// picture registry, and greyscale PNG and TIFF writers for its result. The program does not use
// them; the tool registers them (ImageFormats) before it loads plug-ins, so that a plug-in that
// claims one of their extensions takes it over.
//
// Each class reads its whole file and holds the first image in it as an ordinary 24-bit bitmap:
// grey, palette and RGB images with 1 to 16 bits per sample, the colour samples as stored
// (alpha and transparency are ignored, never blended), 16-bit samples reduced to their high
// byte (v >> 8). Anything else raises EInvalidGraphic with the format's message and the image
// stays as it was. Saving writes a Windows bitmap, as for any bitmap. Backends: the format
// libraries on Linux (*_linux.cpp), the Windows imaging component elsewhere (*_win.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/Classes.h"

namespace velmora::formats {

enum class ImageKind { kPng, kJpeg, kTiff, kGif };

// A bitmap that loads one file format.
class TFormatImage : public vcl::TBitmap {
 public:
  static vcl::TGraphicClass StaticClass();
  vcl::TGraphicClass ClassType() const override { return StaticClass(); }
  // From the stream's position to its end.
  void LoadFromStream(vcl::TStream& stream) override;
  virtual ImageKind Kind() const = 0;
};

#define VELMORA_FORMAT_IMAGE(Self, kind)                        \
  class Self : public TFormatImage {                            \
    VCL_GRAPHIC_CLASS(Self, TFormatImage)                       \
   public:                                                      \
    ImageKind Kind() const override { return ImageKind::kind; } \
  }

VELMORA_FORMAT_IMAGE(TPngImage, kPng);
VELMORA_FORMAT_IMAGE(TJpegImage, kJpeg);
VELMORA_FORMAT_IMAGE(TTiffImage, kTiff);
VELMORA_FORMAT_IMAGE(TGifImage, kGif);

#undef VELMORA_FORMAT_IMAGE

// The formats' registrations for as long as it lives: png; jpg, jpeg, jpe; tif, tiff; gif.
// On Windows it also holds the thread's COM initialisation, which the imaging component needs,
// from the first image read or written.
// One at a time, on the thread that loads the files.
class ImageFormats {
 public:
  ImageFormats();
  ~ImageFormats();
  ImageFormats(const ImageFormats&) = delete;
  ImageFormats& operator=(const ImageFormats&) = delete;

 private:
  class Runtime;
  std::unique_ptr<Runtime> runtime_;
};

// The largest image the readers accept, in pixels (a side of 0 counting as 1): dib::kMaxPixels,
// as for bitmaps, unless lowered (the fuzz harnesses keep their runs' memory small with it).
std::int64_t PixelLimit();
void SetPixelLimit(std::int64_t pixels);

// The grey levels of `bitmap` (each pixel's red sample) as an 8-bit greyscale file of `kind`
// (kPng or kTiff; TIFF uncompressed), written to `stream`. Needs an ImageFormats alive.
void SaveGreyImage(vcl::TBitmap& bitmap, ImageKind kind, vcl::TStream& stream);

}  // namespace velmora::formats
