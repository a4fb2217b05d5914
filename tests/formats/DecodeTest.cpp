// Decoding the common formats through the picture registry, as velmora-cli loads a row: every
// kind of file that make_images.py wrote, pixel by pixel against another decoder's values;
// 16-bit samples by their high byte; and hostile files (cut short or damaged), which raise the
// format's error and leave the picture as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/Formats.h"
#include "tests/formats/FormatImages.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/graphics/Graphics.h"

namespace test_support {
namespace {

// JPEG decoders may upsample the chroma differently: Wine's differs from djpeg by up to 5 on the
// 4:2:0 file (the other JPEG files alike).
constexpr int kJpegTolerance = 8;

class DecodeTest : public ::testing::Test {
 protected:
  // No test body names this member; the fixture holds it so that it is alive while the pictures
  // load.
  velmora::formats::ImageFormats formats_;
  TempFolder folder_;
};

// Compares every pixel; returns the number of pixels that differ by more than `tolerance`.
int Mismatches(vcl::TBitmap& bitmap, const ExpectedPixels& expected, int tolerance) {
  // Counts differing pixels, not channels: a pixel that is wrong in all three channels adds one.
  int count = 0;
  int largest = 0;
  for (int y = 0; y < expected.Height; ++y) {
    for (int x = 0; x < expected.Width; ++x) {
      const vcl::TColor pixel = bitmap.Pixel(x, y);
      // The samples lie three to a pixel, row after row: at width 37, pixel (2, 1) is number 39
      // and starts at byte 117.
      const std::uint8_t* want =
          &expected.Rgb[std::size_t(3) * std::size_t(y * expected.Width + x)];
      // The colour value holds red in its lowest byte, so this order matches the red, green, blue
      // of the expected samples.
      const int got[3] = {pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF};
      bool same = true;
      for (int c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(got[c] - want[c]));
        same = same && std::abs(got[c] - want[c]) <= tolerance;
      }
      // The increment stands behind the test of `same`, so it runs for every differing pixel,
      // while the details are printed for the first three; a wholly wrong picture does not flood
      // the log.
      if (!same && count++ < 3) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << got[0] << " " << got[1] << " "
                      << got[2] << ", expected " << int(want[0]) << " " << int(want[1]) << " "
                      << int(want[2]);
      }
    }
  }
  if (count > 0) ADD_FAILURE() << count << " pixels differ, by up to " << largest;
  return count;
}

TEST_F(DecodeTest, EveryKindOfFileGivesTheOtherDecodersPixels) {
  const std::vector<FormatImage> images = FormatImages();
  // A short or empty manifest would otherwise let the loop below pass without having compared
  // much.
  ASSERT_GE(images.size(), 30u);
  for (const FormatImage& image : images) {
    SCOPED_TRACE(image.File);
    vcl::TPicture picture;
    try {
      picture.LoadFromFile(image.File);
    } catch (const vcl::Exception& error) {
      // Both conditions must hold for a skip: a file with separate planes that fails on Windows or
      // Linux, or another file that fails under Wine, is still a failure.
      if (image.Planes && UnderWine()) {
        std::printf("not under Wine: %s (%s)\n", image.File.c_str(), error.Message().c_str());
        continue;
      }
      ADD_FAILURE() << error.Message();
      continue;
    }
    vcl::TBitmap& bitmap = *picture.Bitmap();
    EXPECT_EQ(bitmap.Width(), image.Expected.Width);
    EXPECT_EQ(bitmap.Height(), image.Expected.Height);
    // The EXPECTs above do not stop the test, and Mismatches walks the expected size, so a smaller
    // bitmap would be read outside its pixels.
    if (bitmap.Width() != image.Expected.Width || bitmap.Height() != image.Expected.Height)
      continue;
    // Grey and palette files are held to this as well: the decoded picture has 24 bits whatever
    // the depth of the file.
    EXPECT_EQ(bitmap.BitCount(), 24);
    EXPECT_EQ(Mismatches(bitmap, image.Expected, image.Lossy ? kJpegTolerance : 0), 0);
  }
}

