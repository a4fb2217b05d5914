// Windows bitmap files (BMP) to and from TDibImage.
//
// Reading takes the core (12-byte), info (40), V2/V3 (52, 56), V4 (108) and
// V5 (124) headers; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed,
// RLE8, RLE4 and BI_BITFIELDS; rows bottom-up or top-down. Anything
// malformed raises EInvalidGraphic (msg::kInvalidBitmap) saying what is
// wrong. Limits: at most dib::kMaxPixels pixels; uncompressed pixel bytes
// must all be present before anything is allocated for them; RLE data can
// leave any part of an image untouched (end of line, delta, end of bitmap),
// so the data cannot bound an RLE image and dib::kMaxPixels is its only cap.
//
// Writing gives the standard layout: 14-byte file header, 40-byte info
// header, the colour table for 1/4/8 bits (as held), the three masks after
// the header for 16 bits other than 555 (BI_BITFIELDS; 555 is BI_RGB),
// BI_RGB for 24 and 32 bits, rows bottom-up padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace vcl::bmp {

// Reads one bitmap file starting at the stream's position and leaves the
// stream just after the file's pixel data.
TDibImage ReadBitmapFile(TStream& stream);

void WriteBitmapFile(const TDibImage& image, TStream& stream);

// The 40-byte info header followed by the masks or the colour table, as the
// file holds it and StretchDIBits takes it; topDown gives a negative height
// (the rows of a TDibImage in memory).
std::vector<std::uint8_t> EncodeInfoBlock(const TDibImage& image, bool topDown);

}  // namespace vcl::bmp
