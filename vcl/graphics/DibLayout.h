// Size arithmetic of device-independent bitmaps (DIBs), checked for
// overflow, and the rules that tie a DIB header's numbers together. Used by
// the BMP reader and writer and for checking the DIB blocks that image
// decoders hand over, so that no size derived from a header is trusted
// before it has been checked against these limits and against the data.
//
// Conventions: rows are padded to 4 bytes; 1, 4 and 8 bits per pixel have a
// colour table of up to 2^bits entries (biClrUsed, 0 meaning all 2^bits);
// 16, 24 and 32 bits may carry an optional table of up to
// kMaxOptionalColors entries that pixel decoding ignores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "vcl/graphics/GraphicMessages.h"

namespace vcl::dib {

// Largest image accepted: 2^28 pixels, where a dimension of 0 counts as 1 so
// that neither dimension alone may exceed it. At 32 bits per pixel that is
// 1 GiB of pixels; every size below fits in 32 bits and in a 32-bit size_t.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
// Largest optional colour table of a 16, 24 or 32-bit DIB.
inline constexpr std::uint32_t kMaxOptionalColors = 256;

// 1, 4, 8, 16, 24 or 32.
bool IsValidBitCount(int bitCount);
// 1, 4 or 8: pixels are indices into a colour table.
bool IsPaletteFormat(int bitCount);
// 2^bitCount for palette formats, 0 otherwise.
std::uint32_t MaxColorCount(int bitCount);

// Bytes per row: ((width x bitCount + 31) div 32) x 4; nullopt for a
// negative width or bit count or a result that size_t cannot hold.
std::optional<std::size_t> RowStride(std::int64_t width, int bitCount);
// RowStride x rows, nullopt on negative input or overflow.
std::optional<std::size_t> ImageSize(std::int64_t width, std::int64_t rows, int bitCount);
// Entries of the colour table that follows an info header with this
// biClrUsed: biClrUsed, or 2^bits when it is 0 on a palette format.
// nullopt when biClrUsed exceeds 2^bits (palette formats) or
// kMaxOptionalColors (other depths).
std::optional<std::uint32_t> ColorCount(int bitCount, std::uint32_t clrUsed);

// The checked geometry of a DIB header.
struct Geometry {
  int Width = 0;
  int Height = 0;        // number of rows, never negative
  bool TopDown = false;  // biHeight was negative
  int BitCount = 0;
  std::size_t Stride = 0;
  std::size_t ImageSize = 0;  // Stride x Height
};

// Checks biWidth, biHeight and biBitCount: a valid bit count, width >= 0,
// a height other than -2^31 and at most kMaxPixels pixels. Raises
// EInvalidGraphic with kindPrefix and a detail naming what is wrong.
Geometry CheckGeometry(std::int32_t width, std::int32_t height, int bitCount,
                       const char* kindPrefix = msg::kInvalidBitmap);
// ColorCount, raising EInvalidGraphic when it is nullopt.
std::uint32_t CheckColorCount(int bitCount, std::uint32_t clrUsed,
                              const char* kindPrefix = msg::kInvalidBitmap);

}  // namespace vcl::dib
