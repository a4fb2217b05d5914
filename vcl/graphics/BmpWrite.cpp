// The BMP writer: the standard layout described in BmpWrite.h.
#include "vcl/graphics/BmpWrite.h"

#include <algorithm>

#include "vcl/graphics/DibLayout.h"
#include "vcl/graphics/DibPixels.h"

namespace vcl::bmp {
namespace {

// Serialises an image into little-endian bytes and sends them to a stream. EncodeInfoBlock builds
// the info header with its masks or colour table, EncodeFileStart puts the file header in front of
// it, and WriteBitmapFile appends the pixel rows to those bytes. The header fields and the row
// loop both rely on the image's Stride and Height, so these must agree with the size of Bits.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::size_t kWriteBlockBytes = 256 * 1024;

// Appends to a vector it only references, so the vector must outlive the writer. Wider values are
// split low half first, independent of the host's byte order.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// True for 16-bit images such as 565, whose masks a reader could not infer from BI_RGB. It decides
// both the compression field and whether masks follow, so the two cannot disagree.
bool UsesBitfields(const TDibImage& image) {
  return image.BitCount == 16 && dib::MasksOf(image) != dib::kMasks555;
}

}  // namespace

std::vector<std::uint8_t> EncodeInfoBlock(const TDibImage& image, bool topDown) {
  std::vector<std::uint8_t> block;
  LittleEndianWriter w(block);
  const bool palette = dib::IsPaletteFormat(image.BitCount);
  w.U32(kInfoHeaderSize);
  w.U32(static_cast<std::uint32_t>(image.Width));
  w.U32(static_cast<std::uint32_t>(topDown ? -image.Height : image.Height));
  w.U16(1);  // planes
  w.U16(static_cast<std::uint16_t>(image.BitCount));
  w.U32(UsesBitfields(image) ? kBiBitfields : kBiRgb);
  w.U32(static_cast<std::uint32_t>(image.Stride * static_cast<std::size_t>(image.Height)));
  w.U32(0);  // pixels per metre
  w.U32(0);
  w.U32(palette ? static_cast<std::uint32_t>(image.ColorTable.size()) : 0);
  w.U32(0);  // important colours: all
  // Masks and colour table never occur together, since only 16-bit images get masks. ReadMasks
  // expects this red, green, blue order.
  if (UsesBitfields(image)) {
    w.U32(image.RedMask);
    w.U32(image.GreenMask);
    w.U32(image.BlueMask);
  }
  if (palette) {
    for (const RGBQUAD& q : image.ColorTable) {
      w.U8(q.rgbBlue);
      w.U8(q.rgbGreen);
      w.U8(q.rgbRed);
      w.U8(0);
    }
  }
  return block;
}

std::vector<std::uint8_t> EncodeFileStart(const TDibImage& image) {
  const std::vector<std::uint8_t> info = EncodeInfoBlock(image, false);
  const std::size_t pixelBytes = image.Stride * static_cast<std::size_t>(image.Height);
  // A full 8-bit table gives 14 + 40 + 256 * 4 = 1078; a 565 image gives 14 + 40 + 12 = 66.
  const std::uint32_t pixelOffset = static_cast<std::uint32_t>(14 + info.size());
  std::vector<std::uint8_t> start;
  LittleEndianWriter w(start);
  w.U8('B');
  w.U8('M');
  w.U32(static_cast<std::uint32_t>(pixelOffset + pixelBytes));
  w.U32(0);  // reserved
  w.U32(pixelOffset);
  start.insert(start.end(), info.begin(), info.end());
  return start;
}

void WriteBitmapFile(const TDibImage& image, TStream& stream) {
  std::vector<std::uint8_t> block = EncodeFileStart(image);
  // The rows go out bottom-up in blocks of many rows, not one write a row:
  // on a file stream every write is a call into the system.
  const std::size_t rowsPerBlock =
      image.Stride == 0 ? 0 : std::max<std::size_t>(1, kWriteBlockBytes / image.Stride);
  // Room for the headers plus the first block of rows, which go out in one write; later blocks
  // reuse the capacity.
  block.reserve(block.size() + rowsPerBlock * image.Stride);
  int y = image.Height - 1;
  // The body runs once even without rows, so the headers are still written.
  do {
    for (std::size_t n = 0; n < rowsPerBlock && y >= 0; ++n, --y) {
      const std::uint8_t* row = image.Bits.data() + image.Stride * static_cast<std::size_t>(y);
      block.insert(block.end(), row, row + image.Stride);
    }
    stream.WriteBuffer(block.data(), static_cast<std::int64_t>(block.size()));
    block.clear();
  } while (rowsPerBlock != 0 && y >= 0);  // zero width: no pixel bytes, however many rows
}

}  // namespace vcl::bmp
