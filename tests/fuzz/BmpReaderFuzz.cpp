// Fuzz target of the BMP reader: any input either loads or raises
// EInvalidGraphic; what loads stays within the input, every pixel reads, and
// writing and reading it again gives the same image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/FuzzOutcome.h"
#include "vcl/graphics/Graphics.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool SameImage(const vcl::TDibImage& a, const vcl::TDibImage& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.BitCount != b.BitCount || a.Bits != b.Bits ||
      a.RedMask != b.RedMask || a.GreenMask != b.GreenMask || a.BlueMask != b.BlueMask ||
      a.ColorTable.size() != b.ColorTable.size())
    return false;
  for (std::size_t i = 0; i < a.ColorTable.size(); ++i)
    if (std::memcmp(&a.ColorTable[i], &b.ColorTable[i], 3) != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vcl::TMemoryStream input;
  input.WriteBuffer(data, static_cast<std::int64_t>(size));
  input.SetPosition(0);
  vcl::TBitmap bitmap;
  try {
    bitmap.LoadFromStream(input);
  } catch (const vcl::EInvalidGraphic&) {
    velmora::fuzz::Report(velmora::fuzz::Outcome::kRefused);
    return 0;
  }
  velmora::fuzz::Report(velmora::fuzz::Outcome::kAccepted);
  Check(input.Position() <= static_cast<std::int64_t>(size));

  // Huge images (an RLE header may claim up to 2^28 pixels in a few bytes,
  // a zero-width one millions of empty rows) are only read; the per-pixel and round-trip checks
  // would spend the run copying zeros.
  const vcl::TDibImage& image = bitmap.Image();
  const std::int64_t counted = std::int64_t{std::max(image.Width, 1)} * std::max(image.Height, 1);
  if (counted > (1 << 20)) return 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) Check((bitmap.Pixel(x, y) & ~0xFFFFFF) == 0);

  vcl::TMemoryStream written;
  bitmap.SaveToStream(written);
  written.SetPosition(0);
  vcl::TBitmap again;
  again.LoadFromStream(written);
  Check(written.Position() == written.Size());
  Check(again.PixelFormat() == bitmap.PixelFormat());
  Check(SameImage(again.Image(), image));
  return 0;
}
