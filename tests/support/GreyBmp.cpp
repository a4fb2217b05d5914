/*
 * Turns grey images into BMP bytes and reads result BMPs back, with a tiny icon and a metafile
 * written field by field besides. Encoding picks a bit depth from the layout, builds a colour
 * table for depths up to 8, packs the rows in file order and hands the filled description to the
 * BMP builder. Green, blue and palette indexes are made to differ from the grey, so that a reader
 * taking the wrong channel or skipping the table gives wrong levels. Decoding shares none of the
 * encoding code and throws at the first header field that is not as expected.
 */
#include "tests/support/GreyBmp.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/BmpBuilder.h"

namespace test_support {
namespace {

// The little-endian fields of the icon and the metafile, in the order of their formats.
class ByteWriter {
 public:
  void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) { PutU16(bytes_, static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v) { PutU32(bytes_, v); }
  // A reference, so that the encoders can move the finished bytes out instead of copying them.
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct Palette {
  std::vector<std::uint8_t> Reds;  // entry i has red Reds[i]
  // The inverse of Reds. A grey that is not in the table maps to index 0, so the table must be
  // built from the image that is encoded with it.
  std::vector<std::uint8_t> IndexOfGrey = std::vector<std::uint8_t>(256, 0);
};

// The 8-bit table is fixed: grey 200 gets index 55, and since 255 is odd no index equals its grey.
// The smaller tables hold just the image's own greys, so greys 10, 90 and 200 become indexes 2, 1
// and 0.
Palette PaletteFor(const GreyImage& image, GreyLayout layout) {
  Palette palette;
  if (layout == GreyLayout::k8Palette) {
    for (int i = 0; i < 256; ++i) {
      palette.Reds.push_back(static_cast<std::uint8_t>(255 - i));
      palette.IndexOfGrey[static_cast<std::size_t>(255 - i)] = static_cast<std::uint8_t>(i);
    }
    return palette;
  }
  std::vector<std::uint8_t> distinct = image.Grey;
  // Sorting comes first because std::unique drops only neighbouring duplicates.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const std::size_t limit = layout == GreyLayout::k4Palette ? 16 : 2;
  if (distinct.size() > limit) throw std::invalid_argument("too many greys for the palette");
  // Reversed, so that an index never equals its grey by chance.
  std::reverse(distinct.begin(), distinct.end());
  palette.Reds = distinct;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    palette.IndexOfGrey[distinct[i]] = static_cast<std::uint8_t>(i);
  }
  return palette;
}

int BitCountOf(GreyLayout layout) {
  switch (layout) {
    case GreyLayout::k32:
      return 32;
    case GreyLayout::k8Palette:
      return 8;
    case GreyLayout::k4Palette:
      return 4;
    case GreyLayout::k1Palette:
      return 1;
    case GreyLayout::k16Rgb555:
      return 16;
    // Both 24-bit layouts end here; they differ in row order, which EncodeBmp handles.
    default:
      return 24;
  }
}

// Green and blue unlike red, so that a reader using anything but red fails.
std::uint8_t GreenOf(std::uint8_t grey) { return static_cast<std::uint8_t>(255 - grey); }
// Depends on the position and not on the grey, and wraps at 256, so even a uniform image has
// varying blue.
std::uint8_t BlueOf(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 3 + 11); }

std::vector<std::uint8_t> PixelRow(const GreyImage& image, int y, int bitCount,
                                   const Palette& palette) {
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  const std::size_t stride = (static_cast<std::size_t>(image.Width) * bitCount + 31) / 32 * 4;
  // The zeros matter beyond the padding: the 4-bit and 1-bit cases OR their pixels into shared
  // bytes.
  std::vector<std::uint8_t> row(stride, 0);
  for (int x = 0; x < image.Width; ++x) {
    const std::uint8_t grey = image.At(x, y);
    const auto ux = static_cast<std::size_t>(x);
    switch (bitCount) {
      case 24:
      case 32: {
        const std::size_t at = ux * static_cast<std::size_t>(bitCount / 8);
        row[at] = BlueOf(x, y);
        row[at + 1] = GreenOf(grey);
        row[at + 2] = grey;
        break;
      }
      case 16: {
        // A reader widens 5 bits to 8 by repeating the top three bits below. Grey 132 is 16 in 5
        // bits and widens to 128 | 4 = 132, so it passes; grey 128 would also come back as 132 and
        // is refused.
        if (((grey >> 3) << 3 | grey >> 5) != grey) {
          throw std::invalid_argument("grey not exact in 5 bits");
        }
        // Red takes bits 10 to 14, green 5 to 9 and blue the lowest five, here a constant 7. The
        // value is stored low byte first.
        const std::uint32_t value = (grey >> 3) << 10 | (GreenOf(grey) >> 3) << 5 | 7;
        row[ux * 2] = static_cast<std::uint8_t>(value);
        row[ux * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
        break;
      }
      case 8:
        row[ux] = palette.IndexOfGrey[grey];
        break;
      case 4:
        // The left pixel of a pair goes into the high half of the byte.
        row[ux / 2] |= static_cast<std::uint8_t>(palette.IndexOfGrey[grey] << ((x & 1) ? 0 : 4));
        break;
      default:
        // The leftmost of eight pixels is the highest bit: x = 0 shifts by 7, x = 7 by 0.
        row[ux / 8] |= static_cast<std::uint8_t>(palette.IndexOfGrey[grey] << (7 - (x & 7)));
        break;
    }
  }
  return row;
}

}  // namespace

GreyImage GreyImage::Uniform(int width, int height, std::uint8_t grey) {
  return GreyImage{width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), grey)};
}

