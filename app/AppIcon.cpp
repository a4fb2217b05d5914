/*
 * Paints the picture once as palette indices and turns that array into two forms. AppIconPixels
 * stacks the window frames and marks; DrawAppIcon looks each index up in IconPalette and sets
 * bitmap pixels, while AppIconFile writes the same indices as the bytes of an icon file, with a
 * mask made from the transparent pixels. Both outputs therefore follow any change to the drawing
 * or the palette.
 */
#include "app/AppIcon.h"

namespace velmora {

namespace {

// Indices of the colours used, in the order of the Windows 16-colour palette.
constexpr std::uint8_t kBlack = 0, kGreen = 2, kNavy = 4, kRed = 9, kWhite = 15;

// Both edges are included, so columns 8 to 13 are six pixels wide. Nothing is clipped: coordinates
// must stay within 0 to 15.
void Fill(TIconPixels& pixels, int left, int top, int right, int bottom, std::uint8_t colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x)
      pixels[static_cast<std::size_t>(y * kIconSize + x)] = colour;
  }
}

// A window frame over the given pixels (edges included): black border, a
// two-row dark-blue title bar, white inside.
void Frame(TIconPixels& pixels, int left, int top, int right, int bottom) {
  // The whole area goes black first; the two inner fills leave a border one pixel wide. For 0, 0,
  // 9, 8 the title bar takes rows 1 and 2 and the white rows 3 to 7, in columns 1 to 8.
  Fill(pixels, left, top, right, bottom, kBlack);
  Fill(pixels, left + 1, top + 1, right - 1, top + 2, kNavy);
  Fill(pixels, left + 1, top + 3, right - 1, bottom - 1, kWhite);
}

}  // namespace

TIconPixels AppIconPixels() {
  TIconPixels pixels;
  pixels.fill(kIconClear);
  // Painted back to front, as each frame covers part of the one before. The last one ends at 15,
  // the edge of the grid.
  Frame(pixels, 0, 0, 9, 8);
  Frame(pixels, 3, 3, 12, 11);
  Frame(pixels, 6, 6, 15, 15);
  Fill(pixels, 8, 10, 13, 11, kRed);
  Fill(pixels, 8, 13, 13, 14, kGreen);
  return pixels;
}

// RGBQUAD lists blue, green, red, so the entry at index 4, with 0x80 first, is navy and the one at
// index 9 is red. The order must match the index constants above.
const std::array<RGBQUAD, 16>& IconPalette() {
  static const std::array<RGBQUAD, 16> palette{{
      {0x00, 0x00, 0x00, 0},
      {0x00, 0x00, 0x80, 0},
      {0x00, 0x80, 0x00, 0},
      {0x00, 0x80, 0x80, 0},
      {0x80, 0x00, 0x00, 0},
      {0x80, 0x00, 0x80, 0},
      {0x80, 0x80, 0x00, 0},
      {0xC0, 0xC0, 0xC0, 0},
      {0x80, 0x80, 0x80, 0},
      {0x00, 0x00, 0xFF, 0},
      {0x00, 0xFF, 0x00, 0},
      {0x00, 0xFF, 0xFF, 0},
      {0xFF, 0x00, 0x00, 0},
      {0xFF, 0x00, 0xFF, 0},
      {0xFF, 0xFF, 0x00, 0},
      {0xFF, 0xFF, 0xFF, 0},
  }};
  return palette;
}

void DrawAppIcon(vcl::TBitmap& bitmap, vcl::TColor background) {
  const TIconPixels pixels = AppIconPixels();
  // The pixels are set at 24 bits, so each holds its exact colour until the finished picture is
  // reduced to 4 bits at the end.
  bitmap.SetPixelFormat(vcl::pf24bit);
  bitmap.SetSize(kIconSize, kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const std::uint8_t index = pixels[static_cast<std::size_t>(y * kIconSize + x)];
      if (index == kIconClear) {
        bitmap.SetPixel(x, y, background);
      } else {
        const RGBQUAD& c = IconPalette()[index];
        // TColor has red in the low byte: navy, with blue 0x80, becomes 0x800000.
        bitmap.SetPixel(x, y, c.rgbRed | (c.rgbGreen << 8) | (c.rgbBlue << 16));
      }
    }
  }
  bitmap.SetPixelFormat(vcl::pf4bit);
}

namespace {

// Low byte first, as the icon format requires: 22 is written as 0x16, 0x00.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::vector<std::uint8_t> AppIconFile() {
  constexpr std::uint32_t kColourBytes = kIconSize * kIconSize / 2;  // 4 bits, rows of 8 bytes
  constexpr std::uint32_t kMaskStride = 4;                           // 16 bits padded to 32
  // Header 40, palette 64, colours 128 and mask 64 bytes: 296 in all. It must equal what is
  // appended after the directory.
  constexpr std::uint32_t kImageBytes = 40 + 16 * 4 + kColourBytes + kMaskStride * kIconSize;
  std::vector<std::uint8_t> out;
  // Icon directory with one entry.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  out.insert(out.end(), {kIconSize, kIconSize, 16, 0});
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, kImageBytes);
  // The image starts at byte 22, after the 6-byte directory head and its single 16-byte entry.
  Put32(out, 6 + 16);
  // The image: a bitmap header of twice the height (colours, then mask).
  Put32(out, 40);
  Put32(out, kIconSize);
  Put32(out, 2 * kIconSize);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, kColourBytes + kMaskStride * kIconSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);
  Put32(out, 0);
  for (const RGBQUAD& c : IconPalette())
    out.insert(out.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
  const TIconPixels pixels = AppIconPixels();
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * kIconSize + x)]; };
  for (int y = kIconSize - 1; y >= 0; --y) {  // rows bottom up
    for (int x = 0; x < kIconSize; x += 2) {
      // The clear index 0xFF does not fit in 4 bits. Black is used because an icon's colours are
      // XORed onto the masked screen, where anything but black would alter the background.
      const std::uint8_t high = at(x, y) == kIconClear ? kBlack : at(x, y);
      const std::uint8_t low = at(x + 1, y) == kIconClear ? kBlack : at(x + 1, y);
      // The left pixel goes in the high half: white followed by black gives 0xF0.
      out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
  }
  for (int y = kIconSize - 1; y >= 0; --y) {
    std::uint32_t bits = 0;  // 1 = transparent, leftmost pixel in the top bit
    for (int x = 0; x < kIconSize; ++x) {
      // Column 0 sets bit 31 and column 15 bit 16, so the two top bytes hold the whole row and the
      // two zero bytes pad it to 32 bits.
      if (at(x, y) == kIconClear) bits |= 0x80000000u >> x;
    }
    out.insert(out.end(), {static_cast<std::uint8_t>(bits >> 24),
                           static_cast<std::uint8_t>(bits >> 16), 0, 0});
  }
  return out;
}

}  // namespace velmora
