#include "combine/PixelIndices.h"

namespace velmora {

PixelIndices::PixelIndices(const vcl::TBitmap& image, int width)
    : image_(image), width_(width), bitCount_(image.BitCount()) {
  if (bitCount_ == 1 || bitCount_ == 4 || bitCount_ == 16) {
    unpacked_.resize(static_cast<std::size_t>(width));
  }
}

bool PixelIndices::IsPalette() const { return bitCount_ <= 8; }

IndexedContributions PixelIndices::Index(const GreyContributions& byGrey) const {
  if (!IsPalette()) return byGrey;
  const auto& colors = image_.ColorTable();
  IndexedContributions byIndex{};
  for (std::size_t index = 0; index < byIndex.size(); ++index) {
    const std::uint8_t red = index < colors.size() ? colors[index].rgbRed : 0;
    byIndex[index] = byGrey[red];
  }
  return byIndex;
}

PixelIndices::Line PixelIndices::Row(int y) {
  const std::uint8_t* line = image_.ScanLine(y);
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
        unpacked_[static_cast<std::size_t>(x)] = (line[x >> 3] >> (7 - (x & 7))) & 1;
      }
      break;
    default:  // 16 bits: the channel masks decide, TBitmap knows them
      for (int x = 0; x < width_; ++x) {
        unpacked_[static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(image_.Pixel(x, y) & 0xFF);
      }
      break;
  }
  return {unpacked_.data(), 1};
}

}  // namespace velmora
