// The plug-in graphic classes with the real test plug-ins: pixel formats and palettes after a
// load, the Windows bitmap stream, the trial of plug-ins and the built-in reader, the progress
// that a bitmap reports, conversions, and the module's start-up and shut-down.
#include <gtest/gtest.h>

#include <cstring>

#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"

namespace test_support {

using namespace spi;
namespace {

// Reads a little-endian number from its highest byte down: 36 04 00 00 gives 0x436, which is 1078.
// The cast to an unsigned byte keeps values above 0x7F from being extended with sign bits.
std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

std::uint16_t U16At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                    static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

// Copies the whole stream from its start, wherever its position stands.
std::string StreamBytes(vcl::TMemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()),
                     static_cast<std::size_t>(stream.Size()));
}

std::vector<PALETTEENTRY> Entries(HPALETTE palette) {
  // Asked without a buffer, GetPaletteEntries returns the number of entries, which sizes the
  // vector for the second call.
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  return entries;
}

// A failed ASSERT here leaves only this helper; the calling test goes on.
void ExpectPaletteOf(HPALETTE palette, const std::vector<RGBQUAD>& colors) {
  ASSERT_NE(palette, nullptr);
  const std::vector<PALETTEENTRY> entries = Entries(palette);
  ASSERT_EQ(entries.size(), colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    EXPECT_EQ(entries[i].peRed, colors[i].rgbRed) << i;
    EXPECT_EQ(entries[i].peGreen, colors[i].rgbGreen) << i;
    EXPECT_EQ(entries[i].peBlue, colors[i].rgbBlue) << i;
    EXPECT_EQ(entries[i].peFlags, 0) << i;
  }
}

// A plain Windows bitmap file of 3 x 2 pixels, 24 bits.
std::string BitmapFile() {
  // The colour depends on the position, so a flipped or shifted image is noticed: (2, 1) is
  // RGB(160, 90, 200) and (0, 0) is RGB(0, 0, 200).
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf24bit);
  bitmap.SetSize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bitmap.SetPixel(x, y, RGB(x * 80, y * 90, 200));
  vcl::TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return StreamBytes(stream);
}

// The bitmap's own ending event. Unlike the events that LoadEvents builds, it carries the image's
// rectangle and a text that names no plug-in.
ProgressEntry LoadedGraphic(vcl::TObject* sender, int width, int height) {
  return {sender, vcl::psEnding, 100, true, {0, 0, width, height}, "Loaded Graphic"};
}

// What a TSPIBitmap relays of its inner graphic's load: everything but the ending event, with
// the bitmap as sender.
std::vector<ProgressEntry> Relayed(vcl::TObject* bitmap, const std::vector<Attempt>& attempts) {
  std::vector<ProgressEntry> events = LoadEvents(bitmap, attempts);
  events.pop_back();
  return events;
}

class GraphicTest : public VtiDecodeTest {
 protected:
  String Write(const VtiImage& image, const std::string& name = "image.vti") {
    return AddFile(name, image.File());
  }
  // As a member of the fixture it outlives the bitmaps that the tests create, whose handlers point
  // to it.
  ProgressLog log_;
};

TEST_F(GraphicTest, ABitmapKeepsTheDepthAndColoursThatThePluginDecoded) {
  for (const char* plugin : {"decode_vti", "decode_topdown"}) {
    plugins_.Clear();
    plugins_.Add(plugin);
    for (const int bitCount : {1, 4, 8, 16, 24, 32}) {
      SCOPED_TRACE(std::string(plugin) + ", " + std::to_string(bitCount) + " bits");
      // A width of 13 makes rows need padding at every depth but 32: at 24 bits, 39 bytes grow to
      // 40. At 1 and 4 bits the last pixel also ends inside a byte.
      const VtiImage image = PatternImage(bitCount, 13, 5);
      TSPIBitmap bitmap;
      bitmap.LoadFromFile(Write(image));
      EXPECT_EQ(bitmap.BitCount(), bitCount);
      ExpectPixels(bitmap, image);
      // Only depths up to 8 bits have a colour table; for the deeper ones there must be no palette
      // at all.
      if (bitCount <= 8) {
        ExpectPaletteOf(bitmap.GetPalette(), image.Colors);
      } else {
        EXPECT_EQ(bitmap.GetPalette(), nullptr);
      }
    }
  }
}