// Copies one file of each kind under other spellings of its extension and checks which graphic
// class the picture then holds; the bytes stay the same, so the name alone varies.
TEST_F(DecodeTest, EachExtensionLoadsItsClass) {
  const std::pair<const char*, const char*> cases[] = {
      {"png-rgb8.png", "TPngImage"},
      {"jpeg-grey.jpg", "TJpegImage"},
      {"tiff-rgb8.tif", "TTiffImage"},
      {"gif-palette.gif", "TGifImage"},
  };
  for (const auto& [name, className] : cases) {
    const std::vector<std::uint8_t> bytes = ReadBytes(PathOf(FormatImageFolder() + name));
    std::string stem = name;
    // "png-rgb8.png" becomes "png-rgb8". The stem's first three letters also choose between PNG
    // and GIF below.
    stem = stem.substr(0, stem.rfind('.'));
    // The other extensions of the kind, in any letter case.
    const std::vector<std::string> extensions =
        std::string(className) == "TJpegImage" ? std::vector<std::string>{"JPG", "jpeg", "Jpe"}
        : std::string(className) == "TTiffImage"
            ? std::vector<std::string>{"TIF", "tiff"}
            : std::vector<std::string>{stem.substr(0, 3) == "png" ? "PNG" : "GIF"};
    for (const std::string& extension : extensions) {
      vcl::TPicture picture;
      picture.LoadFromFile(folder_.Write(stem + "." + extension, bytes));
      // Has to be an ASSERT, since the next line dereferences the pointer.
      ASSERT_NE(picture.Graphic(), nullptr);
      EXPECT_EQ(picture.Graphic()->ClassName(), className) << extension;
    }
  }
}

// The drawn 16-bit source of png-grey16.png and tiff-grey16.tif: a binary PGM, maxval 65535.
std::vector<int> SixteenBitSource() {
  const std::vector<std::uint8_t> bytes =
      ReadBytes(PathOf(FormatImageFolder() + "src" VELMORA_TEST_DIR_SEPARATOR "grey16.pgm"));
  const std::string header = "P5\n37 23\n65535\n";
  // The samples are found by the length of this exact header, 15 bytes, so a source written with
  // other spacing or another size has to be noticed here.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + header.size()), header);
  std::vector<int> samples;
  // PGM samples above 8 bits are stored high byte first: 0x12 0x34 gives 4660. The bound on i + 1
  // drops an odd last byte instead of reading past the end.
  for (std::size_t i = header.size(); i + 1 < bytes.size(); i += 2)
    samples.push_back(bytes[i] << 8 | bytes[i + 1]);
  return samples;
}

TEST_F(DecodeTest, SixteenBitSamplesKeepTheirHighByte) {
  const std::vector<int> source = SixteenBitSource();
  ASSERT_EQ(source.size(), 37u * 23u);
  int roundingDiffers = 0;
  // Counts the samples for which scaling with rounding and taking the high byte disagree. For v =
  // 200, (51000 + 32767) / 65535 is 1, but 200 >> 8 is 0. Without enough of these, a decoder that
  // rounds would pass too.
  for (const int v : source) roundingDiffers += (v * 255 + 32767) / 65535 != (v >> 8);
  ASSERT_GT(roundingDiffers, 100) << "the source tells the two rules apart";
  for (const char* name : {"png-grey16.png", "tiff-grey16.tif"}) {
    SCOPED_TRACE(name);
    vcl::TPicture picture;
    picture.LoadFromFile(FormatImageFolder() + name);
    vcl::TBitmap& bitmap = *picture.Bitmap();
    int wrong = 0;
    // i runs through the rows top-down: 38 is pixel (1, 1). The lowest byte is enough, as the
    // source is grey.
    for (int i = 0; i < 37 * 23; ++i)
      wrong += (bitmap.Pixel(i % 37, i / 37) & 0xFF) != (source[i] >> 8);
    EXPECT_EQ(wrong, 0);
  }
}

// ---- Hostile files ----------------------------------------------------------------------------

std::size_t Find(const std::vector<std::uint8_t>& bytes, const std::string& text) {
  const std::vector<std::uint8_t> wanted(text.begin(), text.end());
  const auto at = std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end());
  // Throwing ends the test with the name of the missing marker; the callers add offsets to the
  // result and write there without a check of their own.
  if (at == bytes.end()) throw std::runtime_error("no " + text);
  return static_cast<std::size_t>(at - bytes.begin());
}

// Reads four bytes, highest first. The caller must make sure that at + 3 is still inside the
// vector.
std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
         std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The CRC-32 that PNG chunks carry, bit by bit without a table. 0u - (crc & 1) is all ones when
// the low bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

using Mutation = std::vector<std::uint8_t> (*)(std::vector<std::uint8_t>);

