// Grey images for the engine, the command-line tool and the program: written as BMP files of
// every pixel layout the engine reads (through the field-by-field builder of BmpBuilder.h), with
// green and blue unlike red (only red is a grey level), plus an icon and a metafile; and an
// independent reader of the BMP files the tool writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Grey levels, rows top-down.
struct GreyImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Grey;

  static GreyImage Uniform(int width, int height, std::uint8_t grey);
  // Each pixel's grey from a function of (x, y).
  template <class Level>
  static GreyImage Drawn(int width, int height, Level level) {
    GreyImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.Grey.push_back(static_cast<std::uint8_t>(level(x, y)));
    }
    return image;
  }
  std::uint8_t At(int x, int y) const { return Grey[static_cast<std::size_t>(y * Width + x)]; }
};

enum class GreyLayout {
  k24,         // bytes blue, green, red
  k32,         // bytes blue, green, red, unused
  k8Palette,   // a reversed grey ramp as colour table: index 255 - grey
  k4Palette,   // the image's distinct greys (at most 16) as colour table
  k1Palette,   // two greys
  k16Rgb555,   // 5 bits per channel; greys must survive bit replication
  k24TopDown,  // negative height
};

std::vector<std::uint8_t> EncodeBmp(const GreyImage& image, GreyLayout layout);
// A 1 x 1 icon and a placeable metafile: kinds that count as empty images.
std::vector<std::uint8_t> EncodeIcon();
std::vector<std::uint8_t> EncodePlaceableMetafile();

// A result file read back by this reader, not by the class library.
struct BmpFile {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB per pixel, rows top-down
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};
// Checks the layout of the tool's result files on the way: "BM", a 40-byte
// header, no colour table, uncompressed, bottom-up rows padded to 4 bytes.
BmpFile DecodeResultBmp(const std::vector<std::uint8_t>& bytes);

}  // namespace test_support
