#include "spi/PluginDib.h"

#include "vcl/graphics/ByteReader.h"
#include "vcl/graphics/DibLayout.h"
#include "vcl/graphics/DibPixels.h"
#include "vcl/graphics/GraphicMessages.h"
#include "win32/Win32.h"

namespace spi {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kMaskBytes = 12;

}  // namespace

std::optional<PluginDibLayout> CheckPluginDib(std::span<const std::uint8_t> info,
                                              std::size_t bitsSize) {
  try {
    vcl::ByteReader reader(info, vcl::msg::kInvalidBitmap);
    const std::uint32_t headerSize = reader.U32();
    if (headerSize != kInfoHeaderSize && headerSize != kV4HeaderSize && headerSize != kV5HeaderSize)
      return std::nullopt;
    const std::int32_t width = reader.I32();
    const std::int32_t height = reader.I32();
    reader.Skip(2);  // biPlanes
    const int bitCount = reader.U16();
    // Compressed rows are sized by rules of their own, which the size check below does not
    // cover; colour masks take the depths and values that the bitmap reader takes.
    const std::uint32_t compression = reader.U32();
    if (compression != BI_RGB && compression != BI_BITFIELDS) return std::nullopt;
    reader.Skip(12);  // biSizeImage, biXPelsPerMeter, biYPelsPerMeter
    const std::uint32_t clrUsed = reader.U32();
    reader.Skip(4);  // biClrImportant
    const bool masked = compression == BI_BITFIELDS;
    if (masked) {
      // Behind a 40-byte header, or the first fields of a V4 or V5 header: at byte 40 either way.
      vcl::dib::ChannelMasks masks;
      masks.Red = reader.U32();
      masks.Green = reader.U32();
      masks.Blue = reader.U32();
      if ((bitCount != 16 && bitCount != 32) || !vcl::dib::AreValidMasks(masks, bitCount))
        return std::nullopt;
    }

    // An image without pixels is no decoded image.
    if (width == 0 || height == 0) return std::nullopt;
    const vcl::dib::Geometry geometry = vcl::dib::CheckGeometry(width, height, bitCount);
    const std::uint32_t colorCount = vcl::dib::CheckColorCount(bitCount, clrUsed);

    PluginDibLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = bitCount;
    layout.ColorCount = static_cast<std::int32_t>(colorCount);
    layout.ColorTableOffset = static_cast<std::int32_t>(
        headerSize == kInfoHeaderSize && masked ? kInfoHeaderSize + kMaskBytes : headerSize);
    layout.InfoSize = layout.ColorTableOffset + static_cast<std::int32_t>(4 * colorCount);
    layout.ImageSize = static_cast<std::int32_t>(geometry.ImageSize);
    if (info.size() < static_cast<std::size_t>(layout.InfoSize) || bitsSize < geometry.ImageSize)
      return std::nullopt;
    return layout;
  } catch (const vcl::EInvalidGraphic&) {
    return std::nullopt;
  }
}

}  // namespace spi
