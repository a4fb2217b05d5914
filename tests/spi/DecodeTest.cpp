// Decoding through the real test plug-ins: the order of the trials, the progress events, the
// preview, cancelling and failing progress handlers, faults inside a plug-in, hostile output,
// stream sources, and the release of every handle a plug-in handed over.
#include <gtest/gtest.h>

#include "spi/PluginGuard.h"
#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"

namespace test_support {

using namespace spi;
namespace {

using ::testing::Test;

// The picture is 6 wide and its preview (6 + 1) / 2 = 3, so a check of the width alone tells which
// of the two was decoded.
constexpr int kWidth = 6;
constexpr int kRows = 4;

// Only the length counts: 128 bytes is the second offset at which the image is looked for. The
// filler must not look like an image, or the trial at offset 0 would not fail.
std::string MacBinaryHeader() { return std::string(128, '\x5A'); }

// Runs `load`, expecting EInvalidGraphic "Susie Plugins could not decode".
template <class Load>
void ExpectCouldNotDecode(Load&& load) {
  // Only EInvalidGraphic is caught here. An EAbort or EAccessViolation passes through and fails
  // the test, so a cancelled or faulting load cannot pass for a refusal.
  try {
    load();
    ADD_FAILURE() << "the load succeeded";
  } catch (const vcl::EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), msg::kCouldNotDecode);
  }
}

// Adds a small 8-bit image and an event log to the plug-in set and folder of DecodeTest. The tests
// add plug-ins, load, then compare the log with LoadEvents, which builds the expected list from
// the trials: a plug-in's name, the rows it reports if it gets as far as decoding, and true where
// the first progress call stops it.
class SourceTest : public DecodeTest {
 protected:
  String ImageFile(const std::string& name = "image.vti") {
    return AddFile(name, PatternImage(8, kWidth, kRows).File());
  }
  // Entries pile up over successive loads, so a test that compares the log after a second load has
  // to clear them first.
  ProgressLog log_;
};

TEST_F(SourceTest, ReportsEveryStageOfADecode) {
  plugins_.Add("decode_vti");
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  graphic.LoadFromFile(ImageFile());
  EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_vti.spi", kRows}}));
  EXPECT_EQ(graphic.Width(), kWidth);
  EXPECT_EQ(graphic.Height(), kRows);
}

TEST_F(SourceTest, FindsTheImagePastAMacBinaryHeaderOnlyWhenMacBinaryIsOn) {
  plugins_.Add("decode_vti");
  const String path = AddFile("mac.vti", MacBinaryHeader() + PatternImage(8, kWidth, kRows).File());
  {
    TSPIGraphic graphic;
    graphic.OnProgress = log_.Handler();
    graphic.LoadFromFile(path);
    // The trial at offset 0 meets filler and reports no rows; the one at offset 128 finds the
    // image and decodes it.
    EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_vti.spi"}, {"decode_vti.spi", kRows}}));
    const DecodeTestRecord record = plugins_.Record("decode_vti");
    EXPECT_EQ(record.lastFlag, kSusieInputFile);
    // For a file input this argument is the offset of the image in the file, not a size. For a
    // memory input it is the number of bytes handed over.
    EXPECT_EQ(record.lastLen, 128);
  }
  // Without MacBinary the second offset is dropped, so one trial is left and the same file becomes
  // undecodable.
  plugins_.Set().SetMacBinary(false);
  log_.Entries.clear();
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  ExpectCouldNotDecode([&] { graphic.LoadFromFile(path); });
  EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_vti.spi"}}));
  EXPECT_TRUE(graphic.Empty());
}

TEST_F(SourceTest, TriesEachPluginAtBothOffsetsBeforeTheNext) {
  plugins_.Add("decode_other");
  plugins_.Add("decode_vti");  // claims .vti: tried first
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  ExpectCouldNotDecode([&] { graphic.LoadFromFile(AddFile("x.vti", "no image here")); });
  // The text is far shorter than 128 bytes, yet the second offset is tried too: a file is not
  // skipped for its length, unlike a stream. Both trials of one plug-in come before the first of
  // the next.
  EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_vti.spi"},
                                                {"decode_vti.spi"},
                                                {"decode_other.spi"},
                                                {"decode_other.spi"}}));
}

