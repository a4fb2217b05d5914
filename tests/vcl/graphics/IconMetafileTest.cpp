// Icons and metafiles: their headers are checked, their size comes from the
// header, the file is kept as read, and a picture treats them as non-bitmaps.
#include <gtest/gtest.h>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/graphics/GraphicMessages.h"

namespace {

using namespace test_support;
using vcl::Format;

// One directory entry and its image data. Setting offset or size makes the entry disagree with the
// data, which is how the tests damage a file.
struct IconEntry {
  std::uint8_t width, height;
  std::vector<std::uint8_t> data;
  std::optional<std::uint32_t> offset, size;  // default: where and how long the data is
};
// An unset count is written as the number of entries; setting it lets the header claim more or
// fewer than there are.
struct IconSpec {
  std::uint16_t reserved = 0, type = 1;
  std::optional<std::uint16_t> count;
  std::vector<IconEntry> entries;
};

// Writes the 6-byte header, 16 bytes for each entry and then the data blocks in entry order. The
// data bytes need not be a real image, as the tests look only at the directory and the kept bytes.
std::vector<std::uint8_t> BuildIcon(const IconSpec& layout) {
  std::vector<std::uint8_t> out;
  PutU16(out, layout.reserved);
  PutU16(out, layout.type);
  PutU16(out, layout.count.value_or(static_cast<std::uint16_t>(layout.entries.size())));
  // The first block starts right after the whole directory, at 6 + 16 * 2 = 38 for two images.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * layout.entries.size());
  for (const IconEntry& e : layout.entries) {
    out.insert(out.end(), {e.width, e.height, 0, 0});
    PutU16(out, 1);   // planes
    PutU16(out, 32);  // bits
    PutU32(out, e.size.value_or(static_cast<std::uint32_t>(e.data.size())));
    PutU32(out, e.offset.value_or(offset));
    // Moves on by the real data length, even if the entry states another size, so that one damaged
    // entry leaves the others correct.
    offset += static_cast<std::uint32_t>(e.data.size());
  }
  for (const IconEntry& e : layout.entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

// Gives data at 38 to 42 and 42 to 44, a file of 44 bytes. The bad-header cases rely on these
// positions.
IconSpec TwoImages() {
  IconSpec layout;
  layout.entries = {{32, 16, {1, 2, 3, 4}, std::nullopt, std::nullopt},
                    {0, 0, {5, 6}, std::nullopt, std::nullopt}};
  return layout;
}

// Returns the message of the exception, or a text that none of the cases expects, so a bad file
// that loads shows up as a mismatch. Exceptions of other types pass through and fail the test.
template <class G>
std::string LoadError(const std::vector<std::uint8_t>& bytes) {
  G graphic;
  try {
    graphic.LoadFromStream(*StreamOf(bytes));
  } catch (const vcl::EInvalidGraphic& e) {
    return e.Message();
  }
  return "(loaded)";
}

TEST(Icon, LoadsTheFileSizedByItsFirstImageAndKeepsItAsRead) {
  const std::vector<std::uint8_t> file = BuildIcon(TwoImages());
  std::vector<std::uint8_t> bytes = file;
  // The format stores no total length, so the reader must work out the end from the directory. It
  // has to stop at byte 44 and leave these four bytes in the stream.
  bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
  auto stream = StreamOf(bytes);
  vcl::TIcon icon;
  icon.LoadFromStream(*stream);
  EXPECT_EQ(stream->Position(), static_cast<std::int64_t>(file.size()));
  EXPECT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 16);
  vcl::TMemoryStream saved;
  icon.SaveToStream(saved);
  EXPECT_EQ(BytesOf(saved), file);

  IconSpec large = TwoImages();
  // The size comes from the first entry, not the largest; after the swap that is the one stored as
  // 0 x 0.
  std::swap(large.entries[0], large.entries[1]);
  vcl::TIcon big;
  big.LoadFromStream(*StreamOf(BuildIcon(large)));
  EXPECT_EQ(big.Width(), 256);  // a stored 0 means 256
  EXPECT_EQ(big.Height(), 256);
}

TEST(Icon, BadHeadersRaiseInvalidGraphic) {
  using namespace vcl::msg;
  const auto bad = [](const std::string& detail) { return Format(kInvalidIcon, {detail}); };
  // Starts from a valid file each time, so a case has just the one fault it sets.
  const auto with = [](auto change) {
    IconSpec layout = TwoImages();
    change(layout);
    return BuildIcon(layout);
  };
  const std::vector<std::uint8_t> good = BuildIcon(TwoImages());
  // Entries are numbered from 1 in the messages. A count of 40000 needs a directory of 640000
  // bytes, and 20 bytes end inside the first entry, so both are truncated rather than bad entries.
  // For size 0xFFFFFFFF the end, 38 + size, would wrap to 37 in 32 bits and look valid. Offset 10
  // lies before the directory's end at 38, and without its last byte the file no longer holds the
  // second block.
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
      {{}, bad(kTruncated)},
      {{0, 0, 1}, bad(kTruncated)},
      {with([](IconSpec& s) { s.reserved = 1; }), bad(kIconReserved)},
      {with([](IconSpec& s) { s.type = 2; }), bad(Format(kIconType, {2}))},  // a cursor
      {with([](IconSpec& s) { s.type = 0; }), bad(Format(kIconType, {0}))},
      {with([](IconSpec& s) { s.count = 0; }), bad(kIconCount)},
      {with([](IconSpec& s) { s.count = 40000; }), bad(kTruncated)},
      {std::vector<std::uint8_t>(good.begin(), good.begin() + 20), bad(kTruncated)},
      {with([](IconSpec& s) { s.entries[1].offset = 100000; }), bad(Format(kIconEntry, {2}))},
      {with([](IconSpec& s) { s.entries[0].size = 0xFFFFFFFF; }), bad(Format(kIconEntry, {1}))},
      {with([](IconSpec& s) { s.entries[0].offset = 10; }),
       bad(Format(kIconEntry, {1}))},  // inside the directory
      {std::vector<std::uint8_t>(good.begin(), good.end() - 1), bad(Format(kIconEntry, {2}))},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_EQ(LoadError<vcl::TIcon>(bytes), message);
  }
}

// Metafiles. The placeable header: key, handle, box, units per inch,
// reserved, checksum; then the 18-byte WMF header and an end record.
struct WmfSpec {
  bool placeable = true;
  std::uint32_t key = 0x9AC6CDD7;
  // With 1440 units per inch this box is 1 by 0.5 inch, which the tests expect as 96 x 48 pixels.
  std::int16_t left = 0, top = 0, right = 1440, bottom = 720;
  std::uint16_t unitsPerInch = 1440;
  // Left unset, the right checksum is computed from the other fields, so changing one of them does
  // not also break the checksum.
  std::optional<std::uint16_t> checksum;
  std::uint16_t type = 1, headerWords = 9, version = 0x300;
  std::optional<std::uint32_t> sizeWords;
};

std::vector<std::uint8_t> BuildWmf(const WmfSpec& layout) {
  std::vector<std::uint8_t> out;
  if (layout.placeable) {
    PutU32(out, layout.key);
    PutU16(out, 0);
    for (std::int16_t v : {layout.left, layout.top, layout.right, layout.bottom})
      PutU16(out, static_cast<std::uint16_t>(v));
    PutU16(out, layout.unitsPerInch);
    PutU32(out, 0);
    std::uint16_t sum = 0;
    // XORs the ten 16-bit words before the checksum. It counts from the start of the buffer, so
    // the placeable header must be the first thing written.
    for (std::size_t i = 0; i < 20; i += 2) sum ^= U16At(out, i);
    PutU16(out, layout.checksum.value_or(sum));
  }
  // The size in the WMF header is in 16-bit words and leaves out the 22-byte placeable header: 12
  // words are 24 bytes, 46 with it.
  const std::uint32_t words = 9 + 3;  // header and the end record
  PutU16(out, layout.type);
  PutU16(out, layout.headerWords);
  PutU16(out, layout.version);
  PutU32(out, layout.sizeWords.value_or(words));
  PutU16(out, 0);  // objects
  PutU32(out, 3);  // largest record
  PutU16(out, 0);
  PutU32(out, 3);  // end record: 3 words, function 0
  PutU16(out, 0);
  return out;
}

// The defaults give an 88-byte header and a 20-byte end record, 108 bytes in all. The frame is one
// inch by half an inch.
struct EmfSpec {
  std::uint32_t type = 1, headerSize = 88, signature = 0x464D4520;
  std::int32_t frame[4] = {0, 0, 2540, 1270};  // hundredths of a millimetre
  std::optional<std::uint32_t> fileSize;
};

std::vector<std::uint8_t> BuildEmf(const EmfSpec& layout) {
  std::vector<std::uint8_t> out;
  PutU32(out, layout.type);
  PutU32(out, layout.headerSize);
  for (int i = 0; i < 4; ++i) PutU32(out, 0);  // bounds
  for (std::int32_t v : layout.frame) PutU32(out, static_cast<std::uint32_t>(v));
  PutU32(out, layout.signature);
  PutU32(out, 0x10000);
  // The total size is known only once the end record is in place, so a zero holds its position
  // until then.
  const std::size_t fileSizeAt = out.size();
  PutU32(out, 0);
  out.resize(layout.headerSize < 48 ? 48 : layout.headerSize, 0);
  // End-of-file record.
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) PutU32(out, v);
  const auto size = layout.fileSize.value_or(static_cast<std::uint32_t>(out.size()));
  // Fills in the size low byte first, either the real length or the false one a case asks for.
  for (int i = 0; i < 4; ++i) out[fileSizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
  return out;
}

TEST(Metafile, LoadsEachKindWithTheSizeFromItsHeader) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> file;
    int width, height;
    bool enhanced;
  };
  WmfSpec plain;
  plain.placeable = false;
  WmfSpec twips;
  // The width is 860 - (-100) = 960 units, and 960 / 1440 * 96 = 64 pixels; the height of 480
  // gives 32. The negative left also shows that the box is read as signed values.
  twips.left = -100, twips.right = 860, twips.top = 10, twips.bottom = 490,
  twips.unitsPerInch = 1440;
  const std::vector<Case> cases = {
      {"placeable, one inch by half an inch", BuildWmf({}), 96, 48, false},
      {"placeable, 960 x 480 twips from a negative left", BuildWmf(twips), 64, 32, false},
      {"plain WMF has no size", BuildWmf(plain), 0, 0, false},
      {"EMF, 25.4 x 12.7 mm", BuildEmf({}), 96, 48, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = c.file;
    // Bytes after the metafile must stay in the stream and out of the saved copy, so the reader
    // has to go by the size in the header.
    bytes.insert(bytes.end(), {9, 9, 9, 9});
    auto stream = StreamOf(bytes);
    vcl::TMetafile metafile;
    metafile.LoadFromStream(*stream);
    EXPECT_EQ(stream->Position(), static_cast<std::int64_t>(c.file.size()));
    EXPECT_EQ(metafile.Width(), c.width);
    EXPECT_EQ(metafile.Height(), c.height);
    EXPECT_EQ(metafile.Enhanced(), c.enhanced);
    EXPECT_FALSE(metafile.Empty());
    vcl::TMemoryStream saved;
    metafile.SaveToStream(saved);
    EXPECT_EQ(BytesOf(saved), c.file);
  }
}

