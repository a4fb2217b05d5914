// The decoding tests' image files, made at build time by make_images.py with ImageMagick and
// djpeg, and the pixels they must decode to (a binary PPM per file, listed in manifest.tsv).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct ExpectedPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;  // red, green, blue per pixel, rows top-down
};

struct FormatImage {
  std::string File;  // UTF-8 path
  ExpectedPixels Expected;
  bool Planes = false;  // TIFF samples in separate planes
  bool Lossy = false;   // JPEG: the expected pixels are djpeg's
};

// Wine's imaging component does not read TIFF files with separate planes (it fails with
// E_FAIL), so such files are not asked of it; on Windows itself they are. True when the tests
// run under Wine (FormatImages_win.cpp).
bool UnderWine();

// The folder of the files, with a trailing separator.
std::string FormatImageFolder();
std::vector<FormatImage> FormatImages();
// One file of the folder by name, e.g. "png-rgb8.png".
FormatImage FormatImageNamed(const std::string& name);

}  // namespace test_support