TEST_F(SourceTest, GoesOnWithTheNextPluginWhenOneAcceptsAndFails) {
  plugins_.Add("decode_vti");
  plugins_.Add("decode_fails");
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  graphic.LoadFromFile(ImageFile());
  EXPECT_EQ(log_.Entries,
            LoadEvents(&graphic,
                       {{"decode_fails.spi"}, {"decode_fails.spi"}, {"decode_vti.spi", kRows}}));
  // Two trials but one GetPicture call: the plug-in accepts the image at offset 0 and fails there,
  // and at offset 128 it is not asked for a picture.
  EXPECT_EQ(plugins_.Record("decode_fails").pictureCalls, 1);
}

TEST_F(SourceTest, AsksForThePreviewFirstWhenGraphicPreviewIsOn) {
  struct Case {
    const char* plugin;
    bool preview;
    int width, previewCalls, pictureCalls;
  };
  const Case cases[] = {
      {"decode_preview", true, (kWidth + 1) / 2, 1, 0},
      {"decode_preview", false, kWidth, 0, 1},
      // Without GetPreview the picture is asked for instead.
      {"decode_vti", true, kWidth, 0, 1},
  };
  const String path = ImageFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plugin) + (c.preview ? " with preview" : " without preview"));
    // The counters have to start afresh with the set: the second case expects 0 preview calls from
    // the plug-in that had 1 in the first.
    plugins_.Clear();
    plugins_.Add(c.plugin);
    plugins_.Set().SetGraphicPreview(c.preview);
    {
      TSPIGraphic graphic;
      graphic.LoadFromFile(path);
      EXPECT_EQ(graphic.Width(), c.width);
      const DecodeTestRecord record = plugins_.Record(c.plugin);
      EXPECT_EQ(record.previewCalls, c.previewCalls);
      EXPECT_EQ(record.pictureCalls, c.pictureCalls);
    }
    // Counted after the inner block has destroyed the graphic, so that handles freed only with it
    // are not taken for leaks.
    EXPECT_EQ(plugins_.LiveHandles(), 0);
  }
}

// A preview that the plug-in reports as done but hands over only half of, or in a form that the
// check refuses, is released before the picture is asked for.
TEST_F(SourceTest, ReleasesAFailedPreviewBeforeAskingForThePicture) {
  const DecodeQuirk quirks[] = {kQuirkNoBits, kQuirkNoInfo, kQuirkUnlockable, kQuirkShortBits};
  for (const DecodeQuirk quirk : quirks) {
    SCOPED_TRACE("quirk " + std::to_string(quirk));
    VtiImage image = PatternImage(8, kWidth, kRows);
    // The quirk travels inside the image file. The plug-in spoils only its preview by it, since
    // the picture from the same file still has to pass the check.
    image.Quirk = quirk;
    const String path = AddFile("preview.vti", image.File());
    plugins_.Clear();
    plugins_.Add("decode_hostile_preview");
    plugins_.Set().SetGraphicPreview(true);
    {
      TSPIGraphic graphic;
      graphic.LoadFromFile(path);
      EXPECT_EQ(graphic.Width(), kWidth);  // the picture, not the preview
      const DecodeTestRecord record = plugins_.Record("decode_hostile_preview");
      EXPECT_EQ(record.previewCalls, 1);
      EXPECT_EQ(record.pictureCalls, 1);
    }
    EXPECT_EQ(plugins_.LiveHandles(), 0);
    // Where the platform offers no count of local handles the optional is empty and this check is
    // left out; the plug-in's own count above still holds.
    if (const std::optional<std::size_t> live = LiveLocalHandles()) {
      EXPECT_EQ(*live, 0u);
    }
  }
}

