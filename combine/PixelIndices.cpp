/*
 * Turns rows of pixels into bytes that index a 256-entry table, and rearranges a grey-level table
 * to match. Where the row already holds such a byte, Decode returns a pointer into it; otherwise
 * it fills unpacked_, which the next Decode overwrites. A line must therefore be used before the
 * same reader decodes another, and threads need a reader each.
 */
#include "combine/PixelIndices.h"

#include "vcl/graphics/DibPixels.h"

namespace velmora {

PixelIndices::PixelIndices(const vcl::TBitmap& image, int width)
    : PixelIndices(image.BitCount(), image.ColorTable(), image.Image().RedMask, width) {
  image_ = &image;
}

PixelIndices::PixelIndices(int bitCount, std::vector<RGBQUAD> colorTable, std::uint32_t redMask,
                           int width)
    : width_(width), bitCount_(bitCount), colorTable_(std::move(colorTable)), redMask_(redMask) {
  if (bitCount_ == 1 || bitCount_ == 4 || bitCount_ == 16) {
    unpacked_.resize(static_cast<std::size_t>(width));
  }
}

bool PixelIndices::IsPalette() const { return bitCount_ <= 8; }

IndexedContributions PixelIndices::Index(const GreyContributions& byGrey) const {
  if (!IsPalette()) return byGrey;
  IndexedContributions byIndex{};
  for (std::size_t index = 0; index < byIndex.size(); ++index) {
    // Red alone stands for the grey level; a 16-colour table leaves entries 16 to 255 at
    // byGrey[0].
    const std::uint8_t red = index < colorTable_.size() ? colorTable_[index].rgbRed : 0;
    byIndex[index] = byGrey[red];
  }
  return byIndex;
}

// Needs the reader built from a bitmap; the other constructor leaves image_ null.
PixelIndices::Line PixelIndices::Row(int y) { return Decode(image_->ScanLine(y)); }

PixelIndices::Line PixelIndices::Decode(const std::uint8_t* line) {
  switch (bitCount_) {
    case 8:
      return {line, 1};
    case 24:
      return {line + 2, 3};  // bytes blue, green, red
    case 32:
      return {line + 2, 4};  // bytes blue, green, red, unused
    case 4:
      for (int x = 0; x < width_; ++x) {
        const std::uint8_t pair = line[x >> 1];
        unpacked_[static_cast<std::size_t>(x)] = (x & 1) ? (pair & 0x0F) : (pair >> 4);
      }
      break;
    case 1:
      for (int x = 0; x < width_; ++x) {
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        unpacked_[static_cast<std::size_t>(x)] = (line[x >> 3] >> (7 - (x & 7))) & 1;
      }
      break;
    default:  // 16 bits: the red channel under its mask, widened as TBitmap::Pixel does
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t pixel = line[2 * x] | static_cast<std::uint32_t>(line[2 * x + 1]) << 8;
        unpacked_[static_cast<std::size_t>(x)] = vcl::dib::ExpandChannel(pixel, redMask_);
      }
      break;
  }
  return {unpacked_.data(), 1};
}

}  // namespace velmora