// Information blocks as other authors' plug-ins hand them over, with V4 and V5 headers and colour
// masks: the bitmap holds every pixel's grey level (its red sample).
TEST_F(GraphicTest, TakesV4AndV5HeadersAndColourMasks) {
  struct Case {
    DecodeLayout layout;
    int bitCount;
    const char* why;
  };
  const Case cases[] = {
      {kLayoutV4Bitfields, 32, "bytes R, G, B, A, three mask words behind the V4 header"},
      {kLayoutV5Bitfields, 32, "the same in a V5 header"},
      {kLayoutBitfields, 32, "masks behind a 40-byte header"},
      {kLayoutBitfields, 16, "5-6-5 behind a 40-byte header"},
      {kLayoutV4, 24, "V4 header without masks"},
      {kLayoutV5, 8, "colour table behind 124 bytes"},
      {kLayoutV4, 4, "colour table behind 108 bytes, copied as the bitmap's palette"},
      {kLayoutPlain, 1, "40-byte header"},
  };
  plugins_.Clear();
  plugins_.Add("decode_layouts");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bitCount) + " bits, " + c.why);
    VtiImage image = PatternImage(c.bitCount, 7, 5);
    // Set before Write turns the image into a file, since the file is what carries the wanted
    // layout to the plug-in.
    image.Quirk = c.layout;
    TSPIBitmap bitmap;
    bitmap.LoadFromFile(Write(image));
    ExpectPixels(bitmap, image, kRedSample);
  }
}

// The stream holds the whole information block, so that its pixel offset and the header's size
// agree with the bytes.
TEST_F(GraphicTest, WritesAV4BlockWhole) {
  plugins_.Clear();
  plugins_.Add("decode_layouts");
  VtiImage image = PatternImage(32, 3, 2);
  image.Quirk = kLayoutV4Bitfields;
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(image));
  vcl::TMemoryStream stream;
  graphic.SaveToStream(stream);
  const std::string bytes = StreamBytes(stream);
  // 14 bytes of file header, 108 of V4 header and two rows of three 4-byte pixels make 146. Three
  // mask words behind the header would add 12 bytes and move the pixels, so the size and the
  // offset both rule them out.
  ASSERT_EQ(bytes.size(), 14u + 108 + 4 * 3 * 2);
  EXPECT_EQ(U32At(bytes, 10), 14u + 108);
  EXPECT_EQ(U32At(bytes, 14), 108u);
  // The red mask lies 40 bytes into the V4 header. 0xFF puts red in the first byte of a pixel,
  // which the next check reads from the bottom row.
  EXPECT_EQ(U32At(bytes, 14 + 40), 0xFFu);                                          // bV4RedMask
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[14 + 108]), image.Color(0, 1) & 0xFF);  // red first
}

// Masks that the bitmap reader would refuse, or on a depth that has none, are no image.
TEST_F(GraphicTest, RefusesMasksTheBitmapReaderRefuses) {
  plugins_.Clear();
  plugins_.Add("decode_layouts");
  const std::pair<DecodeLayout, int> cases[] = {{kLayoutBadMasks, 32}, {kLayoutBitfields, 24}};
  for (const auto& [layout, bitCount] : cases) {
    SCOPED_TRACE(std::to_string(layout) + ", " + std::to_string(bitCount) + " bits");
    VtiImage image = PatternImage(bitCount, 3, 2);
    image.Quirk = layout;
    TSPIGraphic graphic;
    // The end-of-test check in TearDown covers these loads too: handles that came with a refused
    // image must also be freed.
    EXPECT_THROW(graphic.LoadFromFile(Write(image)), vcl::EInvalidGraphic);
  }
}

TEST_F(GraphicTest, ReportsTheSizeOfATopDownImageInRows) {
  plugins_.Clear();
  plugins_.Add("decode_topdown");
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(PatternImage(8, 7, 3)));
  // The header of a top-down image holds the height as -3; the graphic must report it without the
  // sign.
  EXPECT_EQ(graphic.Width(), 7);
  EXPECT_EQ(graphic.Height(), 3);
}

