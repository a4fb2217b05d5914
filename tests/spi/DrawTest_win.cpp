// Drawing a plug-in graphic with the real GDI into a 32-bit DIB section: the image arrives
// upright and with its colours, from bottom-up and top-down plug-in images alike.
#include <gtest/gtest.h>

#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"

namespace test_support {

using namespace spi;
namespace {

// A memory device context drawing into 32-bit top-down pixels.
class MemorySurface {
 public:
  MemorySurface(int width, int height) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so Pixel can index the rows without
    // turning them over.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    // The pixel memory belongs to the bitmap, so bits_ is valid only until the bitmap is deleted.
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~MemorySurface() {
    // The bitmap has to leave the device context before it can be deleted, hence the old one goes
    // back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  HDC Dc() const { return dc_; }
  vcl::TColor Pixel(int x, int y) const {
    // GDI may hold drawing calls back in a batch; they must be finished before the memory is read
    // directly.
    GdiFlush();
    // Rows of 32-bit pixels need no padding, so (2, 1) at width 5 is element 7. A pixel holds blue
    // in its lowest byte and a TColor holds red there, so 0x102030 becomes 0x302010.
    const std::uint32_t bgr = static_cast<const std::uint32_t*>(bits_)[y * width_ + x];
    return static_cast<vcl::TColor>(RGB(bgr >> 16 & 0xFF, bgr >> 8 & 0xFF, bgr & 0xFF));
  }

 private:
  int width_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  void* bits_ = nullptr;
};

class DrawTest : public DecodeTest {};

TEST_F(DrawTest, DrawsTheImageUprightWithItsColours) {
  for (const char* plugin : {"decode_vti", "decode_topdown"}) {
    for (const int bitCount : {8, 24}) {
      SCOPED_TRACE(std::string(plugin) + ", " + std::to_string(bitCount) + " bits");
      // Emptied first, so that only the plug-in under test can decode the file.
      plugins_.Clear();
      plugins_.Add(plugin);
      const VtiImage image = PatternImage(bitCount, 5, 3);
      TSPIGraphic graphic;
      graphic.LoadFromFile(AddFile("image.vti", image.File()));
      MemorySurface surface(5, 3);
      vcl::TCanvas canvas(surface.Dc());
      // Drawn at the image's own size, so that each surface pixel matches one image pixel.
      graphic.Draw(canvas, vcl::TRect{0, 0, 5, 3});
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
          EXPECT_EQ(surface.Pixel(x, y), image.Color(x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace test_support
