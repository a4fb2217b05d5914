/*
 * Derives row, image and colour-table sizes from the numbers of a bitmap header. RowStride,
 * ImageSize and ColorCount report an impossible size as nullopt, and the Check functions turn bad
 * input into an EInvalidGraphic with a message. CheckGeometry applies its limits first and only
 * then computes sizes, so its results need no further test.
 */
#include "vcl/graphics/DibLayout.h"

#include <limits>

namespace vcl::dib {

bool IsValidBitCount(int bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

bool IsPaletteFormat(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

std::uint32_t MaxColorCount(int bitCount) {
  return IsPaletteFormat(bitCount) ? std::uint32_t{1} << bitCount : 0;
}

namespace {
constexpr std::uint64_t kSizeLimit = std::numeric_limits<std::size_t>::max();
}  // namespace

std::optional<std::size_t> RowStride(std::int64_t width, int bitCount) {
  // Both factors below 2^32 keep the product below 2^64.
  if (width < 0 || bitCount < 0 || width > 0xFFFFFFFF) return std::nullopt;
  const std::uint64_t bits =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount);
  // Rounds up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 units,
  // so 16 bytes.
  const std::uint64_t stride = (bits + 31) / 32 * 4;
  if (stride > kSizeLimit) return std::nullopt;
  return static_cast<std::size_t>(stride);
}

std::optional<std::size_t> ImageSize(std::int64_t width, std::int64_t rows, int bitCount) {
  const auto stride = RowStride(width, bitCount);
  if (!stride || rows < 0) return std::nullopt;
  const auto urows = static_cast<std::uint64_t>(rows);
  // Dividing the limit avoids forming a product that could wrap; the test for 0 rows must come
  // first to avoid dividing by zero.
  if (urows != 0 && *stride > kSizeLimit / urows) return std::nullopt;
  return static_cast<std::size_t>(*stride * urows);
}

std::optional<std::uint32_t> ColorCount(int bitCount, std::uint32_t clrUsed) {
  if (IsPaletteFormat(bitCount)) {
    const std::uint32_t max = MaxColorCount(bitCount);
    if (clrUsed > max) return std::nullopt;
    // At 4 bits, 0 gives 16 entries and 10 gives 10, while 17 was refused above.
    return clrUsed == 0 ? max : clrUsed;
  }
  if (clrUsed > kMaxOptionalColors) return std::nullopt;
  return clrUsed;
}

Geometry CheckGeometry(std::int32_t width, std::int32_t height, int bitCount,
                       const char* kindPrefix) {
  if (!IsValidBitCount(bitCount))
    RaiseInvalidGraphic(kindPrefix, Format(msg::kBmpBitCount, {bitCount}));
  if (width < 0) RaiseInvalidGraphic(kindPrefix, Format(msg::kBmpWidth, {width}));
  // This height has no positive counterpart in 32 bits, so it must be refused before the negation
  // below.
  if (height == std::numeric_limits<std::int32_t>::min())
    RaiseInvalidGraphic(kindPrefix, Format(msg::kBmpHeight, {height}));
  Geometry g;
  g.Width = width;
  g.TopDown = height < 0;
  g.Height = g.TopDown ? -height : height;
  g.BitCount = bitCount;
  // Without counting 0 as 1, a width of 0 would let any height through.
  const std::int64_t countedWidth = g.Width == 0 ? 1 : g.Width;
  const std::int64_t countedHeight = g.Height == 0 ? 1 : g.Height;
  if (countedWidth * countedHeight > kMaxPixels)
    RaiseInvalidGraphic(kindPrefix, Format(msg::kBmpTooLarge, {g.Width, g.Height}));
  // Below kMaxPixels neither can overflow.
  g.Stride = *RowStride(g.Width, bitCount);
  g.ImageSize = *ImageSize(g.Width, g.Height, bitCount);
  return g;
}

std::uint32_t CheckColorCount(int bitCount, std::uint32_t clrUsed, const char* kindPrefix) {
  const auto count = ColorCount(bitCount, clrUsed);
  if (!count)
    RaiseInvalidGraphic(
        kindPrefix, Format(msg::kBmpColorCount, {static_cast<std::int64_t>(clrUsed), bitCount}));
  return *count;
}

}  // namespace vcl::dib
