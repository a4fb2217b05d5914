// ByteReader: reads little-endian values from a span of bytes that it does
// not own and never moves past the span's end. Every read first checks that
// the bytes are there; a short read raises EInvalidGraphic with the given
// kind prefix (msg::kInvalidBitmap, ...) and msg::kTruncated, so a decoder
// that reads all its input through one ByteReader cannot read out of bounds.
// The span must outlive the reader and the sub-spans it hands out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vcl/graphics/GraphicMessages.h"

namespace vcl {

class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> data, const char* kindPrefix)
      : data_(data), kindPrefix_(kindPrefix) {}

  std::size_t Size() const { return data_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return position_ == data_.size(); }
  bool Has(std::size_t count) const { return count <= Remaining(); }

  std::uint8_t U8() {
    Require(1);
    return data_[position_++];
  }
  std::uint16_t U16() {
    Require(2);
    const std::uint16_t value =
        static_cast<std::uint16_t>(data_[position_] | data_[position_ + 1] << 8);
    position_ += 2;
    return value;
  }
  std::uint32_t U32() {
    Require(4);
    const std::uint32_t value = static_cast<std::uint32_t>(data_[position_]) |
                                static_cast<std::uint32_t>(data_[position_ + 1]) << 8 |
                                static_cast<std::uint32_t>(data_[position_ + 2]) << 16 |
                                static_cast<std::uint32_t>(data_[position_ + 3]) << 24;
    position_ += 4;
    return value;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // The next count bytes, consumed.
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    Require(count);
    const auto bytes = data_.subspan(position_, count);
    position_ += count;
    return bytes;
  }
  void Skip(std::size_t count) {
    Require(count);
    position_ += count;
  }
  // Absolute position within the span; the end itself is allowed.
  void Seek(std::size_t position) {
    if (position > data_.size()) Fail();
    position_ = position;
  }

  // Raises the reader's truncation error; for callers that find a size that
  // the data cannot hold before they read it.
  [[noreturn]] void Fail() const { RaiseInvalidGraphic(kindPrefix_, msg::kTruncated); }

 private:
  void Require(std::size_t count) const {
    if (count > Remaining()) Fail();
  }

  std::span<const std::uint8_t> data_;
  const char* kindPrefix_;
  std::size_t position_ = 0;
};

}  // namespace vcl
