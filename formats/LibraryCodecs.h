// The Linux backend's decoders and encoders, one format library each (Png_linux.cpp over
// libpng, Jpeg_linux.cpp over libjpeg-turbo, Tiff_linux.cpp over libtiff, Gif_linux.cpp over
// giflib); Codecs_linux.cpp picks one by kind. The contracts are those of Codecs.h.
#pragma once

#include "formats/Codecs.h"

namespace velmora::formats {

void DecodePng(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap);
void DecodeJpeg(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap);
void DecodeTiff(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap);
void DecodeGif(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap);

std::vector<std::uint8_t> EncodeGreyPng(int width, int height,
                                        const std::vector<std::uint8_t>& greys);
std::vector<std::uint8_t> EncodeGreyTiff(int width, int height,
                                         const std::vector<std::uint8_t>& greys);

}  // namespace velmora::formats