TEST_F(GraphicTest, WritesTheImageAsAWindowsBitmapStream) {
  // 8 bits, 10 x 5, biClrUsed 0: 256 colours, rows of 12 bytes.
  const VtiImage image = PatternImage(8, 10, 5);
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(image));
  vcl::TMemoryStream stream;
  graphic.SaveToStream(stream);
  const std::string bytes = StreamBytes(stream);
  // 14 bytes of file header, 40 of information header and 256 * 4 of colours put the pixels at
  // 1078; five rows of 12 bytes bring the file to 1138.
  ASSERT_EQ(bytes.size(), 1138u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // The file header holds the file size at 2, two reserved words at 6 and 8 that must be 0, and
  // the pixel offset at 10.
  EXPECT_EQ(U32At(bytes, 2), 1138u);
  EXPECT_EQ(U16At(bytes, 6), 0);
  EXPECT_EQ(U16At(bytes, 8), 0);
  EXPECT_EQ(U32At(bytes, 10), 1078u);
  // The plug-in's information block, unchanged.
  EXPECT_EQ(U32At(bytes, 14), 40u);
  // The information header starts at 14, so its width at 4, height at 8, bit count at 14 and
  // biClrUsed at 32 are found at 18, 22, 28 and 46.
  EXPECT_EQ(U32At(bytes, 18), 10u);
  EXPECT_EQ(U32At(bytes, 22), 5u);
  EXPECT_EQ(U16At(bytes, 28), 8);
  // A count of 0 stands for the full table of the depth, so the writer has to work out the 256
  // colours itself.
  EXPECT_EQ(U32At(bytes, 46), 0u);  // biClrUsed
  EXPECT_EQ(U32At(bytes, 54 + 4 * 200), 0x00C8C8C8u);
  // The pixel rows, bottom-up as the plug-in delivered them.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(static_cast<std::uint8_t>(bytes[1078 + (4 - y) * 12 + x]), image.Value(x, y));

  // 24 bits carry no colour table.
  TSPIGraphic trueColor;
  trueColor.LoadFromFile(Write(PatternImage(24, 3, 2), "true.vti"));
  vcl::TMemoryStream trueStream;
  trueColor.SaveToStream(trueStream);
  // Three 3-byte pixels take 9 bytes, padded to 12 a row. The pixels follow the headers directly,
  // at 14 + 40 = 54.
  EXPECT_EQ(trueStream.Size(), 14 + 40 + 12 * 2);
  EXPECT_EQ(U32At(StreamBytes(trueStream), 10), 54u);
}

// Not even the file header may be written, so the stream stays at size 0.
TEST_F(GraphicTest, AnEmptyGraphicWritesNothing) {
  TSPIGraphic graphic;
  vcl::TMemoryStream stream;
  graphic.SaveToStream(stream);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_TRUE(graphic.Empty());
}

TEST_F(GraphicTest, BuildsThePaletteFromTheColourTableOnce) {
  const VtiImage image = PatternImage(4, 5, 3);
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(image));
  const HPALETTE palette = graphic.GetPalette();
  ExpectPaletteOf(palette, image.Colors);
  // The second call returns the handle built by the first, so a caller must not delete it.
  EXPECT_EQ(graphic.GetPalette(), palette);
  EXPECT_TRUE(graphic.IsFourBit());

  TSPIGraphic trueColor;
  trueColor.LoadFromFile(Write(PatternImage(24, 5, 3), "true.vti"));
  EXPECT_EQ(trueColor.GetPalette(), nullptr);
  EXPECT_FALSE(trueColor.IsFourBit());
}

// Setting a size is ignored without an exception.
TEST_F(GraphicTest, CannotBeResized) {
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(PatternImage(8, 5, 3)));
  graphic.SetWidth(50);
  graphic.SetHeight(60);
  EXPECT_EQ(graphic.Width(), 5);
  EXPECT_EQ(graphic.Height(), 3);
}