TEST(Metafile, BadHeadersRaiseInvalidGraphic) {
  using namespace vcl::msg;
  const auto bad = [](const std::string& detail) { return Format(kInvalidMetafile, {detail}); };
  const auto wmf = [](auto change) {
    WmfSpec layout;
    change(layout);
    return BuildWmf(layout);
  };
  const auto emf = [](auto change) {
    EmfSpec layout;
    change(layout);
    return BuildEmf(layout);
  };
  const std::vector<std::uint8_t> good = BuildWmf({});
  // Sizes in the messages are bytes. 4 words are 8 bytes, less than the 18-byte WMF header;
  // 0x7FFFFFFF words plus the 22-byte placeable header exceed 32 bits, so the sum must be made in
  // a wider type. An EMF of 80 bytes would be shorter than its own 88-byte header. The first 30
  // bytes of a good file hold only 8 of the 18 header bytes, hence truncated.
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
      {{}, bad(kMetaUnknown)},
      {{1, 2, 3, 4, 5}, bad(kMetaUnknown)},
      {std::vector<std::uint8_t>(30, 0x41), bad(kMetaHeader)},
      {wmf([](WmfSpec& s) { s.checksum = 0x1234; }), bad(kMetaChecksum)},
      {wmf([](WmfSpec& s) { s.unitsPerInch = 0; }), bad(kMetaUnitsPerInch)},
      {wmf([](WmfSpec& s) { s.type = 3; }), bad(kMetaHeader)},
      {wmf([](WmfSpec& s) { s.headerWords = 8; }), bad(kMetaHeader)},
      {wmf([](WmfSpec& s) { s.version = 0x200; }), bad(kMetaHeader)},
      {wmf([](WmfSpec& s) { s.sizeWords = 4; }), bad(Format(kMetaSize, {8}))},
      {wmf([](WmfSpec& s) { s.sizeWords = 0x7FFFFFFF; }),
       bad(Format(kMetaSize, {22 + 0xFFFFFFFEll}))},
      {std::vector<std::uint8_t>(good.begin(), good.begin() + 30), bad(kTruncated)},
      {emf([](EmfSpec& s) { s.signature = 0x464D4521; }), bad(kMetaHeader)},
      {emf([](EmfSpec& s) { s.headerSize = 40; }), bad(kMetaHeader)},
      {emf([](EmfSpec& s) { s.headerSize = 90; }), bad(kMetaHeader)},
      {emf([](EmfSpec& s) { s.fileSize = 80; }), bad(Format(kMetaSize, {80}))},
      {emf([](EmfSpec& s) { s.fileSize = 0xFFFFFFF0; }), bad(Format(kMetaSize, {0xFFFFFFF0}))},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_EQ(LoadError<vcl::TMetafile>(bytes), message);
  }
}

