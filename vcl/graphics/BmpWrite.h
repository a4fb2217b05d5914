// Writing a TDibImage as a Windows bitmap file (BMP) in the standard layout:
// 14-byte file header, 40-byte info header, the colour table for 1/4/8 bits
// (as held), the three masks after the header for 16 bits other than 555
// (BI_BITFIELDS; 555 is BI_RGB), BI_RGB for 24 and 32 bits, rows bottom-up
// padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics/DibImage.h"
#include "vcl/rtl/Classes.h"

namespace vcl::bmp {

void WriteBitmapFile(const TDibImage& image, TStream& stream);

// What such a file holds before the pixels: the file header, the info header
// and the masks or the colour table. Takes the image's size, depth, masks,
// table and stride; not its pixels.
std::vector<std::uint8_t> EncodeFileStart(const TDibImage& image);

// The 40-byte info header followed by the masks or the colour table, as the
// file holds it and StretchDIBits takes it; topDown gives a negative height
// (the rows of a TDibImage in memory).
std::vector<std::uint8_t> EncodeInfoBlock(const TDibImage& image, bool topDown);

}  // namespace vcl::bmp
