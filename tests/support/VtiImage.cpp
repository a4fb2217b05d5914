/*
 * Builds test images in memory, reads single pixels back and serialises the whole image.
 * PatternImage fills the colour table and packs computed values into Rows; Value unpacks them by
 * the same bit layout, and Color turns them into the expected canvas colour. Packing and unpacking
 * must change together, and both depend on Stride for where a row starts.
 */
#include "tests/support/VtiImage.h"

namespace test_support {

namespace {

void PutU32(std::string& out, std::uint32_t value) {
  // Lowest byte first: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Widens a channel of `bits` bits to 8 by bit replication, as the bitmap's canvas reads it.
int Widen(std::uint32_t channel, int bits) {
  // For 5 bits this is channel << 3 | channel >> 2, so 31 gives 248 | 7 = 255 and 16 gives 128 | 4
  // = 132. The second shift needs bits to be at least 4.
  return static_cast<int>(channel << (8 - bits) | channel >> (2 * bits - 8));
}

std::uint32_t PatternValue(int bitCount, int x, int y) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
      // The remainder keeps the value within the depth, so it neither spills into neighbouring
      // pixels nor misses the colour table.
      return static_cast<std::uint32_t>(x * 7 + y * 13 + 1) % (1u << bitCount);
    case 16:
      return static_cast<std::uint32_t>((x * 3 % 32) << 10 | (y * 5 % 32) << 5 | (x + y) % 32);
    default:
      return static_cast<std::uint32_t>((x * 40 % 256) << 16 | (y * 50 % 256) << 8 |
                                        (x + 3 * y) % 256);
  }
}

}  // namespace

std::size_t VtiImage::Stride() const {
  // Rounds the row's bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) /
  // 32 = 4 units, 16 bytes.
  return (static_cast<std::size_t>(Width) * BitCount + 31) / 32 * 4;
}

std::uint32_t VtiImage::Value(int x, int y) const {
  const std::uint8_t* row = Rows.data() + static_cast<std::size_t>(y) * Stride();
  switch (BitCount) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
      return row[x / 8] >> (7 - x % 8) & 1;
    case 4:
      return row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 15;
    case 8:
      return row[x];
    case 16:
      return static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    default: {
      // At 32 bits the step is 4 bytes, but the fourth is left out of the value.
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * (BitCount / 8);
      return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    }
  }
}

vcl::TColor VtiImage::Color(int x, int y) const {
  const std::uint32_t value = Value(x, y);
  if (BitCount <= 8) {
    // An index beyond the table throws here instead of reading past its end.
    const RGBQUAD& c = Colors.at(value);
    return static_cast<vcl::TColor>(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
  }
  if (BitCount == 16)
    return static_cast<vcl::TColor>(
        RGB(Widen(value >> 10 & 31, 5), Widen(value >> 5 & 31, 5), Widen(value & 31, 5)));
  return static_cast<vcl::TColor>(RGB(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF));
}

std::string VtiImage::File() const {
  std::string out = DECODE_MAGIC;
  PutU32(out, static_cast<std::uint32_t>(Width));
  PutU32(out, static_cast<std::uint32_t>(Height));
  PutU16(out, static_cast<std::uint16_t>(BitCount));
  PutU16(out, static_cast<std::uint16_t>(Colors.size()));
  PutU32(out, Quirk);
  for (const RGBQUAD& c : Colors) {
    out += static_cast<char>(c.rgbBlue);
    out += static_cast<char>(c.rgbGreen);
    out += static_cast<char>(c.rgbRed);
    out += '\0';
  }
  out.append(Rows.begin(), Rows.end());
  return out;
}

VtiImage PatternImage(int bitCount, int width, int height) {
  VtiImage image;
  image.Width = width;
  image.Height = height;
  image.BitCount = bitCount;
  if (bitCount == 8)
    for (int i = 0; i < 256; ++i)
      image.Colors.push_back(
          RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0});
  if (bitCount == 4)
    for (int i = 0; i < 16; ++i)
      image.Colors.push_back(RGBQUAD{static_cast<BYTE>(i * 5), static_cast<BYTE>(255 - i * 17),
                                     static_cast<BYTE>(i * 17), 0});
  if (bitCount == 1) image.Colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  // Must be zeroed first: the 1-bit and 4-bit cases OR pixels into shared bytes, and the row
  // padding is never written.
  image.Rows.assign(image.Stride() * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = image.Rows.data() + static_cast<std::size_t>(y) * image.Stride();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = PatternValue(bitCount, x, y);
      switch (bitCount) {
        case 1:
          row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | value << (7 - x % 8));
          break;
        case 4:
          row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | value << (x % 2 == 0 ? 4 : 0));
          break;
        default:
          for (int byte = 0; byte < bitCount / 8; ++byte)
            row[static_cast<std::size_t>(x) * (bitCount / 8) + byte] =
                static_cast<std::uint8_t>(byte < 3 ? value >> (8 * byte) : 0);
      }
    }
  }
  return image;
}

}  // namespace test_support
