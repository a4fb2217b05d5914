// Our pixel reading and writing against GDI's own: each image is also put in
// a DIB section with the same header and bits, and GetPixel / SetPixel there
// must agree with TBitmap::Pixel / SetPixel.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/graphics/BmpVariants.h"
#include "vcl/graphics/BmpCodec.h"

namespace {

using namespace test_support;

// A DIB section holding a copy of the bitmap's image, selected into a memory DC.
class DibSection {
 public:
  explicit DibSection(const vcl::TBitmap& bitmap) {
    const vcl::TDibImage& image = bitmap.Image();
    const std::vector<std::uint8_t> encoded = vcl::bmp::EncodeInfoBlock(image, true);
    info_.resize((encoded.size() + 3) / 4);
    std::memcpy(info_.data(), encoded.data(), encoded.size());
    dc_ = CreateCompatibleDC(nullptr);
    section_ = CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(info_.data()),
                                DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (section_ != nullptr) {
      std::memcpy(bits_, image.Bits.data(), image.Bits.size());
      previous_ = SelectObject(dc_, section_);
    }
  }
  ~DibSection() {
    if (section_ != nullptr) {
      SelectObject(dc_, previous_);
      DeleteObject(section_);
    }
    DeleteDC(dc_);
  }
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  bool Valid() const { return section_ != nullptr; }
  HDC Dc() const { return dc_; }

 private:
  std::vector<DWORD> info_;
  HDC dc_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

TEST(GdiCrossCheck, PixelReadEqualsGetPixelOfADibSection) {
  for (const BmpVariant& variant : ValidVariants()) {
    SCOPED_TRACE(variant.name);
    const auto bitmap = LoadBitmap(variant.file);
    if (bitmap->Empty()) continue;
    DibSection dib(*bitmap);
    ASSERT_TRUE(dib.Valid());
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x)
        EXPECT_EQ(static_cast<vcl::TColor>(GetPixel(dib.Dc(), x, y)), bitmap->Pixel(x, y))
            << x << "," << y;
  }
}

TEST(GdiCrossCheck, PixelWriteStoresWhatSetPixelOfADibSectionStores) {
  const std::vector<vcl::TColor> colours = {0x000000, 0xFFFFFF, 0x000001, 0x0000F0,
                                            0x808080, 0x7F7F7F, 0x123456, 0x848484,
                                            0x000007, 0x0F1F3F, 0x00FF80, 0xC0C0C0};
  for (const BmpVariant& variant : ValidVariants()) {
    SCOPED_TRACE(variant.name);
    auto bitmap = LoadBitmap(variant.file);
    if (bitmap->Empty()) continue;
    // A table shorter than 2^bits: GDI under Wine also matches the missing
    // entries, as black, and stores such an index; we match only the
    // entries the image holds.
    const int bits = bitmap->BitCount();
    if (bits <= 8 && bitmap->ColorTable().size() < (1u << bits)) continue;
    DibSection dib(*bitmap);
    ASSERT_TRUE(dib.Valid());
    for (vcl::TColor colour : colours) {
      SCOPED_TRACE(testing::Message() << std::hex << colour);
      SetPixel(dib.Dc(), 0, 0, static_cast<COLORREF>(colour));
      bitmap->SetPixel(0, 0, colour);
      EXPECT_EQ(static_cast<vcl::TColor>(GetPixel(dib.Dc(), 0, 0)), bitmap->Pixel(0, 0));
    }
  }
}

TEST(GdiCrossCheck, DrawingOnADeviceContextShowsEveryPixelAtItsPlace) {
  for (const BmpVariant& variant : ValidVariants()) {
    SCOPED_TRACE(variant.name);
    const auto bitmap = LoadBitmap(variant.file);
    if (bitmap->Empty()) continue;
    // A 32-bit target of the same size, drawn on through a canvas.
    vcl::TBitmap target;
    target.SetPixelFormat(vcl::pf32bit);
    target.SetSize(bitmap->Width(), bitmap->Height());
    DibSection surface(target);
    ASSERT_TRUE(surface.Valid());
    vcl::TCanvas canvas(surface.Dc());
    canvas.Draw(0, 0, *bitmap);
    for (int y = 0; y < bitmap->Height(); ++y)
      for (int x = 0; x < bitmap->Width(); ++x)
        EXPECT_EQ(canvas.Pixel(x, y), bitmap->Pixel(x, y)) << x << "," << y;
  }
}

TEST(GdiCrossCheck, CanvasOnADeviceContextReadsAndWritesThroughGdi) {
  vcl::TBitmap target;
  target.SetSize(2, 1);
  DibSection surface(target);
  ASSERT_TRUE(surface.Valid());
  vcl::TCanvas canvas(surface.Dc());
  canvas.SetPixel(1, 0, 0x123456);
  EXPECT_EQ(GetPixel(surface.Dc(), 1, 0), 0x123456u);
  EXPECT_EQ(canvas.Pixel(1, 0), 0x123456);
  EXPECT_EQ(canvas.Pixel(5, 5), vcl::clInvalidPixel);
  EXPECT_EQ(vcl::TCanvas().Pixel(0, 0), vcl::clInvalidPixel);
}

}  // namespace
