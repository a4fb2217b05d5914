// What the formats' backends provide (Codecs_linux: the format libraries, Codecs_win: the
// Windows imaging component) and the checks they share. A decoder fills a bitmap that
// PrepareBitmap made once the header's size has passed the checks, and reports every failure
// as EInvalidGraphic with its kind's message; library errors never unwind through library code
// (C++ exceptions are raised only after the library call has returned).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/Formats.h"

namespace velmora::formats {

// Message prefix of a kind ("PNG 画像が不正です: %s" ...).
const char* InvalidMessage(ImageKind kind);
[[noreturn]] void RaiseInvalid(ImageKind kind, const std::string& detail);

// Checks a header's size (at most PixelLimit() pixels, each side within int) and makes
// `bitmap` a 24-bit image of that size, rows top-down with bytes blue, green, red.
void PrepareBitmap(vcl::TBitmap& bitmap, ImageKind kind, std::uint64_t width, std::uint64_t height);

// 16-bit samples become 8 bits by their high byte.
constexpr std::uint8_t HighByte(std::uint16_t sample) {
  return static_cast<std::uint8_t>(sample >> 8);
}

// The backend's state for the life of an ImageFormats (on Windows COM and the imaging factory,
// started by the first image read or written).
class CodecRuntime {
 public:
  CodecRuntime();
  ~CodecRuntime();
  CodecRuntime(const CodecRuntime&) = delete;
  CodecRuntime& operator=(const CodecRuntime&) = delete;
};

// Decodes the first image of `data` into `bitmap` (which is left for the caller to discard on
// failure).
void DecodeImage(ImageKind kind, const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap);

// An 8-bit greyscale file of kind kPng or kTiff, rows top-down.
std::vector<std::uint8_t> EncodeGrey(ImageKind kind, int width, int height,
                                     const std::vector<std::uint8_t>& greys);

}  // namespace velmora::formats