TEST_F(SourceTest, ReportsOnePercentForAZeroDenominator) {
  plugins_.Add("decode_zeroden");
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  graphic.LoadFromFile(ImageFile());
  std::vector<ProgressEntry> expected = LoadEvents(&graphic, {{"decode_zeroden.spi", kRows}});
  // Only the events from the plug-in's progress calls change. They are the running events without
  // a text; the load's own events, such as "Loading by [decode_zeroden.spi]", keep their
  // percentages.
  for (ProgressEntry& entry : expected)
    if (entry.Stage == vcl::psRunning && entry.Msg.empty()) entry.Percent = 1;
  EXPECT_EQ(log_.Entries, expected);
}

// Tells a plug-in's progress call from the load's own events, which carry a text. The handlers
// below throw only for the former, so the exception arises while the plug-in is still running.
bool FromCallback(const ProgressEntry& entry) {
  return entry.Stage == vcl::psRunning && entry.Msg.empty();
}

TEST_F(SourceTest, ACancelInsideTheCallbackStopsThatPluginAndTriesTheNext) {
  plugins_.Add("decode_topdown");
  plugins_.Add("decode_vti");
  log_.OnEvent = [](const ProgressEntry& entry) {
    if (FromCallback(entry)) throw vcl::EAbort("cancelled");
  };
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  // EAbort from a progress call counts as a failed trial and does not reach the caller. With both
  // plug-ins stopped, the load ends as one that nobody could decode.
  ExpectCouldNotDecode([&] { graphic.LoadFromFile(ImageFile()); });
  // Each plug-in stops at its first progress call; the first event of a decode is 2 %.
  EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_vti.spi", kRows, true},
                                                {"decode_vti.spi"},
                                                {"decode_topdown.spi", kRows, true},
                                                {"decode_topdown.spi"}}));
  // An undisturbed decode reports all 4 rows. A single call shows that the plug-in was told to
  // stop and did.
  EXPECT_EQ(plugins_.Record("decode_vti").progressCalls, 1);
  EXPECT_EQ(plugins_.Record("decode_topdown").progressCalls, 1);
}

TEST_F(SourceTest, AnotherExceptionInsideTheCallbackEndsTheLoadOnceThePluginReturned) {
  plugins_.Add("decode_topdown");
  plugins_.Add("decode_vti");
  log_.OnEvent = [](const ProgressEntry& entry) {
    if (FromCallback(entry)) throw vcl::EConvertError("handler failed");
  };
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  // Unlike EAbort, this exception must come out of the load with its own type, and no further
  // offset or plug-in is tried: the log ends with the first trial.
  EXPECT_THROW(graphic.LoadFromFile(ImageFile()), vcl::EConvertError);
  EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_vti.spi", kRows, true}}));
  EXPECT_EQ(plugins_.Record("decode_vti").progressCalls, 1);  // told to stop
  EXPECT_EQ(plugins_.Record("decode_topdown").supportedCalls, 0);
  EXPECT_TRUE(graphic.Empty());
}

TEST_F(SourceTest, ACancelAtTheLoadsOwnEventsEndsTheLoad) {
  struct Case {
    const char* cancelAt;
    std::size_t events;  // start, then search and ending
  };
  // The counts run over the order start, search, trial, ending. A cancel at the search gives
  // start, search and ending, 3 events; one at the trial gives 4. A cancel at the very start
  // leaves that event alone, without an ending.
  const Case cases[] = {{"Loading Graphic by Susie Plugin", 1},
                        {"Seeking enabled Susie Plugins", 3},
                        {"Loading by [decode_vti.spi]", 4}};
  plugins_.Add("decode_vti");
  const String path = ImageFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cancelAt);
    ProgressLog log;
    log.OnEvent = [&c](const ProgressEntry& entry) {
      // The texts must match the load's messages exactly. With a misspelt one nothing would be
      // thrown and the load would simply succeed.
      if (entry.Msg == c.cancelAt) throw vcl::EAbort("cancelled");
    };
    TSPIGraphic graphic;
    graphic.OnProgress = log.Handler();
    EXPECT_THROW(graphic.LoadFromFile(path), vcl::EAbort);
    ASSERT_EQ(log.Entries.size(), c.events);
    if (c.events > 1) {
      EXPECT_EQ(log.Entries.back().Stage, vcl::psEnding);
    }
  }
}

