// The check of the device-independent bitmap that an input plug-in hands over: two blocks of
// foreign memory, an information block (an info, V4 or V5 header, the colour masks where that
// header puts them, and the colour table) and the pixel rows. Nothing of them is read before
// this check has found that the header's sizes fit the blocks, so a plug-in that hands over too
// little, or nonsense, is a failed decode and never a read beyond its memory.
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
  // Where the colour table starts: behind the header, and behind the three masks that follow a
  // 40-byte header with BI_BITFIELDS (V4 and V5 headers hold them inside).
  std::int32_t ColorTableOffset = 40;
  std::int32_t InfoSize = 0;   // ColorTableOffset + 4 x ColorCount: the whole block
  std::int32_t ImageSize = 0;  // rows padded to 4 bytes, times the number of rows
};

// The layout of the image in `info` whose pixel block holds `bitsSize` bytes, or nullopt unless:
// biSize is 40, 108 or 124 and the block holds the header, its masks and its colour table;
// biWidth and biHeight are not 0, biWidth not negative, and the image has at most
// vcl::dib::kMaxPixels pixels; biBitCount is 1, 4, 8, 16, 24 or 32; the pixels are uncompressed
// (BI_RGB) or, on 16 and 32 bits, under colour masks that the bitmap reader takes
// (BI_BITFIELDS); biClrUsed is at most 2^bits (palette images) or 256; and the pixel block is at
// least ImageSize bytes.
std::optional<PluginDibLayout> CheckPluginDib(std::span<const std::uint8_t> info,
                                              std::size_t bitsSize);

}  // namespace spi
