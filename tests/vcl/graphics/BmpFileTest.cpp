// Reading and writing Windows bitmap files: every valid variant, round
// trips, the layout written, the stream position, and hostile files.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/graphics/BmpVariants.h"
#include "vcl/graphics/GraphicMessages.h"

namespace {

using namespace test_support;
using vcl::EInvalidGraphic;
using vcl::Format;

std::vector<RGBQUAD> TableOf(const vcl::TBitmap& bitmap) { return bitmap.ColorTable(); }

// Compares only red, green and blue, because RGBQUAD has no equality operator and its reserved
// byte carries no colour. The size check comes first so that the loop never indexes past the end
// of b. Two empty tables count as equal, which lets bitmaps without a table go through the same
// check.
bool SameTables(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].rgbRed != b[i].rgbRed || a[i].rgbGreen != b[i].rgbGreen ||
        a[i].rgbBlue != b[i].rgbBlue)
      return false;
  return true;
}

TEST(BmpRead, EveryVariantGivesItsPixelsAndFormat) {
  for (const BmpVariant& variant : ValidVariants()) {
    SCOPED_TRACE(variant.name);
    const auto bitmap = LoadBitmap(variant.file);
    EXPECT_EQ(PixelsOf(*bitmap), variant.expected);
    EXPECT_EQ(bitmap->PixelFormat(), variant.format);
    // The width comes from the first expected row. A variant without rows has no element 0 to ask,
    // so it must load with width 0.
    EXPECT_EQ(bitmap->Width(),
              variant.expected.empty() ? 0 : static_cast<int>(variant.expected[0].size()));
    EXPECT_EQ(bitmap->Height(), static_cast<int>(variant.expected.size()));
  }
}

TEST(BmpRead, GreyImageKeepsDepthAndGreyPalette) {
  // One row of two pixels is enough here: the check is that all 256 table entries survive, not
  // just the two the pixels use.
  const auto bitmap = LoadBitmap(Build(Uncompressed(8, {{0, 255}}, GreyTable(8))));
  EXPECT_EQ(bitmap->BitCount(), 8);
  ASSERT_EQ(bitmap->ColorTable().size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(bitmap->ColorTable()[i].rgbRed, i);
    EXPECT_EQ(bitmap->ColorTable()[i].rgbBlue, i);
  }
}

// The bytes of the second file may differ from the first, since run-length input is written
// uncompressed, so the test compares what the two files decode to. Pixels and format are held
// against the variant. Table and masks are held against the first load, because a variant does not
// list them.
TEST(BmpRoundTrip, WriteThenReadKeepsPixelsFormatAndTable) {
  for (const BmpVariant& variant : ValidVariants()) {
    SCOPED_TRACE(variant.name);
    const auto original = LoadBitmap(variant.file);
    const auto again = LoadBitmap(SaveBitmap(*original));
    EXPECT_EQ(PixelsOf(*again), variant.expected);
    EXPECT_EQ(again->PixelFormat(), variant.format);
    EXPECT_TRUE(SameTables(TableOf(*again), TableOf(*original)));
    EXPECT_EQ(again->Image().RedMask, original->Image().RedMask);
    EXPECT_EQ(again->Image().GreenMask, original->Image().GreenMask);
    EXPECT_EQ(again->Image().BlueMask, original->Image().BlueMask);
  }
}

