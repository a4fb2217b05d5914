// The BMP reader. Headers are parsed from a prefix of the file through one
// ByteReader; the pixel data is read only after every size it implies has
// been checked against the stream and against dib::kMaxPixels.
#include "vcl/graphics/BmpRead.h"

#include <algorithm>

#include "vcl/graphics/ByteReader.h"
#include "vcl/graphics/DibLayout.h"
#include "vcl/graphics/DibPixels.h"
#include "vcl/graphics/StreamBytes.h"

namespace vcl::bmp {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
// File header, the largest info header, masks and a full colour table.
constexpr std::size_t kMaxHeadersSize = kFileHeaderSize + 124 + 12 + 256 * 4;

[[noreturn]] void Invalid(const String& detail) {
  RaiseInvalidGraphic(msg::kInvalidBitmap, detail);
}

struct Headers {
  std::uint32_t fileSize = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t sizeImage = 0;
  dib::Geometry geometry;
  dib::ChannelMasks masks;
  std::vector<RGBQUAD> table;
};

bool IsInfoHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

void CheckCompression(std::uint32_t compression, int bitCount) {
  const auto mismatch = [&] {
    Invalid(Format(msg::kBmpCompressionDepth, {static_cast<std::int64_t>(compression), bitCount}));
  };
  switch (compression) {
    case kBiRgb:
      return;
    case kBiRle8:
      if (bitCount != 8) mismatch();
      return;
    case kBiRle4:
      if (bitCount != 4) mismatch();
      return;
    case kBiBitfields:
      if (bitCount != 16 && bitCount != 32) mismatch();
      return;
    default:
      Invalid(Format(msg::kBmpCompression, {static_cast<std::int64_t>(compression)}));
  }
}

dib::ChannelMasks ReadMasks(ByteReader& r) {
  dib::ChannelMasks m;
  m.Red = r.U32();
  m.Green = r.U32();
  m.Blue = r.U32();
  return m;
}

std::vector<RGBQUAD> ReadColorTable(ByteReader& r, std::uint32_t count, bool threeBytes) {
  std::vector<RGBQUAD> table(count);
  for (RGBQUAD& q : table) {
    q.rgbBlue = r.U8();
    q.rgbGreen = r.U8();
    q.rgbRed = r.U8();
    q.rgbReserved = 0;
    if (!threeBytes) r.Skip(1);
  }
  return table;
}

// Entries of a core header's 3-byte table: 2^bits, or fewer when the pixel
// offset says the table ends earlier, as some OS/2 writers do.
std::uint32_t CoreColorCount(int bitCount, std::uint32_t pixelOffset) {
  const std::uint32_t full = dib::MaxColorCount(bitCount);
  const std::uint32_t tableStart = kFileHeaderSize + kCoreHeaderSize;
  if (pixelOffset >= tableStart + 3 && pixelOffset < tableStart + 3 * full)
    return (pixelOffset - tableStart) / 3;
  return full;
}

Headers ParseHeaders(ByteReader& r) {
  Headers h;
  const std::uint8_t b = r.U8(), m = r.U8();
  if (b != 'B' || m != 'M') Invalid(msg::kBmpSignature);
  h.fileSize = r.U32();
  r.Skip(4);
  h.pixelOffset = r.U32();

  const std::uint32_t headerSize = r.U32();
  const bool core = headerSize == kCoreHeaderSize;
  if (!core && !IsInfoHeaderSize(headerSize))
    Invalid(Format(msg::kBmpHeaderSize, {static_cast<std::int64_t>(headerSize)}));
  std::int32_t width, height;
  std::uint16_t planes, bitCount;
  std::uint32_t clrUsed = 0;
  bool masksInHeader = false;
  if (core) {
    width = r.U16();
    height = r.U16();
    planes = r.U16();
    bitCount = r.U16();
  } else {
    width = r.I32();
    height = r.I32();
    planes = r.U16();
    bitCount = r.U16();
    h.compression = r.U32();
    h.sizeImage = r.U32();
    r.Skip(8);  // pixels per metre
    clrUsed = r.U32();
    r.Skip(4);  // important colours
    if (headerSize >= 52) {
      // V2 and later hold the masks in the header.
      masksInHeader = true;
      h.masks = ReadMasks(r);
      r.Skip(headerSize - 52);
    }
  }

  if (planes != 1) Invalid(Format(msg::kBmpPlanes, {planes}));
  if (core && (bitCount == 16 || bitCount == 32)) Invalid(Format(msg::kBmpBitCount, {bitCount}));
  h.geometry = dib::CheckGeometry(width, height, bitCount);
  CheckCompression(h.compression, bitCount);
  const bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
  if (rle && h.geometry.TopDown) Invalid(msg::kBmpTopDownRle);

  if (h.compression == kBiBitfields) {
    if (!masksInHeader) h.masks = ReadMasks(r);
    if (!dib::AreValidMasks(h.masks, bitCount)) Invalid(msg::kBmpMasks);
  } else {
    h.masks = bitCount == 16 ? dib::kMasks555 : dib::kMasks888;
  }

  if (dib::IsPaletteFormat(bitCount)) {
    const std::uint32_t count =
        core ? CoreColorCount(bitCount, h.pixelOffset) : dib::CheckColorCount(bitCount, clrUsed);
    h.table = ReadColorTable(r, count, core);
  }
  if (h.pixelOffset < r.Position())
    Invalid(Format(msg::kBmpPixelOffset, {static_cast<std::int64_t>(h.pixelOffset)}));
  return h;
}

// Uncompressed rows straight into their top-down places in memory: one read
// for a top-down file, one read per row (last row first) for a bottom-up one.
void ReadRows(TStream& stream, TDibImage& image, bool topDown) {
  if (topDown || image.Height < 2 || image.Stride == 0) {
    ReadExactly(stream, image.Bits.data(), image.Bits.size(), msg::kInvalidBitmap);
    return;
  }
  for (int y = image.Height - 1; y >= 0; --y)
    ReadExactly(stream, image.Bits.data() + image.Stride * static_cast<std::size_t>(y),
                image.Stride, msg::kInvalidBitmap);
}

// 32-bit pixels under other masks to bytes blue, green, red, 0.
void NormalizeMasks32(std::uint8_t* bits, int width, int rows, std::size_t stride,
                      const dib::ChannelMasks& masks) {
  if (masks == dib::kMasks888) return;
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* p = bits + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x, p += 4) {
      const std::uint32_t pixel = p[0] | static_cast<std::uint32_t>(p[1]) << 8 |
                                  static_cast<std::uint32_t>(p[2]) << 16 |
                                  static_cast<std::uint32_t>(p[3]) << 24;
      p[0] = dib::ExpandChannel(pixel, masks.Blue);
      p[1] = dib::ExpandChannel(pixel, masks.Green);
      p[2] = dib::ExpandChannel(pixel, masks.Red);
      p[3] = 0;
    }
  }
}

