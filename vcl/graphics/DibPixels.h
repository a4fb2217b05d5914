// Pixel access and conversion on a TDibImage: colour values from and into
// every pixel format, channel masks, nearest colour-table entries. Shared by
// TBitmap, the BMP reader and the format conversion. Coordinates are not
// checked here; callers check them against the image.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics/DibImage.h"

namespace vcl::dib {

struct ChannelMasks {
  std::uint32_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const ChannelMasks&) const = default;
};
inline constexpr ChannelMasks kMasks555{0x7C00, 0x03E0, 0x001F};
inline constexpr ChannelMasks kMasks565{0xF800, 0x07E0, 0x001F};
inline constexpr ChannelMasks kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

ChannelMasks MasksOf(const TDibImage& image);
// Each mask a run of contiguous bits (or 0) within bitCount bits, the three
// disjoint and not all 0.
bool AreValidMasks(const ChannelMasks& masks, int bitCount);

// The channel under mask widened to 8 bits by bit replication (a channel of
// more than 8 bits keeps its top 8).
std::uint8_t ExpandChannel(std::uint32_t pixel, std::uint32_t mask);
// An 8-bit channel value cut to the width of mask, in mask's place.
std::uint32_t PackChannel(std::uint8_t value, std::uint32_t mask);

// Colour value (red in bits 0-7) of a colour-table entry, and back.
inline std::uint32_t RgbOf(const RGBQUAD& q) {
  return q.rgbRed | static_cast<std::uint32_t>(q.rgbGreen) << 8 |
         static_cast<std::uint32_t>(q.rgbBlue) << 16;
}
RGBQUAD QuadOf(std::uint32_t rgb);
// Index of the entry nearest to rgb (squared distance, first on ties); 0
// for an empty table.
std::uint8_t NearestIndex(const std::vector<RGBQUAD>& table, std::uint32_t rgb);

// A new image, zero-filled unless the caller is about to write every byte of
// it (kUnfilled). masks apply to 16 bits only (32 bits always take
// kMasks888); table to palette formats.
enum class PixelFill { kZero, kUnfilled };
TDibImage NewImage(int width, int height, int bitCount, ChannelMasks masks = kMasks555,
                   std::vector<RGBQUAD> table = {}, PixelFill fill = PixelFill::kZero);

// Stored colour-table index of a palette-format pixel.
std::uint8_t ReadIndex(const TDibImage& image, int x, int y);
void WriteIndex(TDibImage& image, int x, int y, std::uint8_t index);
// Colour value of a pixel (index beyond the table: black) and its store;
// see TBitmap::Pixel for the rules.
std::uint32_t ReadRgb(const TDibImage& image, int x, int y);
void WriteRgb(TDibImage& image, int x, int y, std::uint32_t rgb);

// The image in another bit depth, colours kept as TBitmap::SetPixelFormat
// describes. masks apply to a 16-bit target.
TDibImage Convert(const TDibImage& source, int bitCount, ChannelMasks masks);

}  // namespace vcl::dib