TEST_F(SourceTest, AFaultInsideGetPictureEndsTheLoadWithAnExceptionAndLeavesTheHostWhole) {
  TInSPI& vti = plugins_.Add("decode_vti");
  plugins_.Add("decode_fault");
  const String path = ImageFile();
  // The floating-point control words belong to the thread, and a fault cuts the plug-in off before
  // it could restore them. They are compared after the load to show that the host gets its own
  // back.
  const guard_detail::FpuControl before = guard_detail::SaveFpuControl();
  {
    TSPIGraphic graphic;
    graphic.OnProgress = log_.Handler();
    EXPECT_THROW(graphic.LoadFromFile(path), vcl::EAccessViolation);
    // One trial only: a fault ends the whole load, where a plain failure would go on to the other
    // offset and then to decode_vti.
    EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_fault.spi"}}));
    EXPECT_TRUE(graphic.Empty());
  }
  const guard_detail::FpuControl after = guard_detail::SaveFpuControl();
  EXPECT_EQ(after.x87, before.x87);
  EXPECT_EQ(after.mxcsr, before.mxcsr);

  // decode_fault would be asked first again, so the second load is forced to the sound plug-in. It
  // shows that the same set still decodes after a fault.
  plugins_.Set().SetGraphicForcedLoader(&vti);
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  EXPECT_EQ(graphic.Width(), kWidth);
  plugins_.Set().SetGraphicForcedLoader(nullptr);
}

TEST_F(SourceTest, FreesTheTextInformationHandleWithTheImage) {
  plugins_.Add("decode_textinfo");
  TInSPIAbleFromFile source(nullptr, ImageFile());
  source.Load();
  ASSERT_FALSE(source.IsEmpty());
  EXPECT_NE(source.PictureInfo().InfoHandle(), nullptr);
  // The three handles are the bitmap header, the pixel bits and the text information.
  EXPECT_EQ(plugins_.Record("decode_textinfo").liveHandles, 3);
  source.ReleaseImage();
  EXPECT_EQ(source.PictureInfo().InfoHandle(), nullptr);
  EXPECT_EQ(plugins_.Record("decode_textinfo").liveHandles, 0);
}

TEST_F(SourceTest, ASecondLoadReleasesTheFirstResult) {
  plugins_.Add("decode_textinfo");
  TInSPIAbleFromFile source(nullptr, ImageFile());
  source.Load();
  source.Load();
  EXPECT_FALSE(source.IsEmpty());
  EXPECT_EQ(plugins_.Record("decode_textinfo").pictureCalls, 2);
  // Still 3 and not 6: the handles of the first result are gone once the second load is done.
  EXPECT_EQ(plugins_.Record("decode_textinfo").liveHandles, 3);
}