TEST(BmpWrite, StandardLayout) {
  struct Case {
    std::string name;
    BmpLayout layout;
    // What the written header must say. masksBytes is 12 when three 4-byte channel masks follow
    // the info header, otherwise 0.
    std::uint32_t compression, colorsUsed, masksBytes;
  };
  BmpLayout bitfields565 = Uncompressed(16, {{0xF800, 0x07E0}, {0x001F, 0xFFFF}, {1, 2}});
  // Compression 3 is BI_BITFIELDS: the header alone would mean 5-5-5 for 16 bits, so the 5-6-5
  // split has to be given by explicit masks.
  bitfields565.compression = 3;
  bitfields565.masks = {0xF800, 0x07E0, 0x001F};
  BmpLayout v5rgb32 = Uncompressed(32, {{1, 2, 3}});
  // The 124 bytes are the size of the header read. The checks below still expect a 40-byte header
  // on output, so the larger header must not be carried over.
  v5rgb32.headerSize = 124;
  const std::vector<Case> cases = {
      {"1 bit with its 2 colours", Uncompressed(1, {{0, 1, 1}, {1, 0, 0}}, {0x0, 0xFFFFFF}), 0, 2,
       0},
      {"4 bits with 16 colours", Uncompressed(4, {{4, 3, 2}, {1, 0, 4}}, GreyTable(4)), 0, 16, 0},
      {"8 bits with 3 colours", Uncompressed(8, {{0, 1, 2}}, {0x1, 0x2, 0x3}), 0, 3, 0},
      {"RLE8 is written uncompressed", Rle(8, 3, 1, {3, 1, 0, 1}, {0x10, 0x20}), 0, 2, 0},
      {"16 bits 555 as BI_RGB", Uncompressed(16, {{0x7FFF, 1}, {2, 3}}), 0, 0, 0},
      {"16 bits 565 as BI_BITFIELDS", bitfields565, 3, 0, 12},
      {"24 bits without a table", Uncompressed(24, {{0x010203, 0x040506, 0x070809}}), 0, 0, 0},
      {"32 bits as BI_RGB from a V5 header", v5rgb32, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bitmap = LoadBitmap(Build(c.layout));
    const std::vector<std::uint8_t> file = SaveBitmap(*bitmap);
    const vcl::TDibImage& image = bitmap->Image();
    // Where the pixels must start: file header, info header, masks, then 4 bytes per colour. With
    // 16 colours that is 14 + 40 + 0 + 64 = 118; with 5-6-5 masks it is 14 + 40 + 12 + 0 = 66.
    const std::uint32_t offset = 14 + 40 + c.masksBytes + 4 * c.colorsUsed;
    // Must be fatal, as the field reads below index the file directly. The offset is at least 54,
    // which covers the info header, and 66 when masks are present, which covers the last mask at
    // bytes 62 to 65.
    ASSERT_GE(file.size(), offset);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The size field must give the real length of the file, and the field at byte 10 the start of
    // the pixels. Both have to allow for the masks and the table.
    EXPECT_EQ(U32At(file, 2), file.size());
    EXPECT_EQ(U32At(file, 10), offset);
    EXPECT_EQ(U32At(file, 14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(file, 18)), image.Width);
    EXPECT_EQ(static_cast<std::int32_t>(U32At(file, 22)), image.Height);  // bottom-up
    EXPECT_EQ(U16At(file, 26), 1);
    EXPECT_EQ(U16At(file, 28), image.BitCount);
    EXPECT_EQ(U32At(file, 30), c.compression);
    EXPECT_EQ(U32At(file, 46), c.colorsUsed);
    if (c.masksBytes != 0) {
      EXPECT_EQ(U32At(file, 54), image.RedMask);
      EXPECT_EQ(U32At(file, 58), image.GreenMask);
      EXPECT_EQ(U32At(file, 62), image.BlueMask);
    }
    // Rows padded to 4 bytes, the bottom row first.
    ASSERT_EQ(image.Stride % 4, 0u);
    // An exact size proves that nothing follows the last row, and it keeps the comparison below
    // inside the file, since std::equal does not check the end of its second range.
    ASSERT_EQ(file.size(), offset + image.Stride * image.Height);
    for (int row = 0; row < image.Height; ++row) {
      const std::uint8_t* expected = bitmap->ScanLine(image.Height - 1 - row);
      EXPECT_TRUE(
          std::equal(expected, expected + image.Stride, file.begin() + offset + row * image.Stride))
          << "file row " << row;
    }
  }
}

// The rows go out in blocks of many rows: an image of several blocks, the
// last one short, still comes out whole and bottom-up.
TEST(BmpWrite, AnImageOfManyWriteBlocksComesOutBottomUp) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf24bit);
  bitmap.SetSize(301, 997);  // rows of 903 + 1 bytes, about 3.7 blocks in all
  const vcl::TDibImage& image = bitmap.Image();
  for (int y = 0; y < image.Height; ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    // Fills the padding byte too, so the comparison over the full stride has a known value there.
    // Neighbouring rows differ by 7 in every byte, so a row that is skipped, repeated or swapped
    // with its neighbour shows up. Values wrap at 256.
    for (std::size_t x = 0; x < image.Stride; ++x) row[x] = static_cast<std::uint8_t>(y * 7 + x);
  }
  const std::vector<std::uint8_t> file = SaveBitmap(bitmap);
  const std::size_t offset = 14 + 40;
  ASSERT_EQ(file.size(), offset + image.Stride * image.Height);
  for (int row = 0; row < image.Height; ++row) {
    const std::uint8_t* expected = bitmap.ScanLine(image.Height - 1 - row);
    // Stops at the first wrong row, because one misplaced block would otherwise report hundreds of
    // rows.
    ASSERT_TRUE(
        std::equal(expected, expected + image.Stride, file.begin() + offset + row * image.Stride))
        << "file row " << row;
  }
}