// One row of the hostile table: the image to start from, the label shown when the case fails, and
// the function that turns its bytes into the bad ones. The functions take the bytes by value and
// return the changed copy.
struct HostileCase {
  const char* file;
  const char* why;
  Mutation damage;
  const char* prefix;  // of the message
};

// Eight bytes are exactly the PNG signature, or a whole TIFF header whose directory offset now
// points past the end. The input must have at least eight bytes.
std::vector<std::uint8_t> CutTo8(std::vector<std::uint8_t> b) { return {b.begin(), b.begin() + 8}; }
std::vector<std::uint8_t> CutToHalf(std::vector<std::uint8_t> b) {
  b.resize(b.size() / 2);
  return b;
}
std::vector<std::uint8_t> CutToThreeQuarters(std::vector<std::uint8_t> b) {
  // Multiplied before dividing, so that little is lost to rounding: 10 bytes become 7, where 10 /
  // 4 * 3 would give 6.
  b.resize(b.size() * 3 / 4);
  return b;
}
std::vector<std::uint8_t> FirstByte(std::vector<std::uint8_t> b) {
  // XOR with a nonzero value changes the byte whatever it was, so one function breaks the
  // signature of all four formats: 'G' (0x47) becomes 0x1D.
  b[0] ^= 0x5A;
  return b;
}
std::vector<std::uint8_t> Empty(std::vector<std::uint8_t>) { return {}; }

// A byte of the compressed data changes: the chunk's CRC no longer matches.
std::vector<std::uint8_t> PngDataByte(std::vector<std::uint8_t> b) {
  // The chunk's data starts 4 bytes after the start of its type, so this is the seventh data byte,
  // past the two-byte zlib header.
  b[Find(b, "IDAT") + 10] ^= 0x40;
  return b;
}
// 20000 x 20000 pixels, with a correct CRC: more than the size limit.
std::vector<std::uint8_t> PngHuge(std::vector<std::uint8_t> b) {
  // Offset of the chunk type; width follows at + 4 and height at + 8, both high byte first. 0x4E20
  // is 20000.
  const std::size_t ihdr = Find(b, "IHDR");
  for (std::size_t at : {ihdr + 4, ihdr + 8}) {
    b[at] = 0;
    b[at + 1] = 0;
    b[at + 2] = 0x4E;
    b[at + 3] = 0x20;
  }
  // A PNG CRC covers the type and the data but not the length: 4 + 13 = 17 bytes, with the CRC
  // itself right after them. It must be computed after the size is changed, or the file would be
  // refused for its checksum and not for its size.
  const std::uint32_t crc = Crc32(&b[ihdr], 17);
  for (int i = 0; i < 4; ++i) b[ihdr + 17 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return b;
}
// The frame header claims 12-bit samples.
std::vector<std::uint8_t> JpegPrecision(std::vector<std::uint8_t> b) {
  // After the two marker bytes come two of segment length, then the sample precision.
  b[Find(b, "\xFF\xC0") + 4] = 12;
  return b;
}
// The first strip's offset points past the end of the file (ImageMagick writes the directory
// last, its entries after the count; StripOffsets is tag 273).
std::vector<std::uint8_t> TiffStripOffset(std::vector<std::uint8_t> b) {
  // "II" marks a little-endian file and "MM" a big-endian one; the reads and the write below must
  // follow the same order.
  const bool little = b[0] == 'I';
  auto u16 = [&](std::size_t at) {
    return little ? b[at] | b[at + 1] << 8 : b[at] << 8 | b[at + 1];
  };
  auto u32 = [&](std::size_t at) {
    return little ? std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16 : Big32(b, at);
  };
  const std::uint32_t directory = u32(4);
  const int count = u16(directory);
  for (int i = 0; i < count; ++i) {
    // The directory is a two-byte count and then entries of 12 bytes: tag (2), type (2), number of
    // values (4), value or offset (4).
    const std::size_t entry = directory + 2 + 12 * std::size_t(i);
    if (u16(entry) != 273) continue;
    const std::uint32_t value = 0x7FFFFFF0;
    // A single offset is stored in the entry itself; with several strips the entry points to an
    // array, whose first element is the one to change.
    const std::size_t at = u32(entry + 4) == 1 ? entry + 8 : u32(entry + 8);
    for (int k = 0; k < 4; ++k)
      b[at + k] = static_cast<std::uint8_t>(little ? value >> (8 * k) : value >> (24 - 8 * k));
    return b;
  }
  throw std::runtime_error("no StripOffsets");
}
// The image's LZW code size, the byte after its descriptor (no local colour table here), 12.
std::vector<std::uint8_t> GifCodeSize(std::vector<std::uint8_t> b) {
  // Six bytes of signature and seven of screen descriptor, then the global colour table if its
  // flag is set: size bits of 7 give 3 << 8 = 768 bytes, so the blocks start at 781.
  std::size_t at = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0u);
  // Sub-blocks are a length byte and that many bytes, and a zero length ends the chain; the last
  // step moves past that zero.
  while (b[at] == 0x21) {  // extensions: introducer, label, sub-blocks
    at += 2;
    while (b[at] != 0) at += b[at] + 1u;
    ++at;
  }
  if (b[at] != 0x2C || (b[at + 9] & 0x80)) throw std::runtime_error("unexpected GIF layout");
  // GIF codes may grow to 12 bits at most, and the first code is one bit wider than this size, so
  // 12 cannot be valid.
  b[at + 10] = 12;
  return b;
}

