// TDibImage: the pixels of a device-independent bitmap in memory, as a
// TBitmap holds them and the BMP reader and writer exchange them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/graphics/PixelMemory.h"
#include "win32/Win32.h"

namespace vcl {

// The pixels of a bitmap: rows stored top-down, each padded to 4 bytes
// (Stride), with a colour table of 1..2^bits entries for 1, 4 and 8 bits
// (an index beyond the table reads as black) and channel masks for 16 and
// 32 bits. 16 bits keep the masks they were read or set with (555 is
// pf15bit, anything else pf16bit); 32 bits always hold bytes blue, green,
// red, unused (masks 0xFF0000, 0xFF00, 0xFF): the reader converts other
// masks. 24 bits hold bytes blue, green, red.
using TPixelBytes = TPixelVector<std::uint8_t>;

struct TDibImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 24;
  std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;  // 16 and 32 bits only
  std::vector<RGBQUAD> ColorTable;
  std::size_t Stride = 0;
  TPixelBytes Bits;
};

}  // namespace vcl
