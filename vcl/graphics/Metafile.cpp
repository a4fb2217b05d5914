// TMetafile: a placeable or plain Windows metafile (WMF) or an enhanced
// metafile (EMF), held as read after its header has been checked. The size
// in pixels comes from the header at 96 pixels per inch; a plain WMF has no
// size.
#include "vcl/graphics/Metafile.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/graphics/ByteReader.h"
#include "vcl/graphics/StreamBytes.h"

namespace vcl {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kMetaHeaderSize = 18;
constexpr std::size_t kEmfMinHeaderSize = 88;
constexpr std::int64_t kPixelsPerInch = 96;
constexpr std::int64_t kHundredthMmPerInch = 2540;

[[noreturn]] void Invalid(const String& detail) {
  RaiseInvalidGraphic(msg::kInvalidMetafile, detail);
}

// value x numerator / denominator, rounded half away from zero, as MulDiv.
int ScaleRounded(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t product = std::llabs(value) * numerator;
  return static_cast<int>((product + denominator / 2) / denominator);
}

struct Layout {
  std::uint64_t fileSize = 0;
  int width = 0, height = 0;
  bool enhanced = false;
};

// The 18-byte METAHEADER of a WMF at the reader's position; returns the
// metafile's size in bytes (from the header on).
std::uint64_t CheckMetaHeader(ByteReader& r) {
  const std::uint16_t type = r.U16(), headerWords = r.U16(), version = r.U16();
  const std::uint32_t sizeWords = r.U32();
  r.Skip(8);  // objects, largest record, parameters
  if ((type != 1 && type != 2) || headerWords != kMetaHeaderSize / 2 ||
      (version != 0x100 && version != 0x300))
    Invalid(msg::kMetaHeader);
  const std::uint64_t bytes = std::uint64_t{sizeWords} * 2;
  if (bytes < kMetaHeaderSize) Invalid(Format(msg::kMetaSize, {static_cast<std::int64_t>(bytes)}));
  return bytes;
}

Layout ParsePlaceable(ByteReader& r) {
  // The checksum is the XOR of the ten words before it, the key's two included.
  r.Seek(0);
  std::uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i) checksum ^= r.U16();
  r.Seek(6);
  const std::int16_t left = r.I16(), top = r.I16(), right = r.I16(), bottom = r.I16();
  const std::uint16_t unitsPerInch = r.U16();
  r.Skip(4);
  if (r.U16() != checksum) Invalid(msg::kMetaChecksum);
  if (unitsPerInch == 0) Invalid(msg::kMetaUnitsPerInch);
  Layout layout;
  layout.fileSize = kPlaceableHeaderSize + CheckMetaHeader(r);
  layout.width = ScaleRounded(right - left, kPixelsPerInch, unitsPerInch);
  layout.height = ScaleRounded(bottom - top, kPixelsPerInch, unitsPerInch);
  return layout;
}

Layout ParseEnhanced(ByteReader& r) {
  r.Skip(4);  // record type, checked by the caller
  const std::uint32_t headerSize = r.U32();
  r.Skip(16);  // bounds in device units
  const std::int32_t left = r.I32(), top = r.I32(), right = r.I32(), bottom = r.I32();
  r.Skip(4);  // signature, checked by the caller
  const std::uint32_t version = r.U32(), fileSize = r.U32();
  (void)version;
  if (headerSize < kEmfMinHeaderSize || headerSize % 4 != 0) Invalid(msg::kMetaHeader);
  if (fileSize < headerSize) Invalid(Format(msg::kMetaSize, {static_cast<std::int64_t>(fileSize)}));
  // The frame is in hundredths of a millimetre.
  Layout layout;
  layout.enhanced = true;
  layout.fileSize = fileSize;
  layout.width = ScaleRounded(std::int64_t{right} - left, kPixelsPerInch, kHundredthMmPerInch);
  layout.height = ScaleRounded(std::int64_t{bottom} - top, kPixelsPerInch, kHundredthMmPerInch);
  return layout;
}

Layout ParseLayout(std::span<const std::uint8_t> prefix) {
  ByteReader r(prefix, msg::kInvalidMetafile);
  if (r.Has(4) && r.U32() == kPlaceableKey) return ParsePlaceable(r);
  r.Seek(0);
  if (r.Has(44)) {
    r.Seek(40);
    const std::uint32_t signature = r.U32();
    r.Seek(0);
    if (r.U32() == 1 && signature == kEmfSignature) {
      r.Seek(0);
      return ParseEnhanced(r);
    }
    r.Seek(0);
  }
  if (!r.Has(kMetaHeaderSize)) Invalid(msg::kMetaUnknown);
  Layout layout;
  layout.fileSize = CheckMetaHeader(r);
  return layout;
}

}  // namespace

void TMetafile::LoadFromStream(TStream& stream) {
  const std::int64_t start = stream.Position();
  const std::uint64_t available = BytesLeft(stream);
  std::vector<std::uint8_t> prefix(
      static_cast<std::size_t>(std::min<std::uint64_t>(available, kEmfMinHeaderSize)));
  ReadExactly(stream, prefix.data(), prefix.size(), msg::kInvalidMetafile);
  const Layout layout = ParseLayout(prefix);
  if (layout.fileSize > available)
    Invalid(Format(msg::kMetaSize, {static_cast<std::int64_t>(layout.fileSize)}));

  Store(
      {ReadBytesAt(stream, start, static_cast<std::size_t>(layout.fileSize), msg::kInvalidMetafile),
       layout.width, layout.height, layout.enhanced});
}

}  // namespace vcl
