// Picture files for the tests, built in code.
#pragma once

#include <string>

#include "vcl/Graphics.h"

namespace ui_controls {

// A 24-bit bitmap of width x height whose pixel (x, y) has red x, green y
// and blue 0x80, written as a BMP file.
void WriteTestBitmap(const std::string& path, int width, int height);
// The colour WriteTestBitmap gives pixel (x, y).
vcl::TColor TestBitmapPixel(int x, int y);

}  // namespace ui_controls
