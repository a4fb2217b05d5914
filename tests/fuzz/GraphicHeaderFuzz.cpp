// Fuzz target of the icon and metafile readers: any input either loads or raises
// EInvalidGraphic; what loads has a size of at least 0 and saves exactly the bytes it took from
// the stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "tests/fuzz/FuzzOutcome.h"
#include "vcl/graphics/Graphics.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Whether the graphic took the input.
bool LoadAndSave(vcl::TGraphic& graphic, const std::uint8_t* data, std::size_t size) {
  vcl::TMemoryStream input;
  input.WriteBuffer(data, static_cast<std::int64_t>(size));
  input.SetPosition(0);
  try {
    graphic.LoadFromStream(input);
  } catch (const vcl::EInvalidGraphic&) {
    return false;
  }
  const std::int64_t taken = input.Position();
  Check(taken > 0 && taken <= static_cast<std::int64_t>(size));
  Check(graphic.Width() >= 0 && graphic.Height() >= 0 && !graphic.Empty());
  vcl::TMemoryStream saved;
  graphic.SaveToStream(saved);
  Check(saved.Size() == taken);
  Check(std::memcmp(saved.Memory(), data, static_cast<std::size_t>(taken)) == 0);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vcl::TIcon icon;
  const bool isIcon = LoadAndSave(icon, data, size);
  vcl::TMetafile metafile;
  const bool isMetafile = LoadAndSave(metafile, data, size);
  velmora::fuzz::Report(isIcon || isMetafile ? velmora::fuzz::Outcome::kAccepted
                                             : velmora::fuzz::Outcome::kRefused);
  return 0;
}
