/*
 * Assembles BMP files byte by byte and converts between byte blocks, streams and bitmaps.
 * Uncompressed and Rle prepare a BmpLayout, in which a test may alter fields before Build writes
 * it out; Build does not check the fields against each other, so a contradictory header comes out
 * as stated. PixelsOf and SaveBitmap turn a bitmap back into values that a test can compare.
 */
#include "tests/support/BmpBuilder.h"

#include <algorithm>

namespace test_support {

// Low byte first whatever the machine's own order: 0x1234 is appended as 34 12. PutU32 relies on
// this and sends its low half first.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

// Bounds-checked by at(), so a block that is too short throws std::out_of_range instead of reading
// past its end.
std::uint16_t U16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // The upper half is widened to unsigned before the shift; as a promoted signed int, a value of
  // 0x8000 or more would not fit after moving up 16 bits.
  return U16At(bytes, offset) | static_cast<std::uint32_t>(U16At(bytes, offset + 2)) << 16;
}

namespace {

// Packs one row and pads it with zeros to a multiple of 4 bytes: three 24-bit pixels take 9 bytes
// and become 12.
std::vector<std::uint8_t> PackRow(int bitCount, const std::vector<std::uint32_t>& row) {
  std::vector<std::uint8_t> out;
  if (bitCount < 8) {
    const int perByte = 8 / bitCount;
    for (std::size_t i = 0; i < row.size(); i += perByte) {
      std::uint8_t byte = 0;
      for (int k = 0; k < perByte; ++k) {
        // A row that ends inside a byte is filled up with zero pixels.
        const std::uint32_t value = i + k < row.size() ? row[i + k] : 0;
        // The leftmost pixel takes the highest bits: at 4 bits the values 1 and 2 give 1 << 4 | 2
        // << 0 = 0x12. Values are not masked, so one wider than bitCount would spill into its
        // neighbour.
        byte = static_cast<std::uint8_t>(byte | value << (8 - bitCount * (k + 1)));
      }
      out.push_back(byte);
    }
  }
  // For depths below 8 none of these conditions holds, so the loop adds nothing to the bytes
  // packed above.
  for (std::uint32_t value : row) {
    if (bitCount == 8) out.push_back(static_cast<std::uint8_t>(value));
    if (bitCount == 16) PutU16(out, static_cast<std::uint16_t>(value));
    if (bitCount == 32) PutU32(out, value);
    if (bitCount == 24) {
      out.push_back(static_cast<std::uint8_t>(value >> 16));  // blue
      out.push_back(static_cast<std::uint8_t>(value >> 8));
      out.push_back(static_cast<std::uint8_t>(value));
    }
  }
  while (out.size() % 4 != 0) out.push_back(0);
  return out;
}

}  // namespace

std::vector<std::uint8_t> PackRows(int bitCount, const Rows& rows, bool bottomUp) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are given from the top, so a bottom-up file takes them from the last index down to 0.
    const auto packed = PackRow(bitCount, rows[bottomUp ? rows.size() - 1 - i : i]);
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

std::vector<std::uint8_t> Build(const BmpLayout& layout) {
  std::vector<std::uint8_t> info;
  // A 12-byte core header has 16-bit dimensions, no compression or size fields, and 3-byte
  // colours; layout.masks is ignored for it.
  const bool core = layout.headerSize == 12;
  PutU32(info, layout.headerSize);
  if (core) {
    PutU16(info, static_cast<std::uint16_t>(layout.width));
    PutU16(info, static_cast<std::uint16_t>(layout.height));
    PutU16(info, layout.planes);
    PutU16(info, layout.bitCount);
  } else {
    PutU32(info, static_cast<std::uint32_t>(layout.width));
    PutU32(info, static_cast<std::uint32_t>(layout.height));
    PutU16(info, layout.planes);
    PutU16(info, layout.bitCount);
    PutU32(info, layout.compression);
    PutU32(info, layout.sizeImage);
    PutU32(info, 2835);  // 72 dpi
    PutU32(info, 2835);
    PutU32(info, layout.clrUsed);
    PutU32(info, 0);
    // From 52 bytes on, the masks are part of the header and missing ones are written as 0. Below
    // that they follow the padded header, just as many as the layout lists.
    const bool masksInHeader = layout.headerSize >= 52;
    if (masksInHeader)
      for (std::size_t i = 0; i < 4; ++i)
        PutU32(info, i < layout.masks.size() ? layout.masks[i] : 0);
    // Padded to the stated size, unless that is a hostile one past any real header.
    if (layout.headerSize <= 124)
      info.resize(std::max<std::size_t>(info.size(), layout.headerSize), 0);
    if (!masksInHeader)
      for (std::uint32_t mask : layout.masks) PutU32(info, mask);
  }
  for (std::uint32_t color : layout.colors) {
    // The table stores blue, green, red, while the colour value has red in its low byte, hence the
    // shifts from the top down.
    info.push_back(static_cast<std::uint8_t>(color >> 16));
    info.push_back(static_cast<std::uint8_t>(color >> 8));
    info.push_back(static_cast<std::uint8_t>(color));
    if (!core) info.push_back(0);
  }
  // The gap goes into info, so the offset computed below already counts it.
  info.resize(info.size() + layout.gap, 0);

  // The file header takes 14 bytes: a two-character signature and three 32-bit fields. With a
  // 40-byte header and no masks, table or gap the pixels start at 54. A signature of another
  // length would shift everything after it.
  const auto realOffset = static_cast<std::uint32_t>(14 + info.size());
  const auto realSize = static_cast<std::uint32_t>(realOffset + layout.pixels.size());
  std::vector<std::uint8_t> file(layout.signature.begin(), layout.signature.end());
  // A stated fileSize or pixelOffset changes just the field; the bytes stay where they are.
  PutU32(file, layout.fileSize.value_or(realSize));
  PutU32(file, 0);
  PutU32(file, layout.pixelOffset.value_or(realOffset));
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), layout.pixels.begin(), layout.pixels.end());
  return file;
}

