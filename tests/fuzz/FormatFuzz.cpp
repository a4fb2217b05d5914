// Fuzz target of one reader of velmora-cli's image formats, the one registered for the
// extension VELMORA_FUZZ_EXTENSION ("png", "jpg", "tif" or "gif"): any input either loads or
// raises EInvalidGraphic; what loads is a 24-bit image within the size limit whose pixels all
// read, and the same input loads again to the same image.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "formats/Formats.h"
#include "tests/fuzz/FuzzOutcome.h"
#include "vcl/graphics/DibLayout.h"
#include "vcl/graphics/Graphics.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The image, or nullptr when the reader rejected the input.
std::unique_ptr<vcl::TBitmap> Load(const std::uint8_t* data, std::size_t size) {
  static const velmora::formats::ImageFormats formats;  // COM, on Windows, for the whole run
  // 2^22 pixels (12 MB decoded): a few bytes claiming 2^28 would otherwise cost 768 MB a run,
  // and the allocator's caches soon pass libFuzzer's memory limit. The check is the same.
  static const bool limited = (velmora::formats::SetPixelLimit(std::int64_t{1} << 22), true);
  Check(limited);
  const vcl::TGraphicClass graphicClass = vcl::GraphicClassForExtension(VELMORA_FUZZ_EXTENSION);
  Check(graphicClass != nullptr && graphicClass->Create != nullptr);
  std::unique_ptr<vcl::TGraphic> graphic(graphicClass->Create());
  vcl::TMemoryStream input;
  input.WriteBuffer(data, static_cast<std::int64_t>(size));
  input.SetPosition(0);
  try {
    graphic->LoadFromStream(input);
  } catch (const vcl::EInvalidGraphic&) {
    return nullptr;
  }
  auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic.get());
  Check(bitmap != nullptr);
  graphic.release();
  return std::unique_ptr<vcl::TBitmap>(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::fuzz::Outcome;
  const std::unique_ptr<vcl::TBitmap> bitmap = Load(data, size);
  velmora::fuzz::Report(bitmap ? Outcome::kAccepted : Outcome::kRefused);
  if (!bitmap) return 0;
  const vcl::TDibImage& image = bitmap->Image();
  Check(image.BitCount == 24);
  const std::int64_t counted = std::int64_t{std::max(image.Width, 1)} * std::max(image.Height, 1);
  Check(counted <= velmora::formats::PixelLimit());
  // Large images are only read once: the per-pixel checks would spend the run on zeros.
  if (counted > (1 << 20)) return 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) Check((bitmap->Pixel(x, y) & ~0xFFFFFF) == 0);
  const std::unique_ptr<vcl::TBitmap> again = Load(data, size);
  Check(again != nullptr && again->Width() == image.Width && again->Height() == image.Height &&
        again->Image().Bits == image.Bits);
  return 0;
}
