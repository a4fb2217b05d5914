// TIcon: an .ico file held as read, after its directory has been checked.
#include "vcl/graphics/Icon.h"

#include <algorithm>

#include "vcl/graphics/ByteReader.h"
#include "vcl/graphics/StreamBytes.h"

namespace vcl {
namespace {

constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconDirEntrySize = 16;

[[noreturn]] void Invalid(const String& detail) { RaiseInvalidGraphic(msg::kInvalidIcon, detail); }

}  // namespace

void TIcon::LoadFromStream(TStream& stream) {
  // Offsets in the directory count from the start of the icon, which need not be position 0 of the
  // stream, so the start and the bytes available from it are taken before any read moves the
  // position.
  const std::int64_t start = stream.Position();
  const std::uint64_t available = BytesLeft(stream);

  std::uint8_t dirHeader[kIconDirSize];
  ReadExactly(stream, dirHeader, sizeof dirHeader, msg::kInvalidIcon);
  ByteReader header(dirHeader, msg::kInvalidIcon);
  if (header.U16() != 0) Invalid(msg::kIconReserved);
  const std::uint16_t type = header.U16();
  if (type != 1) Invalid(Format(msg::kIconType, {type}));
  const std::uint16_t count = header.U16();
  if (count == 0) Invalid(msg::kIconCount);

  // Two images give 6 + 16 * 2 = 38. Comparing with the available bytes first keeps a false count
  // from allocating a directory the stream cannot fill.
  const std::size_t directoryEnd = kIconDirSize + kIconDirEntrySize * count;
  if (directoryEnd > available) Invalid(msg::kTruncated);
  std::vector<std::uint8_t> directory(directoryEnd - kIconDirSize);
  ReadExactly(stream, directory.data(), directory.size(), msg::kInvalidIcon);
  ByteReader entries(directory, msg::kInvalidIcon);
  // Grows to the furthest image end, so bytes after the last image are left out. Images of 1000
  // bytes at 38 and 500 bytes at 1038 give 1538.
  std::uint64_t fileEnd = directoryEnd;
  int width = 0, height = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t entryWidth = entries.U8(), entryHeight = entries.U8();
    entries.Skip(6);  // colours, reserved, planes, bit count
    const std::uint32_t bytes = entries.U32(), offset = entries.U32();
    // Added in 64 bits, since two 32-bit values could wrap around and pass the range check.
    const std::uint64_t end = std::uint64_t{offset} + bytes;
    if (offset < directoryEnd || end > available) Invalid(Format(msg::kIconEntry, {i + 1}));
    fileEnd = std::max(fileEnd, end);
    if (i == 0) {
      // A stored size of 0 means 256.
      width = entryWidth == 0 ? 256 : entryWidth;
      height = entryHeight == 0 ? 256 : entryHeight;
    }
  }

  // Goes back to start and reads the directory again together with the images. Store runs only
  // once this read has succeeded, so a rejected file leaves the previous icon in place.
  Store({ReadBytesAt(stream, start, static_cast<std::size_t>(fileEnd), msg::kInvalidIcon), width,
         height, false});
}

}  // namespace vcl