BmpLayout Uncompressed(int bitCount, const Rows& rows, std::vector<std::uint32_t> colors) {
  BmpLayout layout;
  // The first row sets the width, and PackRows packs each row at its own length, so all rows
  // should be equally long. No rows give a 0 x 0 image.
  layout.width = rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size());
  layout.height = static_cast<std::int32_t>(rows.size());
  layout.bitCount = static_cast<std::uint16_t>(bitCount);
  layout.clrUsed = static_cast<std::uint32_t>(colors.size());
  layout.colors = std::move(colors);
  layout.pixels = PackRows(bitCount, rows);
  return layout;
}

BmpLayout Rle(int bitCount, int width, int height, std::vector<std::uint8_t> codes,
              std::vector<std::uint32_t> colors) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bitCount = static_cast<std::uint16_t>(bitCount);
  layout.compression = bitCount == 8 ? 1 : 2;
  // The sizes are taken before the vectors are moved from below.
  layout.sizeImage = static_cast<std::uint32_t>(codes.size());
  layout.clrUsed = static_cast<std::uint32_t>(colors.size());
  layout.colors = std::move(colors);
  layout.pixels = std::move(codes);
  return layout;
}

// Spreads the levels evenly from black to white: 4 bits give i * 255 / 15, so steps of 17, and 1
// bit gives 0 and 255. The factor 0x010101 copies the level into all three channels. bitCount must
// be at least 1, as 0 would divide by zero.
std::vector<std::uint32_t> GreyTable(int bitCount) {
  std::vector<std::uint32_t> table;
  const int count = 1 << bitCount;
  for (int i = 0; i < count; ++i)
    table.push_back(static_cast<std::uint32_t>(i * 255 / (count - 1)) * 0x010101u);
  return table;
}

std::unique_ptr<vcl::TMemoryStream> StreamOf(const std::vector<std::uint8_t>& bytes) {
  auto stream = std::make_unique<vcl::TMemoryStream>();
  stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Writing leaves the position at the end; a reader needs it back at the start.
  stream->SetPosition(0);
  return stream;
}

std::vector<std::uint8_t> BytesOf(vcl::TMemoryStream& stream) {
  // Copies the whole buffer from its beginning, whatever the stream's position.
  const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
  return {data, data + stream.Size()};
}

std::unique_ptr<vcl::TBitmap> LoadBitmap(const std::vector<std::uint8_t>& bytes) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  // The temporary stream lives until the end of this statement, thus through the whole load.
  bitmap->LoadFromStream(*StreamOf(bytes));
  return bitmap;
}

std::vector<std::uint8_t> SaveBitmap(vcl::TBitmap& bitmap) {
  vcl::TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return BytesOf(stream);
}

Pixels PixelsOf(const vcl::TBitmap& bitmap) {
  const vcl::TDibImage& image = bitmap.Image();
  Pixels pixels(static_cast<std::size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) pixels[y].push_back(bitmap.Pixel(x, y));
  return pixels;
}

vcl::TColor TestBitmapPixel(int x, int y) {
  // Coordinates wrap at 256, so x = 300 gives red 44, the same as x = 44.
  return static_cast<vcl::TColor>((x & 0xFF) | ((y & 0xFF) << 8) | (0x80 << 16));
}

void WriteTestBitmap(const std::string& path, int width, int height) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf24bit);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, TestBitmapPixel(x, y));
  }
  bitmap.SaveToFile(path);
}

}  // namespace test_support