std::vector<std::uint8_t> EncodeBmp(const GreyImage& image, GreyLayout layout) {
  const int bitCount = BitCountOf(layout);
  const Palette palette = bitCount <= 8 ? PaletteFor(image, layout) : Palette{};
  const bool topDown = layout == GreyLayout::k24TopDown;
  BmpLayout file;
  for (int i = 0; i < image.Height; ++i) {
    // Rows are stored bottom-up by default, so the first one written is the image's last; a
    // negative height in the header marks the top-down order.
    const int y = topDown ? i : image.Height - 1 - i;
    const auto row = PixelRow(image, y, bitCount, palette);
    file.pixels.insert(file.pixels.end(), row.begin(), row.end());
  }
  file.width = image.Width;
  file.height = topDown ? -image.Height : image.Height;
  file.bitCount = static_cast<std::uint16_t>(bitCount);
  file.sizeImage = static_cast<std::uint32_t>(file.pixels.size());
  // Zero for layouts without a palette, which also leaves the colour loop below with nothing to
  // do.
  file.clrUsed = static_cast<std::uint32_t>(palette.Reds.size());
  // Blue and green of the table unlike red as well.
  for (std::uint32_t i = 0; i < file.clrUsed; ++i) {
    // Red sits in the low byte, then green, then blue. Entry 3 gets green 273 & 255 = 17 and blue
    // 111.
    file.colors.push_back(palette.Reds[i] | ((i * 91) & 0xFF) << 8 | ((i * 37) & 0xFF) << 16);
  }
  return Build(file);
}

std::vector<std::uint8_t> EncodeIcon() {
  ByteWriter w;
  w.U16(0);
  w.U16(1);  // icon
  w.U16(1);  // one image
  w.U8(1);   // 1 x 1
  w.U8(1);
  w.U8(0);
  w.U8(0);
  w.U16(1);
  w.U16(32);
  w.U32(40 + 4 + 4);  // header, one pixel, one mask row
  // Offset of the image data: 6 bytes of directory header and one 16-byte entry.
  w.U32(22);
  w.U32(40);
  w.U32(1);
  // An icon's bitmap header gives twice the image height, as the mask rows follow the colour rows.
  w.U32(2);  // colour and mask rows
  w.U16(1);
  w.U16(32);
  w.U32(0);
  w.U32(8);
  w.U32(0);
  w.U32(0);
  w.U32(0);
  w.U32(0);
  w.U32(0x00C8C8C8);  // one grey pixel
  w.U32(0);           // mask row
  return std::move(w.Bytes());
}

std::vector<std::uint8_t> EncodePlaceableMetafile() {
  ByteWriter w;
  const std::uint16_t header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0};
  std::uint16_t checksum = 0;
  for (const std::uint16_t word : header) {
    w.U16(word);
    // The placeable header ends with the XOR of its first ten words, so every word written must
    // also pass through here.
    checksum ^= word;
  }
  w.U16(checksum);
  w.U16(1);       // in memory
  w.U16(9);       // header words
  w.U16(0x0300);  // version
  // Counted in 16-bit words from the metafile header on: its 9 words and the 3-word end record,
  // without the 22-byte placeable header in front.
  w.U32(9 + 3);   // file size in words
  w.U16(0);       // objects
  w.U32(3);       // largest record
  w.U16(0);
  w.U32(3);  // end-of-file record
  w.U16(0);
  return std::move(w.Bytes());
}

BmpFile DecodeResultBmp(const std::vector<std::uint8_t>& bytes) {
  const auto fail = [](const std::string& what) {
    throw std::runtime_error("result BMP: " + what);
  };
  // This must come first: 54 bytes are the 14-byte file header and the 40-byte bitmap header, and
  // the fixed offsets read below all lie within them.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') fail("no BM header");
  if (U32At(bytes, 2) != bytes.size()) fail("size field differs from the file's size");
  if (U32At(bytes, 10) != 54) fail("pixels do not follow the 40-byte header");
  if (U32At(bytes, 14) != 40) fail("header is not 40 bytes");
  BmpFile file;
  file.Width = static_cast<int>(U32At(bytes, 18));
  const auto height = static_cast<std::int32_t>(U32At(bytes, 22));
  if (height < 0) fail("rows are not bottom-up");
  file.Height = height;
  file.BitCount = static_cast<int>(U16At(bytes, 28));
  if (U16At(bytes, 26) != 1) fail("planes is not 1");
  if (file.BitCount != 24 && file.BitCount != 32) fail("not 24 or 32 bits per pixel");
  if (U32At(bytes, 30) != 0) fail("compressed");
  if (U32At(bytes, 46) != 0) fail("has a colour table");
  const std::size_t bytesPerPixel = static_cast<std::size_t>(file.BitCount / 8);
  const std::size_t stride = (static_cast<std::size_t>(file.Width) * bytesPerPixel + 3) / 4 * 4;
  // Compared before the pixel loop, which indexes the bytes without checks of its own.
  if (bytes.size() != 54 + stride * static_cast<std::size_t>(file.Height)) fail("pixel block size");
  for (int y = 0; y < file.Height; ++y) {
    // The file's last row is the image's top one: with Height 2, y = 0 starts one stride after
    // offset 54.
    const std::size_t row = 54 + stride * static_cast<std::size_t>(file.Height - 1 - y);
    for (int x = 0; x < file.Width; ++x) {
      const std::size_t at = row + static_cast<std::size_t>(x) * bytesPerPixel;
      // Bytes come as blue, green, red; at 32 bits the fourth is ignored.
      file.Pixels.push_back(static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[at + 1]) << 8 | bytes[at]);
    }
  }
  return file;
}

}  // namespace test_support