TEST_F(DecodeTest, HostileFilesRaiseTheFormatsErrorAndKeepThePicture) {
  const HostileCase cases[] = {
      {"png-rgb8.png", "empty", Empty, "PNG"},
      {"png-rgb8.png", "not a PNG", FirstByte, "PNG"},
      {"png-rgb8.png", "cut to 8 bytes", CutTo8, "PNG"},
      {"png-rgb8.png", "cut to half", CutToHalf, "PNG"},
      {"png-interlaced.png", "cut to 3/4", CutToThreeQuarters, "PNG"},
      {"png-rgb8.png", "damaged data", PngDataByte, "PNG"},
      {"png-rgb8.png", "too large", PngHuge, "PNG"},
      {"jpeg-rgb-420.jpg", "empty", Empty, "JPEG"},
      {"jpeg-rgb-420.jpg", "not a JPEG", FirstByte, "JPEG"},
      {"jpeg-rgb-420.jpg", "cut to 8 bytes", CutTo8, "JPEG"},
      {"jpeg-rgb-420.jpg", "cut to half", CutToHalf, "JPEG"},
      {"jpeg-progressive.jpg", "cut to 3/4", CutToThreeQuarters, "JPEG"},
      {"jpeg-grey.jpg", "12-bit samples", JpegPrecision, "JPEG"},
      {"tiff-rgb8-lzw.tif", "empty", Empty, "TIFF"},
      {"tiff-rgb8-lzw.tif", "not a TIFF", FirstByte, "TIFF"},
      {"tiff-rgb8-lzw.tif", "cut to 8 bytes", CutTo8, "TIFF"},
      {"tiff-rgb8-lzw.tif", "cut to half", CutToHalf, "TIFF"},
      {"tiff-rgb8.tif", "strip beyond the end", TiffStripOffset, "TIFF"},
      {"gif-palette.gif", "empty", Empty, "GIF"},
      {"gif-palette.gif", "not a GIF", FirstByte, "GIF"},
      {"gif-palette.gif", "cut to 8 bytes", CutTo8, "GIF"},
      {"gif-grey.gif", "cut to half", CutToHalf, "GIF"},
      {"gif-interlaced.gif", "cut to 3/4", CutToThreeQuarters, "GIF"},
      {"gif-palette.gif", "LZW code size 12", GifCodeSize, "GIF"},
  };
  const std::string previous =
      folder_.Write("previous.png", ReadBytes(PathOf(FormatImageFolder() + "png-grey8.png")));
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.why);
    const std::string name = c.file;
    // Keeps the extension, by which the format is chosen: "jpeg-grey.jpg" becomes "hostile.jpg".
    // Cases of one format overwrite the same file.
    const std::string hostile =
        folder_.Write("hostile" + name.substr(name.rfind('.')),
                      c.damage(ReadBytes(PathOf(FormatImageFolder() + name))));
    vcl::TPicture picture;
    picture.LoadFromFile(previous);
    // Kept as an address, to show below that the failed load left the very same object in place
    // and not an equal new one.
    const vcl::TGraphic* before = picture.Graphic();
    try {
      picture.LoadFromFile(hostile);
      ADD_FAILURE() << "loaded";
    } catch (const vcl::EInvalidGraphic& error) {
      // A result of 0 from rfind with start 0 means that the message begins with this text.
      // Exceptions of other types are not caught here and so fail the test.
      EXPECT_EQ(error.Message().rfind(std::string(c.prefix) + " 画像が不正です: ", 0), 0u)
          << error.Message();
    }
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(picture.Width(), 37);
  }
}

}  // namespace
}  // namespace test_support
