// BMP files built in code for the tests: every header field is a plain
// member, so a broken variant is one changed field. Colours are written as
// colour values (0x00BBGGRR, red in the low byte) so that expected pixels
// compare directly with TBitmap::Pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/Classes.h"

namespace test_support {

// Rows from the top; each value a palette index (1, 4, 8 bits), a raw pixel
// (16, 32 bits) or a colour value (24 bits).
using Rows = std::vector<std::vector<std::uint32_t>>;
// Pixel rows as an uncompressed file holds them, padded to 4 bytes.
std::vector<std::uint8_t> PackRows(int bitCount, const Rows& rows, bool bottomUp = true);

struct BmpLayout {
  std::string signature = "BM";
  std::uint32_t headerSize = 40;
  std::int32_t width = 0, height = 0;
  std::uint16_t planes = 1, bitCount = 24;
  std::uint32_t compression = 0, sizeImage = 0, clrUsed = 0;
  // In a header of 52 bytes or more, else after a 40-byte header.
  std::vector<std::uint32_t> masks;
  // Colour values; 3 bytes each under a core header, else 4.
  std::vector<std::uint32_t> colors;
  std::vector<std::uint8_t> pixels;          // as the file holds them
  std::size_t gap = 0;                       // bytes between the table and the pixels
  std::optional<std::uint32_t> pixelOffset;  // default: where the pixels are
  std::optional<std::uint32_t> fileSize;     // default: the real size
};
std::vector<std::uint8_t> Build(const BmpLayout& layout);

// An uncompressed bottom-up image of the given rows.
BmpLayout Uncompressed(int bitCount, const Rows& rows, std::vector<std::uint32_t> colors = {});
// An RLE8 / RLE4 image of width x height from its codes.
BmpLayout Rle(int bitCount, int width, int height, std::vector<std::uint8_t> codes,
              std::vector<std::uint32_t> colors);

// 2^bits grey levels.
std::vector<std::uint32_t> GreyTable(int bitCount);

std::unique_ptr<vcl::TMemoryStream> StreamOf(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> BytesOf(vcl::TMemoryStream& stream);
std::unique_ptr<vcl::TBitmap> LoadBitmap(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> SaveBitmap(vcl::TBitmap& bitmap);

// Every pixel's colour value, rows from the top.
using Pixels = std::vector<std::vector<vcl::TColor>>;
Pixels PixelsOf(const vcl::TBitmap& bitmap);

// Little-endian fields of a byte block, for checking what was written.
std::uint16_t U16At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);

// A 24-bit bitmap of width x height whose pixel (x, y) is TestBitmapPixel(x, y), written as a
// BMP file by the class library.
void WriteTestBitmap(const std::string& path, int width, int height);
// Red x, green y and blue 0x80.
vcl::TColor TestBitmapPixel(int x, int y);

}  // namespace test_support
