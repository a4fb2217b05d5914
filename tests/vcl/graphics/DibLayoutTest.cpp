// The checked size arithmetic of DIBs and the bounds-checked byte reader
// that the graphic readers and the plug-in host build on.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "vcl/graphics/ByteReader.h"
#include "vcl/graphics/DibLayout.h"

namespace {

namespace dib = vcl::dib;

// The stride is width * bits rounded up to 32 bits, in bytes. The cases lie around the steps: 32
// pixels of 1 bit fit 4 bytes and 33 need 8, while 5 pixels of 24 bits are 120 bits and take 16
// bytes.
TEST(DibLayout, RowStrideRoundsUpToWholeDwords) {
  struct Case {
    std::int64_t width;
    int bits;
    std::size_t stride;
  };
  const std::vector<Case> cases = {
      {0, 24, 0}, {1, 1, 4},   {32, 1, 4},  {33, 1, 8}, {7, 4, 4},
      {9, 4, 8},  {3, 8, 4},   {5, 8, 8},   {1, 16, 4}, {3, 16, 8},
      {1, 24, 4}, {4, 24, 12}, {5, 24, 16}, {1, 32, 4}, {3, 32, 12},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dib::RowStride(c.width, c.bits), c.stride) << c.width << " x " << c.bits;
}

TEST(DibLayout, SizesThatCannotBeHeldAreRefused) {
  EXPECT_EQ(dib::RowStride(-1, 8), std::nullopt);
  EXPECT_EQ(dib::RowStride(8, -1), std::nullopt);
  // This row would be 2^42 bytes, which a 64-bit size_t can hold, so the refusal asks for a lower
  // limit than the type's own.
  EXPECT_EQ(dib::RowStride(std::int64_t{1} << 40, 32), std::nullopt);
  EXPECT_EQ(dib::ImageSize(4, -1, 8), std::nullopt);
  // The true size is near 2^66 bytes, so a plain 64-bit product would wrap to a wrong but
  // plausible number.
  EXPECT_EQ(dib::ImageSize(0xFFFFFFFF, 0xFFFFFFFF, 32), std::nullopt);
  if constexpr (sizeof(std::size_t) == 4) {
    EXPECT_EQ(dib::ImageSize(1 << 16, 1 << 16, 8), std::nullopt);  // 4 GiB
  } else {
    EXPECT_EQ(dib::ImageSize(1 << 16, 1 << 16, 8), std::size_t{1} << 32);
  }
  // Ten pixels pad to a stride of 12, times 5 rows.
  EXPECT_EQ(dib::ImageSize(10, 5, 8), 60u);
}

// A count of 0 means the full table of 2^bits up to 8 bits, and no table above that. Other counts
// are capped at 2^bits, or at 256 for the deeper formats.
TEST(DibLayout, ColourCountRules) {
  struct Case {
    int bits;
    std::uint32_t clrUsed;
    std::optional<std::uint32_t> count;
  };
  const std::vector<Case> cases = {
      {1, 0, 2},
      {1, 2, 2},
      {1, 3, std::nullopt},
      {4, 0, 16},
      {4, 5, 5},
      {4, 17, std::nullopt},
      {8, 0, 256},
      {8, 1, 1},
      {8, 257, std::nullopt},
      {16, 0, 0},
      {24, 256, 256},
      {24, 257, std::nullopt},
      {32, 0xFFFFFFFF, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dib::ColorCount(c.bits, c.clrUsed), c.count) << c.bits << ", " << c.clrUsed;
  EXPECT_EQ(dib::MaxColorCount(8), 256u);
  // This is the count implied by the depth, not the cap: ColorCount still accepts 256 entries at
  // 24 bits.
  EXPECT_EQ(dib::MaxColorCount(24), 0u);
  EXPECT_THROW(dib::CheckColorCount(4, 17), vcl::EInvalidGraphic);
}

TEST(DibLayout, GeometryAcceptsUpToTheLimitAndNoFurther) {
  // Only the height may be negative; its sign moves into TopDown and Height becomes positive.
  const dib::Geometry g = dib::CheckGeometry(10, -5, 8);
  EXPECT_EQ(g.Width, 10);
  EXPECT_EQ(g.Height, 5);
  EXPECT_TRUE(g.TopDown);
  EXPECT_EQ(g.Stride, 12u);
  EXPECT_EQ(g.ImageSize, 60u);

  const dib::Geometry largest = dib::CheckGeometry(1 << 14, 1 << 14, 32);
  EXPECT_EQ(largest.ImageSize, std::size_t{1} << 30);
  EXPECT_NO_THROW(dib::CheckGeometry(0, 0, 24));
  EXPECT_NO_THROW(dib::CheckGeometry(1 << 28, 1, 1));
  EXPECT_NO_THROW(dib::CheckGeometry(1, -(1 << 28), 32));

  // Each side has its own limit, even when the other is 0. The 65536 x 65536 case takes 2^29 bytes
  // at 1 bit, less than the 2^30 accepted above, so bytes alone are not the measure. INT_MIN has
  // no positive counterpart in 32 bits, so it must be caught before it is negated.
  const std::vector<std::tuple<std::int32_t, std::int32_t, int>> refused = {
      {(1 << 28) + 1, 1, 1}, {1, (1 << 28) + 1, 1},
      {0, INT_MAX, 8},       {INT_MAX, 0, 8},
      {65536, 65536, 1},     {-1, 1, 8},
      {1, INT_MIN, 8},       {1, 1, 2},
  };
  for (const auto& [w, h, bits] : refused)
    EXPECT_THROW(dib::CheckGeometry(w, h, bits), vcl::EInvalidGraphic) << w << " x " << h;
}

TEST(ByteReader, ReadsLittleEndianAndNeverPastTheEnd) {
  const std::uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF, 0xFF};
  vcl::ByteReader r(data, vcl::msg::kInvalidBitmap);
  EXPECT_EQ(r.U8(), 0x01);
  EXPECT_EQ(r.U16(), 0x0302);
  EXPECT_EQ(r.U32(), 0x07060504u);
  EXPECT_EQ(r.Remaining(), 2u);
  EXPECT_EQ(r.I16(), -1);
  EXPECT_TRUE(r.AtEnd());
  try {
    r.U8();
    ADD_FAILURE() << "read past the end";
  } catch (const vcl::EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), vcl::Format(vcl::msg::kInvalidBitmap, {vcl::msg::kTruncated}));
  }
  r.Seek(7);
  EXPECT_THROW(r.U32(), vcl::EInvalidGraphic);
  EXPECT_EQ(r.Position(), 7u);  // a failed read consumes nothing
  EXPECT_THROW(r.Seek(10), vcl::EInvalidGraphic);
  EXPECT_THROW(r.Bytes(3), vcl::EInvalidGraphic);
  // Added to position 7 this count would wrap round to 6, so the check has to compare it with the
  // bytes that remain.
  EXPECT_THROW(r.Skip(std::numeric_limits<std::size_t>::max()), vcl::EInvalidGraphic);
  EXPECT_EQ(r.Bytes(2).size(), 2u);
}

}  // namespace
