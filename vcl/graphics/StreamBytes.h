// Reading a graphic's bytes from a stream for the graphic readers: how much
// the stream has left, and reads that either deliver every byte or raise
// EInvalidGraphic (msg::kTruncated with the reader's kind prefix).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/graphics/GraphicMessages.h"
#include "vcl/rtl/Classes.h"

namespace vcl {

// Bytes from the stream's position to its end.
inline std::uint64_t BytesLeft(TStream& stream) {
  const std::int64_t position = stream.Position();
  const std::int64_t size = stream.Size();
  return size > position ? static_cast<std::uint64_t>(size - position) : 0;
}

inline void ReadExactly(TStream& stream, void* buffer, std::size_t count, const char* kindPrefix) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t got = stream.Read(out, static_cast<std::int64_t>(count));
    if (got <= 0) RaiseInvalidGraphic(kindPrefix, msg::kTruncated);
    out += got;
    count -= static_cast<std::size_t>(got);
  }
}

// The count bytes that start at position start of the stream.
inline std::vector<std::uint8_t> ReadBytesAt(TStream& stream, std::int64_t start, std::size_t count,
                                             const char* kindPrefix) {
  std::vector<std::uint8_t> bytes(count);
  stream.SetPosition(start);
  ReadExactly(stream, bytes.data(), bytes.size(), kindPrefix);
  return bytes;
}

}  // namespace vcl
