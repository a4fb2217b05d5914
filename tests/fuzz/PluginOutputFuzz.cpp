// Fuzz target of what an input plug-in hands over: the raw-output test plug-in passes the fuzzer's
// blocks on as its decoded image. The host must refuse what does not hold a whole image, without
// reading beyond the blocks, and free every handle; an image it takes must draw and save as a
// bitmap stream that the class library reads back, and converts to a TBitmap, at the same size
// or refuses with EInvalidGraphic.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "spi/SPIBmp.h"
#include "tests/fuzz/FuzzOutcome.h"
#include "vcl/graphics/Graphics.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The plug-in graphic module and a plug-in set with the one plug-in, for the whole run.
struct Host {
  spi::SPIBmpModule module;
  spi::TSPIs plugins{nullptr};
  Host() {
    std::unique_ptr<spi::TSPI> plugin = spi::CreateSPI(VELMORA_FUZZ_PLUGIN);
    Check(plugin != nullptr);
    plugins.Add(std::move(plugin));
  }
};

constexpr std::int64_t kMaxPixels = 1 << 20;  // larger images would spend the run on copying

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Host host;
  const std::size_t handlesBefore = VelmoraLocalLiveCount();
  {
    vcl::TMemoryStream input;
    input.WriteBuffer(data, static_cast<std::int64_t>(size));
    spi::TSPIGraphic graphic;
    bool loaded = true;
    try {
      graphic.LoadFromStreamWithName(input, "input.fuz");
    } catch (const vcl::Exception&) {
      loaded = false;
    }
    velmora::fuzz::Report(loaded && !graphic.Empty() ? velmora::fuzz::Outcome::kAccepted
                                                     : velmora::fuzz::Outcome::kRefused);
    if (loaded && !graphic.Empty()) {
      const int width = graphic.Width();
      const int height = graphic.Height();
      Check(width > 0 && height > 0);
      if (std::int64_t{width} * height <= kMaxPixels) {
        vcl::TBitmap target;
        target.SetSize(4, 4);
        graphic.Draw(target.Canvas(), vcl::TRect{0, 0, 4, 4});

        // The stream carries the plug-in's header as it came; the bitmap reader may still refuse
        // what the check lets through (biPlanes, say), but only with its error.
        vcl::TMemoryStream saved;
        graphic.SaveToStream(saved);
        saved.SetPosition(0);
        try {
          vcl::TBitmap again;
          again.LoadFromStream(saved);
          Check(again.Width() == width && again.Height() == height);
          const std::unique_ptr<vcl::TGraphic> bitmap =
              graphic.ConvertTo(vcl::TBitmap::StaticClass());
          Check(bitmap != nullptr && bitmap->Width() == width && bitmap->Height() == height);
        } catch (const vcl::EInvalidGraphic&) {
        }
      }
    }
  }
  Check(VelmoraLocalLiveCount() == handlesBefore);  // every handle the plug-in gave is freed
  return 0;
}