// A bitmap may sit in the middle of a larger stream. Offsets inside the file must therefore count
// from where reading began, not from the start of the stream. The run-length case is included
// because its pixel data has no length that follows from width and height.
TEST(BmpRead, ReadsFromTheStreamPositionAndStopsAtTheFilesEnd) {
  const std::vector<BmpLayout> specs = {
      Uncompressed(24, {{0x102030, 0x405060}}),
      Rle(8, 4, 1, {4, 1, 0, 1}, {0x0, 0xFF}),
  };
  for (const BmpLayout& layout : specs) {
    const std::vector<std::uint8_t> bmp = Build(layout);
    // Three bytes before the file, four after it.
    std::vector<std::uint8_t> bytes(3 + bmp.size() + 4, 'x');
    std::copy(bmp.begin(), bmp.end(), bytes.begin() + 3);
    auto stream = StreamOf(bytes);
    stream->SetPosition(3);
    vcl::TBitmap bitmap;
    bitmap.LoadFromStream(*stream);
    // The position must be just behind the bitmap, with the four trailing bytes unread, so that a
    // caller can go on reading what follows.
    EXPECT_EQ(stream->Position(), static_cast<std::int64_t>(3 + bmp.size()));
    EXPECT_EQ(bitmap.Width(), layout.width);
  }
}

TEST(BmpRead, FailedLoadKeepsThePreviousImage) {
  auto bitmap = LoadBitmap(Build(Uncompressed(24, {{0x123456}})));
  // The broken file holds a different pixel, 0x0, so the last check would notice if any of it had
  // replaced the old image before the load failed.
  BmpLayout broken = Uncompressed(24, {{0x0}});
  broken.planes = 0;
  EXPECT_THROW(bitmap->LoadFromStream(*StreamOf(Build(broken))), EInvalidGraphic);
  EXPECT_EQ(PixelsOf(*bitmap), (Pixels{{0x123456}}));
}

// A valid 8-bit image of 4 x 2 pixels with 4 colours, for breaking.
BmpLayout Base8() {
  // Rows of 4 one-byte pixels need no padding, so the last byte of the file is a pixel; the case
  // that cuts one byte off relies on this. The table takes bytes 54 to 69, which is why 60 serves
  // as a position inside it.
  return Uncompressed(8, {{0, 1, 2, 3}, {3, 2, 1, 0}}, {0x0, 0xFF, 0xFF00, 0xFF0000});
}
BmpLayout Base16Bitfields() {
  BmpLayout layout = Uncompressed(16, {{1, 2}});
  layout.compression = 3;
  layout.masks = {0xF800, 0x07E0, 0x001F};
  return layout;
}
// Changes only the masks of a valid 5-6-5 image, so they alone can cause the refusal. For example,
// 0x0FE0 shares bit 11 with 0xF800, and 0xE800 has bits 15 to 13 and 11 set but not 12.
std::vector<std::uint8_t> WithMasks(std::vector<std::uint32_t> masks) {
  BmpLayout layout = Base16Bitfields();
  layout.masks = std::move(masks);
  return Build(layout);
}
// A 4 x 2 image from raw codes: a count and an index make a run, while a leading 0 is an escape (0
// ends the line, 1 ends the bitmap, 2 moves by a delta, 3 or more copies that many indexes). So
// {5, 1} overruns the 4 pixels of a row, and in {0, 0, 0, 0, 1, 1} two line ends use up both rows
// before the run starts.
BmpLayout BaseRle8(std::vector<std::uint8_t> codes) {
  return Rle(8, 4, 2, std::move(codes), {0x0, 0xFF});
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  // The size has to be below the current one: a larger value would append zeros instead of
  // cutting.
  bytes.resize(size);
  return bytes;
}

