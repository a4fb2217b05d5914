// The TIFF reader of the Linux build (libtiff) on a file whose decoder reports more than it
// wrote, and on blocks far larger than their image. Windows decodes TIFF files with the
// system's imaging component instead (Wine's shows the first fault inside its own decoder, out
// of our reach).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/Formats.h"
#include "tests/support/TempFolder.h"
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

constexpr std::uint16_t kWidth = 256, kLength = 257, kBits = 258, kCompression = 259,
                        kPhotometric = 262, kStripOffsets = 273, kSamples = 277,
                        kRowsPerStrip = 278, kStripBytes = 279, kTileWidth = 322, kTileLength = 323,
                        kTileOffsets = 324, kTileBytes = 325;
using Tags = std::map<std::uint16_t, std::uint32_t>;

// A little-endian TIFF of one directory: the pixel data at offset 8, then the directory, whose
// entries hold one value each, a SHORT where the tag wants it and a LONG elsewhere.
std::string TiffFile(const Tags& tags, const std::vector<std::uint8_t>& data) {
  std::string out = "II*";
  auto put = [&out](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  };
  out.push_back('\0');
  put(8 + data.size(), 4);
  out.append(data.begin(), data.end());
  put(tags.size(), 2);
  for (const auto& [tag, value] : tags) {
    const bool isShort =
        tag == kBits || tag == kCompression || tag == kPhotometric || tag == kSamples;
    put(tag, 2);
    put(isShort ? 3 : 4, 2);
    put(1, 4);
    put(value, 4);
  }
  put(0, 4);
  return out;
}

// A block's rows are decoded together before their pixels are taken. A few bytes may claim
// thousands of samples a pixel, or tiles far longer than the image: the first must be refused
// before gigabytes are asked for, the second decodes only its rows within the image.
TEST(TiffReader, BlocksFarLargerThanTheirImage) {
  const velmora::formats::ImageFormats formats;
  TempFolder folder;
  std::vector<std::uint8_t> rows(32);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 8);
  const Tags greyUncompressed = {{kBits, 8}, {kCompression, 1}, {kPhotometric, 1}, {kSamples, 1}};

  // 2^22 x 1 pixels of 2000 16-bit samples: one row of 16 GiB.
  Tags manySamples = greyUncompressed;
  manySamples.insert_or_assign(kBits, 16);
  manySamples.insert_or_assign(kSamples, 2000);
  manySamples.insert({{kWidth, 1u << 22},
                      {kLength, 1},
                      {kRowsPerStrip, 1},
                      {kStripOffsets, 8},
                      {kStripBytes, 32}});
  vcl::TPicture picture;
  try {
    picture.LoadFromFile(folder.Write("many-samples.tif", TiffFile(manySamples, rows)));
    ADD_FAILURE() << "loaded";
  } catch (const vcl::EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(),
              "TIFF 画像が不正です: ストリップかタイルの 1 行が大きすぎます (16777216000 バイト)");
  }

  // 16 x 2 pixels in tiles of 16 x 2^20 (16 MiB each), whose data holds the image's rows only.
  Tags tallTiles = greyUncompressed;
  tallTiles.insert({{kWidth, 16},
                    {kLength, 2},
                    {kTileWidth, 16},
                    {kTileLength, 1u << 20},
                    {kTileOffsets, 8},
                    {kTileBytes, 32}});
  picture.LoadFromFile(folder.Write("tall-tiles.tif", TiffFile(tallTiles, rows)));
  ASSERT_EQ(picture.Width(), 16);
  ASSERT_EQ(picture.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) {
      const vcl::TColor grey = rows[std::size_t(y) * 16 + std::size_t(x)];
      EXPECT_EQ(picture.Bitmap()->Pixel(x, y), grey | grey << 8 | grey << 16) << x << "," << y;
    }
}

}  // namespace
}  // namespace test_support