// RLE8 and RLE4. Rows count from the bottom; pixels no code writes stay 0.
class RleDecoder {
 public:
  RleDecoder(std::span<const std::uint8_t> data, TDibImage& image)
      : in_(data, msg::kInvalidBitmap), image_(image), nibbles_(image.BitCount == 4) {}

  void Decode() {
    while (!in_.AtEnd()) {
      const std::uint8_t count = in_.U8();
      const std::uint8_t value = in_.U8();
      if (count > 0) {
        Run(count, value);
        continue;
      }
      switch (value) {
        case 0:  // end of line
          x_ = 0;
          MoveTo(0, y_ + 1);
          break;
        case 1:  // end of bitmap
          return;
        case 2: {  // delta
          const std::uint8_t dx = in_.U8();
          const std::uint8_t dy = in_.U8();
          MoveTo(x_ + dx, y_ + dy);
          break;
        }
        default:
          Absolute(value);
      }
    }
  }

 private:
  // A position may be the end of a row, or the start of the row above the
  // image (after the last end of line); pixels may be written at neither.
  void MoveTo(int x, int y) {
    if (x > image_.Width || y > image_.Height) Invalid(msg::kBmpRleImage);
    x_ = x;
    y_ = y;
  }
  void CheckRoom(int count) const {
    if (y_ >= image_.Height) Invalid(msg::kBmpRleImage);
    if (count > image_.Width - x_) Invalid(msg::kBmpRleRow);
  }
  void Put(std::uint8_t index) { dib::WriteIndex(image_, x_++, image_.Height - 1 - y_, index); }

  void Run(int count, std::uint8_t value) {
    CheckRoom(count);
    for (int i = 0; i < count; ++i)
      Put(nibbles_ ? ((i & 1) == 0 ? value >> 4 : value & 0x0F) : value);
  }
  void Absolute(int count) {
    CheckRoom(count);
    const std::size_t bytes = nibbles_ ? (static_cast<std::size_t>(count) + 1) / 2 : count;
    const auto data = in_.Bytes(bytes);
    for (int i = 0; i < count; ++i) {
      const std::uint8_t byte = data[nibbles_ ? i / 2 : i];
      Put(nibbles_ ? ((i & 1) == 0 ? byte >> 4 : byte & 0x0F) : byte);
    }
    if (bytes % 2 != 0) in_.Skip(1);  // runs end on a 16-bit boundary
  }

