/*
 * Connects the format classes with the picture registry on one side and the codec backend on the
 * other. Loading reads the rest of the stream into memory and decodes it into a temporary bitmap;
 * the decoder calls back into PrepareBitmap, which applies the shared pixel limit and sizes the
 * bitmap before rows are stored. Saving runs the other way, from grey samples through the encoder
 * to the stream.
 */
#include "formats/Formats.h"

#include <limits>

#include "formats/Codecs.h"
#include "formats/FormatMessages.h"
#include "vcl/graphics/DibLayout.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::formats {
namespace {

struct Registration {
  const char* Extension;
  const char* Description;
  vcl::TGraphicClass GraphicClass;
};

std::vector<Registration> Registrations() {
  return {
      {"png", msg::kDescPng, TPngImage::StaticClass()},
      {"jpg", msg::kDescJpeg, TJpegImage::StaticClass()},
      {"jpeg", msg::kDescJpeg, TJpegImage::StaticClass()},
      {"jpe", msg::kDescJpeg, TJpegImage::StaticClass()},
      {"tif", msg::kDescTiff, TTiffImage::StaticClass()},
      {"tiff", msg::kDescTiff, TTiffImage::StaticClass()},
      {"gif", msg::kDescGif, TGifImage::StaticClass()},
  };
}

std::vector<std::uint8_t> RestOf(vcl::TStream& stream) {
  const std::int64_t left = stream.Size() - stream.Position();
  std::vector<std::uint8_t> bytes;
  if (left <= 0) return bytes;
  // Matters where size_t has 32 bits: with 5 GiB left, the cast below would give a 1 GiB buffer
  // for a 5 GiB read.
  if (static_cast<std::uint64_t>(left) > std::numeric_limits<std::size_t>::max())
    throw vcl::EOutOfMemory(vcl::msg::kOutOfMemory);
  bytes.resize(static_cast<std::size_t>(left));
  stream.ReadBuffer(bytes.data(), left);
  return bytes;
}

}  // namespace

namespace {
std::int64_t gPixelLimit = vcl::dib::kMaxPixels;
}  // namespace

std::int64_t PixelLimit() { return gPixelLimit; }
void SetPixelLimit(std::int64_t pixels) { gPixelLimit = std::min(pixels, vcl::dib::kMaxPixels); }

const char* InvalidMessage(ImageKind kind) {
  switch (kind) {
    case ImageKind::kPng:
      return msg::kInvalidPng;
    case ImageKind::kJpeg:
      return msg::kInvalidJpeg;
    case ImageKind::kTiff:
      return msg::kInvalidTiff;
    case ImageKind::kGif:
      break;
  }
  return msg::kInvalidGif;
}

void RaiseInvalid(ImageKind kind, const std::string& detail) {
  vcl::RaiseInvalidGraphic(InvalidMessage(kind), detail);
}

void PrepareBitmap(vcl::TBitmap& bitmap, ImageKind kind, std::uint64_t width,
                   std::uint64_t height) {
  // Each side is compared before the product is formed, so a huge side cannot wrap it to a small
  // number. With a limit of 100, 20 x 5 passes and 20 x 6 is refused.
  const auto limit = static_cast<std::uint64_t>(gPixelLimit);
  // A side of 0 counts as 1, as for bitmaps, so that neither side alone passes the limit.
  if (width > limit || height > limit ||
      std::max<std::uint64_t>(width, 1) * std::max<std::uint64_t>(height, 1) > limit) {
    RaiseInvalid(kind, vcl::Format(vcl::msg::kBmpTooLarge, {static_cast<std::int64_t>(width),
                                                            static_cast<std::int64_t>(height)}));
  }
  // Emptied first, so the format changes while there are no pixels. The decoders rely on 24 bits:
  // they store three bytes per pixel through ScanLine.
  bitmap.SetSize(0, 0);
  bitmap.SetPixelFormat(vcl::pf24bit);
  bitmap.SetSize(static_cast<int>(width), static_cast<int>(height));
}

vcl::TGraphicClass TFormatImage::StaticClass() {
  static const vcl::TGraphicClassInfo info{"TFormatImage", vcl::TBitmap::StaticClass(), nullptr};
  return &info;
}

void TFormatImage::LoadFromStream(vcl::TStream& stream) {
  const std::vector<std::uint8_t> bytes = RestOf(stream);
  vcl::TBitmap decoded;
  // A decoder that raises leaves before Assign, so this image keeps its old content.
  DecodeImage(Kind(), bytes.data(), bytes.size(), decoded);
  Assign(&decoded);
}

class ImageFormats::Runtime {
 public:
  CodecRuntime codecs;
};

// The runtime exists before the first registration and, as a member, goes only after the
// destructor's body has removed the classes.
ImageFormats::ImageFormats() : runtime_(std::make_unique<Runtime>()) {
  for (const Registration& r : Registrations())
    vcl::TPicture::RegisterFileFormat(r.Extension, r.Description, r.GraphicClass);
}

ImageFormats::~ImageFormats() {
  for (const Registration& r : Registrations())
    vcl::TPicture::UnregisterGraphicClass(r.GraphicClass);
}

void SaveGreyImage(vcl::TBitmap& bitmap, ImageKind kind, vcl::TStream& stream) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  if (width == 0 || height == 0)
    throw vcl::EInvalidGraphic(
        vcl::Format(msg::kEmptyImage, {vcl::String(kind == ImageKind::kTiff ? "TIFF" : "PNG")}));
  // Packed without row padding, as the encoders expect: pixel (x, y) is at y * width + x, so (1,
  // 2) of a 4-wide image is at 9.
  std::vector<std::uint8_t> greys;
  greys.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      greys.push_back(static_cast<std::uint8_t>(bitmap.Pixel(x, y) & 0xFF));
  // Encoded completely in memory first, so a failing encoder leaves the stream unwritten.
  const std::vector<std::uint8_t> file = EncodeGrey(kind, width, height, greys);
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

}  // namespace velmora::formats