// What a plug-in hands over is checked before anything of it is read; a block that fails the
// check is a failed decode of that plug-in, and the next plug-in is asked.
TEST_F(SourceTest, RefusesHostileImagesAndAsksTheNextPlugin) {
  const DecodeQuirk quirks[] = {kQuirkShortBits,    kQuirkShortInfo,     kQuirkNegativeWidth,
                                kQuirkZeroWidth,    kQuirkHuge,          kQuirkBadDepth,
                                kQuirkColorsBeyond, kQuirkNoBits,        kQuirkNoInfo,
                                kQuirkUnlockable,   kQuirkLongHeader,    kQuirkCompressed,
                                kQuirkMinHeight,    kQuirkTooManyColors, kQuirkZeroHeight};
  for (const DecodeQuirk quirk : quirks) {
    SCOPED_TRACE("quirk " + std::to_string(quirk));
    VtiImage image = PatternImage(8, kWidth, kRows);
    image.Colors.resize(16);  // a partial table, so that biClrUsed counts
    image.Quirk = quirk;
    const String path = AddFile("hostile.vti", image.File());
    plugins_.Clear();
    // First the plug-in is alone, so the refusal shows as a failed load. Then decode_vti joins it,
    // to show that the refusal does not stop the search.
    plugins_.Add("decode_hostile");
    {
      TSPIGraphic graphic;
      ExpectCouldNotDecode([&] { graphic.LoadFromFile(path); });
    }
    EXPECT_EQ(plugins_.LiveHandles(), 0);
    plugins_.Clear();
    plugins_.Add("decode_vti");
    plugins_.Add("decode_hostile");  // tried first
    {
      TSPIGraphic graphic;
      graphic.LoadFromFile(path);
      // The count of 1 proves that the plug-in did accept the file and hand something over, so it
      // was the check of its output that turned it down.
      EXPECT_EQ(plugins_.Record("decode_hostile").pictureCalls, 1);
      EXPECT_EQ(plugins_.Record("decode_vti").pictureCalls, 1);
      EXPECT_EQ(graphic.Width(), kWidth);
    }
    EXPECT_EQ(plugins_.LiveHandles(), 0);
  }
  // The same plug-in with an unspoilt image decodes it.
  plugins_.Clear();
  plugins_.Add("decode_hostile");
  TSPIGraphic graphic;
  graphic.LoadFromFile(ImageFile());
  EXPECT_EQ(graphic.Width(), kWidth);
}

TEST_F(SourceTest, UsesOnlyTheForcedLoaderWhateverTheExtension) {
  plugins_.Add("decode_vti");
  TInSPI& other = plugins_.Add("decode_other");
  // decode_other does not claim .vti and would come after decode_vti in an ordinary search.
  // Forced, it is the only one asked.
  plugins_.Set().SetGraphicForcedLoader(&other);
  {
    TSPIGraphic graphic;
    graphic.OnProgress = log_.Handler();
    graphic.LoadFromFile(ImageFile("image.vti"));
    EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_other.spi", kRows}}));
    EXPECT_EQ(plugins_.Record("decode_vti").supportedCalls, 0);
  }
  plugins_.Set().SetGraphicForcedLoader(nullptr);
}

TEST_F(SourceTest, AStreamIsDecodedFromItsFirstByteWhereverItIsPositioned) {
  plugins_.Add("decode_vti");
  const std::string file = PatternImage(8, kWidth, kRows).File();
  vcl::TMemoryStream memory;
  memory.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  // A decode that began at the current position would miss the start of the image. The full size
  // expected in lastLen below confirms that no byte is left out.
  memory.SetPosition(7);
  TSPIGraphic fromMemory;
  fromMemory.LoadFromStreamWithName(memory, "in memory.vti");
  EXPECT_EQ(fromMemory.Width(), kWidth);
  DecodeTestRecord record = plugins_.Record("decode_vti");
  EXPECT_EQ(record.lastFlag, kSusieInputMemory);
  EXPECT_EQ(record.lastLen, static_cast<std::int32_t>(file.size()));
  EXPECT_STREQ(record.supportedName, "in memory.vti");

  // Any other stream is copied whole.
  vcl::TFileStream stream(ImageFile(), vcl::fmOpenRead);
  stream.SetPosition(11);
  TSPIGraphic fromFile;
  fromFile.LoadFromStream(stream);
  EXPECT_EQ(fromFile.Width(), kWidth);
  // LoadFromStream takes no name, and the plug-in is given an empty one even though the stream is
  // a file's.
  EXPECT_STREQ(plugins_.Record("decode_vti").supportedName, "");
}

