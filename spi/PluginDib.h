// The check of the device-independent bitmap that an input plug-in hands over: two blocks of
// foreign memory, an information block (a 40-byte BITMAPINFOHEADER and its colour table) and the
// pixel rows. Nothing of them is read before this check has found that the header's sizes fit
// the blocks, so a plug-in that hands over too little, or nonsense, is a failed decode and never
// a read beyond its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace spi {

// The layout of a plug-in's image in the terms of the information block; every size fits in
// 32 bits and within the blocks.
struct PluginDibLayout {
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // biHeight as stored: negative for rows top-down
  int BitCount = 0;
  // biClrUsed, or 2^bits when that is 0 on a palette image.
  std::int32_t ColorCount = 0;
  std::int32_t InfoSize = 0;   // 40 + 4 x ColorCount
  std::int32_t ImageSize = 0;  // rows padded to 4 bytes, times the number of rows
};

// The layout of the image in `info` whose pixel block holds `bitsSize` bytes, or nullopt unless:
// the block holds a 40-byte header with biSize 40 and the colour table behind it; biWidth and
// biHeight are not 0, biWidth not negative, and the image has at most vcl::dib::kMaxPixels
// pixels; biBitCount is 1, 4, 8, 16, 24 or 32; the pixels are uncompressed (BI_RGB); biClrUsed
// is at most 2^bits (palette images) or 256; and the pixel block is at least ImageSize bytes.
std::optional<PluginDibLayout> CheckPluginDib(std::span<const std::uint8_t> info,
                                              std::size_t bitsSize);

}  // namespace spi
