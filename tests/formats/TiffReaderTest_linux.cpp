// The TIFF reader of the Linux build (libtiff) on a file whose decoder reports more than it
// wrote. Windows decodes TIFF files with the system's imaging component instead (Wine's shows
// the same fault inside its own decoder, out of our reach).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/Formats.h"
#include "vcl/graphics/Graphics.h"

namespace test_support {
namespace {

// The CCITT fax decoder meets a bad code word in this file's strip (found by the fuzzer),
// reports the whole strip decoded and leaves rows of it unwritten: they must not carry whatever
// the heap held before, so the picture is the same after freed blocks of the strip's size held
// any bytes.
TEST(TiffReader, RowsADecoderLeavesUnwrittenDoNotShowTheMemoryBeforeThem) {
  const velmora::formats::ImageFormats formats;
  const std::string file = VELMORA_FORMATS_TEST_DIR "/fax4-rows-left-unwritten.tif";
  constexpr std::size_t kStripBytes = 23 * (9472 / 8);
  std::vector<std::string> outcomes;
  for (const std::uint8_t fill : {0x00, 0xAA, 0x55}) {
    {
      std::vector<std::unique_ptr<std::uint8_t[]>> freed;
      for (int i = 0; i < 8; ++i) {
        freed.emplace_back(new std::uint8_t[kStripBytes]);
        std::memset(freed.back().get(), fill, kStripBytes);
      }
    }
    vcl::TPicture picture;
    try {
      picture.LoadFromFile(file);
      const vcl::TDibImage& image = picture.Bitmap()->Image();
      outcomes.emplace_back(image.Bits.begin(), image.Bits.end());
    } catch (const vcl::EInvalidGraphic& error) {
      outcomes.push_back("refused: " + error.Message());
    }
  }
  EXPECT_TRUE(outcomes[1] == outcomes[0]) << "after freed blocks of 0xAA";
  EXPECT_TRUE(outcomes[2] == outcomes[0]) << "after freed blocks of 0x55";
}

}  // namespace
}  // namespace test_support
