/*
 * Routes each decode or encode request to the function for its image kind and keeps no state of
 * its own.
 */
#include "formats/LibraryCodecs.h"

namespace velmora::formats {

// The libraries keep no state between calls.
CodecRuntime::CodecRuntime() = default;
CodecRuntime::~CodecRuntime() = default;

void DecodeImage(ImageKind kind, const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap) {
  switch (kind) {
    case ImageKind::kPng:
      return DecodePng(data, size, bitmap);
    case ImageKind::kJpeg:
      return DecodeJpeg(data, size, bitmap);
    case ImageKind::kTiff:
      return DecodeTiff(data, size, bitmap);
    case ImageKind::kGif:
      // GIF leaves the switch for the call below it, as would any value outside the enumerators.
      break;
  }
  DecodeGif(data, size, bitmap);
}

std::vector<std::uint8_t> EncodeGrey(ImageKind kind, int width, int height,
                                     const std::vector<std::uint8_t>& greys) {
  // Every kind but kTiff yields PNG bytes, so a caller passing kJpeg would get a PNG file.
  return kind == ImageKind::kTiff ? EncodeGreyTiff(width, height, greys)
                                  : EncodeGreyPng(width, height, greys);
}

}  // namespace velmora::formats
