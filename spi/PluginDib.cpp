#include "spi/PluginDib.h"

#include "vcl/ByteReader.h"
#include "vcl/DibLayout.h"
#include "vcl/GraphicMessages.h"
#include "win32/Win32.h"

namespace spi {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;

}  // namespace

std::optional<PluginDibLayout> CheckPluginDib(std::span<const std::uint8_t> info,
                                              std::size_t bitsSize) {
  try {
    vcl::ByteReader reader(info, vcl::msg::kInvalidBitmap);
    // The colour table is copied from behind 40 bytes, while GDI and the bitmap reader look for
    // it behind biSize bytes: only a plain 40-byte header keeps the two in step.
    if (reader.U32() != kInfoHeaderSize) return std::nullopt;
    const std::int32_t width = reader.I32();
    const std::int32_t height = reader.I32();
    reader.Skip(2);  // biPlanes
    const int bitCount = reader.U16();
    // Compressed rows and colour masks are sized by rules of their own, which the size check
    // below does not cover.
    if (reader.U32() != BI_RGB) return std::nullopt;
    reader.Skip(12);  // biSizeImage, biXPelsPerMeter, biYPelsPerMeter
    const std::uint32_t clrUsed = reader.U32();

    // An image without pixels is no decoded image.
    if (width == 0 || height == 0) return std::nullopt;
    const vcl::dib::Geometry geometry = vcl::dib::CheckGeometry(width, height, bitCount);
    const std::uint32_t colorCount = vcl::dib::CheckColorCount(bitCount, clrUsed);

    PluginDibLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = bitCount;
    layout.ColorCount = static_cast<std::int32_t>(colorCount);
    layout.InfoSize = static_cast<std::int32_t>(kInfoHeaderSize + 4 * colorCount);
    layout.ImageSize = static_cast<std::int32_t>(geometry.ImageSize);
    if (info.size() < static_cast<std::size_t>(layout.InfoSize) || bitsSize < geometry.ImageSize)
      return std::nullopt;
    return layout;
  } catch (const vcl::EInvalidGraphic&) {
    return std::nullopt;
  }
}

}  // namespace spi
