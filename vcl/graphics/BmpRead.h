// Reading Windows bitmap files (BMP) into TDibImage: the core (12-byte),
// info (40), V2/V3 (52, 56), V4 (108) and V5 (124) headers; 1, 4, 8, 16, 24
// and 32 bits per pixel; uncompressed, RLE8, RLE4 and BI_BITFIELDS; rows
// bottom-up or top-down. Anything malformed raises EInvalidGraphic
// (msg::kInvalidBitmap) saying what is wrong. Limits: at most
// dib::kMaxPixels pixels; uncompressed pixel bytes must all be present
// before anything is allocated for them; RLE data can leave any part of an
// image untouched (end of line, delta, end of bitmap), so the data cannot
// bound an RLE image and dib::kMaxPixels is its only cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/graphics/DibImage.h"
#include "vcl/graphics/DibPixels.h"
#include "vcl/rtl/Classes.h"
#include "win32/Win32.h"

namespace vcl::bmp {

// Reads one bitmap file starting at the stream's position and leaves the
// stream just after the file's pixel data.
TDibImage ReadBitmapFile(TStream& stream);

// An uncompressed bitmap file read a block of rows at a time: the layout is
// checked exactly as ReadBitmapFile checks it (the same errors in the same
// order, the pixel data's presence included), but no pixel is read. An RLE
// file passes those checks as Compressed and cannot be read by rows.
struct BitmapLayout {
  int Width = 0;
  int Height = 0;
  int BitCount = 24;
  std::size_t Stride = 0;
  bool TopDown = false;
  bool Compressed = false;
  dib::ChannelMasks Masks;  // as the file gives them
  std::vector<RGBQUAD> ColorTable;
  std::int64_t PixelStart = 0;  // stream position of the pixel data

  // Where row first + i (counted from the top) lies in a block that
  // ReadBitmapRows read from row first on: a bottom-up file holds it in the
  // opposite order.
  std::size_t BlockRowOffset(int count, int i) const {
    return Stride * static_cast<std::size_t>(TopDown ? i : count - 1 - i);
  }
};

BitmapLayout ReadBitmapLayout(TStream& stream);

// Rows first..first+count-1 (counted from the top) into `rows` (count x
// Stride bytes, see BlockRowOffset), 32-bit pixels as bytes blue, green, red,
// 0 whatever the file's masks, as ReadBitmapFile gives them.
void ReadBitmapRows(TStream& stream, const BitmapLayout& layout, int first, int count,
                    std::uint8_t* rows);

}  // namespace vcl::bmp