  ByteReader in_;
  TDibImage& image_;
  const bool nibbles_;
  int x_ = 0, y_ = 0;
};

// Bytes of RLE data: biSizeImage, else what the file size leaves after the
// pixel offset, else the rest of the stream.
std::uint64_t RleDataSize(const Headers& h, std::uint64_t dataAvailable) {
  if (h.sizeImage != 0) return h.sizeImage;
  if (h.fileSize > h.pixelOffset) return h.fileSize - h.pixelOffset;
  return dataAvailable;
}

// Everything ReadBitmapFile checks before it reads pixels, in its order; the
// stream is left at the pixel data.
struct Prepared {
  Headers h;
  std::uint64_t dataAvailable = 0;
  std::int64_t pixelStart = 0;
  bool rle = false;
};

Prepared Prepare(TStream& stream) {
  Prepared p;
  const std::int64_t start = stream.Position();
  const std::uint64_t available = BytesLeft(stream);
  std::vector<std::uint8_t> prefix(
      static_cast<std::size_t>(std::min<std::uint64_t>(available, kMaxHeadersSize)));
  ReadExactly(stream, prefix.data(), prefix.size(), msg::kInvalidBitmap);
  ByteReader reader(prefix, msg::kInvalidBitmap);
  p.h = ParseHeaders(reader);
  if (p.h.pixelOffset > available)
    Invalid(Format(msg::kBmpPixelOffset, {static_cast<std::int64_t>(p.h.pixelOffset)}));
  p.dataAvailable = available - p.h.pixelOffset;
  p.pixelStart = start + p.h.pixelOffset;
  stream.SetPosition(p.pixelStart);
  p.rle = p.h.compression == kBiRle8 || p.h.compression == kBiRle4;
  if (!p.rle && p.h.geometry.ImageSize > p.dataAvailable) Invalid(msg::kTruncated);
  return p;
}

}  // namespace

TDibImage ReadBitmapFile(TStream& stream) {
  Prepared p = Prepare(stream);
  Headers& h = p.h;
  const dib::Geometry& g = h.geometry;
  // RLE leaves pixels it never codes at index 0; uncompressed rows fill every byte.
  TDibImage image = dib::NewImage(g.Width, g.Height, g.BitCount, h.masks, std::move(h.table),
                                  p.rle ? dib::PixelFill::kZero : dib::PixelFill::kUnfilled);
  if (p.rle) {
    const std::uint64_t size = RleDataSize(h, p.dataAvailable);
    if (size > p.dataAvailable) Invalid(msg::kTruncated);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    ReadExactly(stream, data.data(), data.size(), msg::kInvalidBitmap);
    RleDecoder(data, image).Decode();
    return image;
  }
  ReadRows(stream, image, g.TopDown);
  if (g.BitCount == 32)
    NormalizeMasks32(image.Bits.data(), image.Width, image.Height, image.Stride, h.masks);
  return image;
}

BitmapLayout ReadBitmapLayout(TStream& stream) {
  Prepared p = Prepare(stream);
  const dib::Geometry& g = p.h.geometry;
  BitmapLayout layout;
  layout.Width = g.Width;
  layout.Height = g.Height;
  layout.BitCount = g.BitCount;
  layout.Stride = g.Stride;
  layout.TopDown = g.TopDown;
  layout.Compressed = p.rle;
  layout.Masks = p.h.masks;
  layout.ColorTable = std::move(p.h.table);
  layout.PixelStart = p.pixelStart;
  return layout;
}

void ReadBitmapRows(TStream& stream, const BitmapLayout& layout, int first, int count,
                    std::uint8_t* rows) {
  if (count <= 0) return;
  const int firstInFile = layout.TopDown ? first : layout.Height - first - count;
  stream.SetPosition(
      layout.PixelStart +
      static_cast<std::int64_t>(layout.Stride * static_cast<std::size_t>(firstInFile)));
  const std::size_t bytes = layout.Stride * static_cast<std::size_t>(count);
  ReadExactly(stream, rows, bytes, msg::kInvalidBitmap);
  if (layout.BitCount == 32)
    NormalizeMasks32(rows, layout.Width, count, layout.Stride, layout.Masks);
}

}  // namespace vcl::bmp