TEST(Metafile, PictureOpensThemAsNonBitmaps) {
  TempFolder dir;
  // The upper-case extension must be accepted like the lower-case one.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {"drawing.wmf", BuildWmf({})}, {"drawing.EMF", BuildEmf({})}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteBytes(PathOf(path), bytes);
    vcl::TPicture picture;
    picture.LoadFromFile(path);
    EXPECT_EQ(picture.Graphic()->ClassType(), vcl::TMetafile::StaticClass());
    EXPECT_EQ(picture.Width(), 96);
    // Asking for the bitmap of a picture that holds a metafile gives an empty one and does not
    // throw.
    EXPECT_TRUE(picture.Bitmap()->Empty());
  }
}

// Assign works only between graphics of one kind: an icon and a metafile refuse each other in both
// directions.
TEST(IconMetafile, AssignCopiesTheSameKindAndRefusesOthers) {
  vcl::TIcon icon;
  icon.LoadFromStream(*StreamOf(BuildIcon(TwoImages())));
  vcl::TIcon copy;
  copy.Assign(&icon);
  EXPECT_EQ(copy.Width(), 32);
  vcl::TMetafile metafile;
  metafile.LoadFromStream(*StreamOf(BuildEmf({})));
  vcl::TMetafile metaCopy;
  metaCopy.Assign(&metafile);
  EXPECT_TRUE(metaCopy.Enhanced());
  EXPECT_THROW(metaCopy.Assign(&icon), vcl::EConvertError);
  EXPECT_THROW(copy.Assign(&metafile), vcl::EConvertError);
  // Assigning null is no error but clears the graphic.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

}  // namespace