// A plug-in that writes into the header block, the data in memory or the file name it is given
// spoils nothing for the next offset or the next plug-in, nor the caller's stream.
TEST_F(SourceTest, APluginThatWritesIntoItsInputSpoilsItForNoOther) {
  plugins_.Add("decode_vti");
  plugins_.Add("decode_scribbles");  // claims .vti as well: asked first, at both offsets
  const VtiImage image = PatternImage(8, kWidth, kRows);
  const std::string file = image.File();
  {
    TSPIBitmap bitmap;
    bitmap.LoadFromFile(ImageFile());
    ExpectPixels(bitmap, image);
  }
  vcl::TMemoryStream memory;
  memory.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  {
    TSPIBitmap bitmap;
    bitmap.LoadFromStreamWithName(memory, "in memory.vti");
    ExpectPixels(bitmap, image);
  }
  // The plug-in wrote into the data it was given, so the stream's own bytes stay intact only if it
  // was given a copy.
  EXPECT_EQ(std::string(static_cast<const char*>(memory.Memory()), file.size()), file);
  const DecodeTestRecord scribbles = plugins_.Record("decode_scribbles");
  // Two loads at two offsets make 4 calls. The plug-in accepts and fails each time, and decode_vti
  // then decodes once per load, which makes its 2.
  EXPECT_EQ(scribbles.supportedCalls, 4);
  EXPECT_EQ(scribbles.pictureCalls, 4);
  EXPECT_EQ(plugins_.Record("decode_vti").pictureCalls, 2);
}

TEST_F(SourceTest, AStreamWithAnEmptyNameTriesEveryPluginInSetOrder) {
  plugins_.Add("decode_other");
  plugins_.Add("decode_vti");
  const std::string file = PatternImage(8, kWidth, kRows).File();
  vcl::TMemoryStream memory;
  memory.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  TSPIGraphic graphic;
  graphic.OnProgress = log_.Handler();
  graphic.LoadFromStream(memory);
  // Without an extension no plug-in can claim the data, so decode_other, added first, is asked
  // first and decodes it. With a .vti name decode_vti would have come before it.
  EXPECT_EQ(log_.Entries, LoadEvents(&graphic, {{"decode_other.spi", kRows}}));
}

TEST_F(SourceTest, SkipsTheMacBinaryOffsetOfAStreamShorterThanIt) {
  plugins_.Add("decode_vti");
  vcl::TMemoryStream memory;
  const std::string shortData(100, 'x');
  memory.WriteBuffer(shortData.data(), static_cast<std::int64_t>(shortData.size()));
  TSPIGraphic graphic;
  ExpectCouldNotDecode([&] { graphic.LoadFromStream(memory); });
  // 100 bytes do not reach offset 128, so the trial at offset 0 is the only one.
  EXPECT_EQ(plugins_.Record("decode_vti").supportedCalls, 1);
}

TEST_F(SourceTest, OffersZerosPastTheEndOfAShortFile) {
  plugins_.Add("decode_vti");
  TSPIGraphic graphic;
  ExpectCouldNotDecode([&] { graphic.LoadFromFile(AddFile("short.vti", std::string(100, 'x'))); });
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  EXPECT_EQ(record.supportedCalls, 2);
  // This is the block of the second trial, which starts 28 bytes past the end of the file. An 'x'
  // here would mean that data from offset 0 was left in the buffer.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.supportedHead), 8),
            std::string(8, '\0'));
}

TEST_F(SourceTest, AMissingFileOffersZeros) {
  plugins_.Add("decode_vti");
  TSPIGraphic graphic;
  ExpectCouldNotDecode([&] { graphic.LoadFromFile(folder_.Path() + "missing.vti"); });
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  // A missing file raises no error of its own: both offsets are offered as for any file, and the
  // load ends because the plug-in does not recognise the zeros.
  EXPECT_EQ(record.supportedCalls, 2);
  EXPECT_EQ(record.infoCalls, 0);
}

// A plain TEST without the fixture, so there is no plug-in set to search. The list of trials is
// empty, and the load must still end with the usual exception.
TEST(SourceWithoutPluginSet, EndsEmptyAfterTheStartSearchAndEndingEvents) {
  ProgressLog log;
  TSPIGraphic graphic;
  graphic.OnProgress = log.Handler();
  ExpectCouldNotDecode([&] { graphic.LoadFromFile("nothing.vti"); });
  EXPECT_EQ(log.Entries, LoadEvents(&graphic, {}));
}

}  // namespace
}  // namespace test_support
