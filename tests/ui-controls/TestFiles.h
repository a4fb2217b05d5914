// Picture files for the tests, built in code.
#pragma once

#include <string>

#include "tests/vcl-graphics/BmpFixture.h"
#include "vcl/graphics/Graphics.h"

namespace ui_controls {

// A 24-bit bitmap of width x height whose pixel (x, y) has red x, green y
// and blue 0x80, written as a BMP file.
void WriteTestBitmap(const std::string& path, int width, int height);
// The path of a file called name in dir, joined as text so that a name in
// any script stays as it is (TempDir::File goes through the narrow
// std::filesystem conversion, which on Windows mangles non-ASCII names).
std::string FileIn(const fixture::TempDir& dir, const std::string& name);
// The colour WriteTestBitmap gives pixel (x, y).
vcl::TColor TestBitmapPixel(int x, int y);

}  // namespace ui_controls