template <class F>
std::vector<std::uint8_t> With(BmpLayout layout, F change) {
  // The layout is a copy, so each case breaks its own image and the other fields keep their valid
  // values.
  change(layout);
  return Build(layout);
}

// Puts the specific reason into the general message. A reason with values of its own is formatted
// first, as in Bad(Format(kBmpWidth, {-4})).
std::string Bad(const std::string& detail) { return Format(vcl::msg::kInvalidBitmap, {detail}); }

TEST(BmpRead, HostileFilesRaiseInvalidGraphicSayingWhy) {
  using namespace vcl::msg;
  struct Case {
    std::string what;
    std::vector<std::uint8_t> file;
    std::string message;
  };
  const std::vector<std::uint8_t> base = Build(Base8());
  // Each file has a flaw whose exact message is expected, so a refusal for another reason fails
  // too. The size cases pin the limit: 16384 x 16385 is above 2^28 pixels and too large, while
  // 16384 x 16384 is exactly 2^28, passes the limit and fails only because the data is missing. A
  // width of 2^31-1 is refused even with height 0, where the product is 0.
  const std::vector<Case> cases = {
      {"empty file", {}, Bad(kTruncated)},
      {"file header only", Cut(base, 14), Bad(kTruncated)},
      {"cut inside the info header", Cut(base, 30), Bad(kTruncated)},
      {"cut inside the colour table", Cut(base, 60), Bad(kTruncated)},
      {"last pixel byte missing", Cut(base, base.size() - 1), Bad(kTruncated)},
      {"signature BA", With(Base8(), [](auto& s) { s.signature = "BA"; }), Bad(kBmpSignature)},
      {"header size 0", With(Base8(), [](auto& s) { s.headerSize = 0; }),
       Bad(Format(kBmpHeaderSize, {0}))},
      {"header size 64 (OS/2 2.x)", With(Base8(), [](auto& s) { s.headerSize = 64; }),
       Bad(Format(kBmpHeaderSize, {64}))},
      {"header size 0xFFFFFFFF", With(Base8(), [](auto& s) { s.headerSize = 0xFFFFFFFF; }),
       Bad(Format(kBmpHeaderSize, {0xFFFFFFFF}))},
      {"zero planes", With(Base8(), [](auto& s) { s.planes = 0; }), Bad(Format(kBmpPlanes, {0}))},
      {"negative planes", With(Base8(), [](auto& s) { s.planes = 0xFFFF; }),
       Bad(Format(kBmpPlanes, {65535}))},
      {"two planes", With(Base8(), [](auto& s) { s.planes = 2; }), Bad(Format(kBmpPlanes, {2}))},
      {"0 bits per pixel", With(Base8(), [](auto& s) { s.bitCount = 0; }),
       Bad(Format(kBmpBitCount, {0}))},
      {"7 bits per pixel", With(Base8(), [](auto& s) { s.bitCount = 7; }),
       Bad(Format(kBmpBitCount, {7}))},
      {"64 bits per pixel", With(Base8(), [](auto& s) { s.bitCount = 64; }),
       Bad(Format(kBmpBitCount, {64}))},
      {"core header with 32 bits",
       With(Uncompressed(32, {{1}}), [](auto& s) { s.headerSize = 12; }),
       Bad(Format(kBmpBitCount, {32}))},
      {"negative width", With(Base8(), [](auto& s) { s.width = -4; }),
       Bad(Format(kBmpWidth, {-4}))},
      {"height -2^31", With(Base8(), [](auto& s) { s.height = INT_MIN; }),
       Bad(Format(kBmpHeight, {INT_MIN}))},
      {"100000 x 100000 pixels", With(Base8(), [](auto& s) { s.width = s.height = 100000; }),
       Bad(Format(kBmpTooLarge, {100000, 100000}))},
      {"width 2^31-1, height 0", With(Base8(), [](auto& s) { s.width = INT_MAX, s.height = 0; }),
       Bad(Format(kBmpTooLarge, {INT_MAX, 0}))},
      {"width x height past 2^28",
       With(Base8(), [](auto& s) { s.width = 1 << 14, s.height = (1 << 14) + 1; }),
       Bad(Format(kBmpTooLarge, {1 << 14, (1 << 14) + 1}))},
      {"16384 x 16384 pixels not in the file",
       With(Base8(), [](auto& s) { s.width = s.height = 1 << 14; }), Bad(kTruncated)},
      {"JPEG compression", With(Base8(), [](auto& s) { s.compression = 4; }),
       Bad(Format(kBmpCompression, {4}))},
      {"compression 99", With(Base8(), [](auto& s) { s.compression = 99; }),
       Bad(Format(kBmpCompression, {99}))},
      {"RLE8 on 4 bits", With(Base8(), [](auto& s) { s.compression = 1, s.bitCount = 4; }),
       Bad(Format(kBmpCompressionDepth, {1, 4}))},
      {"RLE4 on 8 bits", With(Base8(), [](auto& s) { s.compression = 2; }),
       Bad(Format(kBmpCompressionDepth, {2, 8}))},
      {"bitfields on 24 bits", With(Uncompressed(24, {{1}}), [](auto& s) { s.compression = 3; }),
       Bad(Format(kBmpCompressionDepth, {3, 24}))},
      {"bitfields on 8 bits", With(Base8(), [](auto& s) { s.compression = 3; }),
       Bad(Format(kBmpCompressionDepth, {3, 8}))},
      {"257 colours on 8 bits", With(Base8(), [](auto& s) { s.clrUsed = 257; }),
       Bad(Format(kBmpColorCount, {257, 8}))},
      {"3 colours on 1 bit", With(Uncompressed(1, {{1}}, {0, 1}), [](auto& s) { s.clrUsed = 3; }),
       Bad(Format(kBmpColorCount, {3, 1}))},
      {"0xFFFFFFFF colours", With(Base8(), [](auto& s) { s.clrUsed = 0xFFFFFFFF; }),
       Bad(Format(kBmpColorCount, {0xFFFFFFFF, 8}))},
      {"pixel offset past the end", With(Base8(), [](auto& s) { s.pixelOffset = 100000; }),
       Bad(Format(kBmpPixelOffset, {100000}))},
      {"pixel offset 0xFFFFFFFF", With(Base8(), [](auto& s) { s.pixelOffset = 0xFFFFFFFF; }),
       Bad(Format(kBmpPixelOffset, {0xFFFFFFFF}))},
      {"pixel offset inside the info header", With(Base8(), [](auto& s) { s.pixelOffset = 20; }),
       Bad(Format(kBmpPixelOffset, {20}))},
      {"pixel offset inside the colour table", With(Base8(), [](auto& s) { s.pixelOffset = 60; }),
       Bad(Format(kBmpPixelOffset, {60}))},
      {"overlapping masks", WithMasks({0xF800, 0x0FE0, 0x001F}), Bad(kBmpMasks)},
      {"mask with a hole", WithMasks({0xE800, 0x07E0, 0x001F}), Bad(kBmpMasks)},
      {"all masks 0", WithMasks({0, 0, 0}), Bad(kBmpMasks)},
      {"16-bit mask past 16 bits", WithMasks({0x1F0000, 0x07E0, 0x001F}), Bad(kBmpMasks)},
      {"masks missing", Cut(Build(Base16Bitfields()), 60), Bad(kTruncated)},
      {"top-down RLE", With(BaseRle8({0, 1}), [](auto& s) { s.height = -2; }), Bad(kBmpTopDownRle)},
      {"RLE run past the row", Build(BaseRle8({5, 1})), Bad(kBmpRleRow)},
      {"RLE run after a run that filled the row", Build(BaseRle8({4, 1, 1, 1})), Bad(kBmpRleRow)},
      {"RLE absolute run past the row", Build(BaseRle8({2, 1, 0, 3, 1, 1, 1, 0})), Bad(kBmpRleRow)},
      {"RLE run past the last row", Build(BaseRle8({0, 0, 0, 0, 1, 1})), Bad(kBmpRleImage)},
      {"RLE end of line past the image", Build(BaseRle8({0, 0, 0, 0, 0, 0})), Bad(kBmpRleImage)},
      {"RLE delta past the last row", Build(BaseRle8({0, 2, 0, 3})), Bad(kBmpRleImage)},
      {"RLE delta past the row end", Build(BaseRle8({0, 2, 5, 0})), Bad(kBmpRleImage)},
      {"RLE delta cut short", Build(BaseRle8({0, 2, 1})), Bad(kTruncated)},
      {"RLE absolute run cut short", Build(BaseRle8({0, 4, 1, 1})), Bad(kTruncated)},
      {"RLE code cut in half", Build(BaseRle8({2, 1, 2})), Bad(kTruncated)},
      {"RLE4 run past the row", Build(Rle(4, 3, 1, {4, 0x11}, {0, 1})), Bad(kBmpRleRow)},
      {"RLE data larger than the file", With(BaseRle8({0, 1}), [](auto& s) { s.sizeImage = 1000; }),
       Bad(kTruncated)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vcl::TBitmap bitmap;
    try {
      // The temporary that owns the stream lives until the end of this statement, so it outlasts
      // the load.
      bitmap.LoadFromStream(*StreamOf(c.file));
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      // Other exception types are not caught here, so they leave the loop and fail the test.
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(BmpRead, RleImageIsCappedAtTheSaneLimitWhateverItsData) {
  // End of bitmap at once: the data says nothing about the size, so only the
  // pixel limit can refuse it, before anything is allocated.
  BmpLayout layout = BaseRle8({0, 1});
  layout.width = 1 << 15;
  // 32768 x 8193 is 2^28 + 32768 pixels, a single row above the limit.
  layout.height = (1 << 13) + 1;
  EXPECT_THROW(LoadBitmap(Build(layout)), EInvalidGraphic);
}

TEST(BmpFile, MissingFileRaisesFileOpenError) {
  TempFolder dir;
  // The folder is new and nothing is written to it, so the name cannot exist.
  const std::string path = dir.File("missing.bmp");
  vcl::TBitmap bitmap;
  try {
    bitmap.LoadFromFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const vcl::EFOpenError& e) {
    // The message must name the path exactly as the caller passed it.
    EXPECT_EQ(e.Message(), Format(vcl::msg::kFOpenError, {path}));
  }
}

TEST(BmpFile, SaveAndLoadThroughAFile) {
  // Declared before the bitmaps and so destroyed after them, which leaves the folder's removal
  // until last.
  TempFolder dir;
  const std::string path = dir.File("grey.bmp");
  auto bitmap = LoadBitmap(Build(Uncompressed(8, {{1, 2}, {3, 4}}, GreyTable(8))));
  bitmap->SaveToFile(path);
  vcl::TBitmap again;
  again.LoadFromFile(path);
  EXPECT_EQ(PixelsOf(again), PixelsOf(*bitmap));
  // The pixel comparison sees only colours, so it would also pass for an image widened to 24 bits;
  // this line checks that the depth was kept.
  EXPECT_EQ(again.PixelFormat(), vcl::pf8bit);
}

}  // namespace