TEST_F(GraphicTest, ConvertToHandsTheImageOverAndEmptiesTheGraphic) {
  const VtiImage image = PatternImage(8, 5, 3);
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(image));
  const std::unique_ptr<vcl::TGraphic> converted =
      ConvertGraphic(graphic, vcl::TBitmap::StaticClass());
  // ConvertGraphic works on a copy and leaves its source filled, whereas ConvertTo below takes the
  // image out of the graphic.
  EXPECT_FALSE(graphic.Empty());
  ExpectPixels(dynamic_cast<vcl::TBitmap&>(*converted), image);

  const std::unique_ptr<vcl::TGraphic> taken = graphic.ConvertTo(vcl::TBitmap::StaticClass());
  EXPECT_TRUE(graphic.Empty());
  // The plug-in's handles must be freed by the conversion itself, while the graphic still exists,
  // and not only when it is destroyed.
  EXPECT_EQ(plugins_.LiveHandles(), 0);
  ExpectPixels(dynamic_cast<vcl::TBitmap&>(*taken), image);
}

TEST_F(GraphicTest, AssigningAPluginGraphicCopiesItsImageAndFourBitPalette) {
  const VtiImage image = PatternImage(4, 9, 4);
  TSPIGraphic graphic;
  graphic.LoadFromFile(Write(image));
  TSPIBitmap bitmap;
  bitmap.Assign(&graphic);
  EXPECT_FALSE(graphic.Empty());
  EXPECT_EQ(bitmap.BitCount(), 4);
  ExpectPixels(bitmap, image);
  ExpectPaletteOf(bitmap.GetPalette(), image.Colors);
  // Each object has its own palette handle, so that freeing one does not take the palette from the
  // other.
  EXPECT_NE(bitmap.GetPalette(), graphic.GetPalette());
}

TEST_F(GraphicTest, OnLoadFromStreamWithNameIsAlwaysTheBitmapsOwnLoad) {
  const VtiImage image = PatternImage(8, 4, 4);
  TSPIBitmap bitmap;
  bool replacementCalled = false;
  // The replacement is accepted without complaint but has no effect: the getter still returns the
  // bitmap's own load, which fills the bitmap.
  bitmap.SetOnLoadFromStreamWithName(
      [&](vcl::TStream&, const vcl::String&) { replacementCalled = true; });
  const std::string file = image.File();
  vcl::TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  bitmap.OnLoadFromStreamWithName()(stream, "any.vti");
  EXPECT_FALSE(replacementCalled);
  ExpectPixels(bitmap, image);
  // The name given with the stream reaches the plug-in, although no file of that name exists.
  EXPECT_STREQ(plugins_.Record("decode_vti").supportedName, "any.vti");
}

TEST_F(GraphicTest, ReadsABmpNameWithTheBuiltInReaderWithoutAskingThePlugins) {
  for (const char* name : {"x.bmp", "x.Bmp", "x.BMP"}) {
    SCOPED_TRACE(name);
    // A new log for each name, as the comparison below expects just one event. It is declared
    // before the bitmap and so outlives it.
    ProgressLog log;
    TSPIBitmap bitmap;
    bitmap.OnProgress = log.Handler();
    bitmap.LoadFromFile(AddFile(name, BitmapFile()));
    EXPECT_EQ(bitmap.Pixel(2, 1), static_cast<vcl::TColor>(RGB(160, 90, 200)));
    // Only the bitmap's own ending event may arrive; a starting event would show that the plug-ins
    // had been tried.
    EXPECT_EQ(log.Entries, std::vector<ProgressEntry>{LoadedGraphic(&bitmap, 3, 2)});
  }
  EXPECT_EQ(plugins_.Record("decode_vti").supportedCalls, 0);
}

TEST_F(GraphicTest, ReadsABitmapUnderAPluginExtensionAfterThePluginsDeclined) {
  TSPIBitmap bitmap;
  bitmap.OnProgress = log_.Handler();
  bitmap.LoadFromFile(AddFile("really-a-bitmap.vti", BitmapFile()));
  // The one plug-in appears twice because a file is offered to it at both offsets. It decodes
  // nothing, so Rows stays -1 and no percentages are expected.
  std::vector<ProgressEntry> expected = Relayed(&bitmap, {{"decode_vti.spi"}, {"decode_vti.spi"}});
  expected.push_back(LoadedGraphic(&bitmap, 3, 2));
  EXPECT_EQ(log_.Entries, expected);
  EXPECT_EQ(bitmap.Pixel(0, 0), static_cast<vcl::TColor>(RGB(0, 0, 200)));
}

