// Images of the test format of tests/plugins/decode_format.h, built in code, for the plug-in
// host's and the program's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/plugins/decode_format.h"
#include "vcl/graphics/Graphics.h"
#include "win32/Win32.h"

namespace test_support {

// An image of the test format; Rows are stored top row first, each padded to 4 bytes.
struct VtiImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 8;
  std::vector<RGBQUAD> Colors;
  std::vector<std::uint8_t> Rows;
  std::uint32_t Quirk = kQuirkNone;

  std::size_t Stride() const;
  // The stored value of a pixel: a colour index, a 16-bit 5-5-5 word or blue-green-red bytes.
  std::uint32_t Value(int x, int y) const;
  // The colour value that a bitmap's canvas reads for the pixel (red in bits 0-7).
  vcl::TColor Color(int x, int y) const;
  // The file's bytes.
  std::string File() const;
};

// A deterministic pattern of that depth: a grey table of 256 levels for 8 bits, 16 colours for
// 4 bits, black and white for 1 bit, none above.
VtiImage PatternImage(int bitCount, int width, int height);

}  // namespace test_support
