/*
 * Computes a colour for each pixel position and writes bitmaps of those colours to disk.
 */
#include "tests/ui-controls/TestFiles.h"

namespace ui_controls {

vcl::TColor TestBitmapPixel(int x, int y) {
  // Coordinates wrap at 256: x = 300 gives red 44.
  return static_cast<vcl::TColor>((x & 0xFF) | ((y & 0xFF) << 8) | (0x80 << 16));
}

std::string FileIn(const fixture::TempDir& dir, const std::string& name) {
  // Dropping the probe's one-letter name leaves the folder with its separator.
  const std::string probe = dir.File("x");
  return probe.substr(0, probe.size() - 1) + name;
}

void WriteTestBitmap(const std::string& path, int width, int height) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf24bit);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, TestBitmapPixel(x, y));
  }
  bitmap.SaveToFile(path);
}

}  // namespace ui_controls