TEST_F(GraphicTest, AFailedLoadKeepsTheImageAndStillReportsTheEnd) {
  const VtiImage image = PatternImage(8, 5, 3);
  TSPIBitmap bitmap;
  bitmap.LoadFromFile(Write(image));
  // Attached only after the good load, so that the log holds the events of the failed one alone.
  bitmap.OnProgress = log_.Handler();
  try {
    bitmap.LoadFromFile(folder_.Path() + "missing.vti");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const vcl::EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), msg::kCouldNotDecode);
  }
  ExpectPixels(bitmap, image);
  ASSERT_FALSE(log_.Entries.empty());
  // The ending event comes even though the load threw, and its rectangle is that of the kept
  // image, 5 x 3.
  EXPECT_EQ(log_.Entries.back(), LoadedGraphic(&bitmap, 5, 3));
}

TEST_F(GraphicTest, AStreamGoesToTheBuiltInReaderFromWhereItStood) {
  const std::string junk = "junk before the bitmap";
  const std::string content = junk + BitmapFile();
  vcl::TMemoryStream stream;
  stream.WriteBuffer(content.data(), static_cast<std::int64_t>(content.size()));
  // The stream now stands at byte 22, where the bitmap begins. The built-in reader must start
  // there, though the plug-ins were shown the stream from byte 0, as the head "junk" proves.
  stream.SetPosition(static_cast<std::int64_t>(junk.size()));
  TSPIBitmap bitmap;
  bitmap.LoadFromStream(stream);
  EXPECT_EQ(bitmap.Pixel(1, 1), static_cast<vcl::TColor>(RGB(80, 90, 200)));
  // Offered from the first byte; the stream is too short for the MacBinary offset.
  EXPECT_EQ(plugins_.Record("decode_vti").supportedCalls, 1);
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(plugins_.Record("decode_vti").supportedHead), 4),
      "junk");
}

TEST_F(GraphicTest, APictureLoadsAPluginFormatWithTheWholeProgressSequence) {
  const VtiImage image = PatternImage(8, 6, 4);
  vcl::TPicture picture;
  picture.OnProgress = log_.Handler();
  picture.LoadFromFile(Write(image));
  // The picture creates the bitmap during the load, so the expected events, which name it as
  // sender, can only be built afterwards.
  auto* bitmap = dynamic_cast<TSPIBitmap*>(picture.Graphic());
  ASSERT_NE(bitmap, nullptr);
  ExpectPixels(*bitmap, image);
  // One attempt is enough, as the plug-in accepts the file at the first offset. Its 4 rows give
  // five percentages, for rows 0 to 4, so with the three events before them and the ending one
  // nine are expected.
  std::vector<ProgressEntry> expected = Relayed(bitmap, {{"decode_vti.spi", 4}});
  expected.push_back(LoadedGraphic(bitmap, 6, 4));
  EXPECT_EQ(log_.Entries, expected);
}

// Uses no fixture, because DecodeTest keeps a module alive for the whole test and this one has to
// see the module end.
TEST(SPIBmpModuleTest, RegistersPluginFormatsWithTSPIBitmapUntilShutDown) {
  // Cleared first, so that the class found below can only come from the module's start-up.
  TSPIs::SetDefaultGraphicClass(nullptr);
  {
    const SPIBmpModule module;
    // Declared after the module and therefore destroyed before it, so the plug-ins are gone when
    // the module shuts down.
    TSPIs set(nullptr);
    set.Search(PluginPath("decode_other"));
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(vcl::GraphicClassForExtension("oth"), TSPIBitmap::StaticClass());
  }
  // By now the set and the module have both ended, and the extension must no longer lead to a
  // class.
  EXPECT_EQ(vcl::GraphicClassForExtension("oth"), nullptr);
}

}  // namespace
}  // namespace test_support
