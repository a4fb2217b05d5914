// File names handed to plug-ins on Windows: ANSI in the system code page; a path that the code
// page cannot express goes whole to a plug-in with the wide entry points, to the others by its
// short (8.3) name where the volume keeps one, else as data in memory.
#include <gtest/gtest.h>

#include "spi/AnsiPath.h"
#include "spi/SPIBmp.h"
#include "tests/spi/DecodeTestSupport.h"
#include "tests/support/Platform.h"
#include "tests/support/Registry.h"
#include "vcl/rtl/TextConv.h"

namespace test_support {

using namespace spi;

// Thai KO KAI: in neither code page 1252 nor 932.
String ForeignName(const std::string& rest) { return "\xE0\xB8\x81" + rest; }

namespace {

// GetShortPathNameW's name for the file, if it has one that the code page expresses.
std::optional<std::string> SystemShortAnsiName(const String& path) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(vcl::Utf8ToWide(path).c_str(), buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return vcl::Utf8ToAnsi(vcl::WideToUtf8(std::wstring(buffer, length)));
}

using AnsiNameTest = VtiDecodeTest;

TEST_F(AnsiNameTest, AnAnsiNameGoesToThePluginAsItIs) {
  const String path = AddFile("image.vti", PatternImage(8, 3, 2).File());
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  EXPECT_EQ(record.lastFlag, kSusieInputFile);
  EXPECT_EQ(std::string(record.lastName), *vcl::Utf8ToAnsi(path));
}

TEST_F(AnsiNameTest, ANameOutsideTheCodePageGoesByItsShortNameOrAsData) {
  const String name = ForeignName("-image.vti");
  if (vcl::Utf8ToAnsi(name))
    GTEST_SKIP() << "code page " << GetACP() << " holds the letter; nothing to show";
  const std::string file = PatternImage(8, 3, 2).File();
  const String path = AddFile(name, std::string(128, 'm') + file);
  TSPIGraphic graphic;
  graphic.LoadFromFile(path);
  EXPECT_EQ(graphic.Width(), 3);
  const DecodeTestRecord record = plugins_.Record("decode_vti");
  // The short name as the system keeps it, asked here and not of the code under test.
  const std::optional<std::string> shortName = SystemShortAnsiName(path);
  if (test_support::UnderWine()) {
    ASSERT_TRUE(shortName) << "Wine keeps an ASCII short name for every file";
  }
  if (shortName) {
    // The plug-in opened the file itself, by the short name.
    EXPECT_EQ(record.lastFlag, kSusieInputFile);
    EXPECT_EQ(std::string(record.lastName), *shortName);
    EXPECT_EQ(record.lastLen, 128);
  } else {
    EXPECT_EQ(record.lastFlag, kSusieInputMemory);
    EXPECT_EQ(record.lastLen, static_cast<std::int32_t>(file.size()));
  }
  RecordProperty("short name", shortName ? *shortName : "none");
}

// GRINNING FACE: a pair of surrogates in UTF-16.
constexpr const char* kEmoji = "\xF0\x9F\x98\x80";

enum class Route { Wide, ShortOrMemory, Fault };

struct WideCase {
  const char* plugin;
  std::string name;  // in the temporary folder
  bool exists;
  bool preview;  // GraphicPreview on
  Route route;
  int width;  // of the decoded image
  const char* why;
};

class WideNameTest : public DecodeTest {};

// Wine keeps an ASCII short name for every existing file; a missing file has none. Each case
// asks the system which it met (SystemShortAnsiName) and expects that road.
TEST_F(WideNameTest, ANameOutsideTheCodePageGoesWholeToPluginsWithWideEntryPoints) {
  const VtiImage image = PatternImage(8, 6, 4);
  const String thai = ForeignName("-image.vti");
  const String missing = ForeignName("-missing.vti");
  const String emoji = String(kEmoji) + ".vti";
  const WideCase cases[] = {
      {"decode_wide", thai, true, false, Route::Wide, 6, "a Thai name"},
      {"decode_wide", emoji, true, false, Route::Wide, 6, "an emoji name"},
      {"decode_wide", missing, false, false, Route::Wide, 0, "no file, no short name"},
      {"decode_wide_preview", thai, true, true, Route::Wide, 3, "the preview by GetPreviewW"},
      {"decode_wide", thai, true, true, Route::Wide, 6, "no GetPreviewW: the picture"},
      {"decode_vti", emoji, true, false, Route::ShortOrMemory, 6, "ANSI entry points only"},
      {"decode_vti", missing, false, false, Route::ShortOrMemory, 0, "ANSI only, no short name"},
      {"decode_wide_fault", thai, true, false, Route::Fault, 0, "the wide set faults"},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(std::string(c.plugin) + ": " + c.why);
    const String path = c.exists ? AddFile(c.name, image.File()) : folder_.Path() + c.name;
    if (vcl::Utf8ToAnsi(path)) GTEST_SKIP() << "the code page holds " << path;
    const std::optional<std::string> ansiShort = SystemShortAnsiName(path);
    plugins_.Clear();
    plugins_.Add(c.plugin);
    plugins_.Set().SetGraphicPreview(c.preview);
    {
      TSPIGraphic graphic;
      if (c.route == Route::Fault) {
        EXPECT_THROW(graphic.LoadFromFile(path), vcl::EAccessViolation);
      } else if (!c.exists) {
        EXPECT_THROW(graphic.LoadFromFile(path), vcl::EInvalidGraphic);
      } else {
        graphic.LoadFromFile(path);
        EXPECT_EQ(graphic.Width(), c.width);
      }
    }
    const DecodeTestRecord record = plugins_.Record(c.plugin);
    switch (c.route) {
      case Route::Wide:
        // Every call of the attempt is a wide one, with the full name.
        EXPECT_EQ(record.wideCalls, record.supportedCalls + record.infoCalls + record.pictureCalls +
                                        record.previewCalls);
        EXPECT_EQ(record.supportedCalls, c.exists ? 1 : 2);
        EXPECT_EQ(std::string(record.supportedName), path);
        if (c.exists) {
          EXPECT_EQ(std::string(record.lastName), path);
          EXPECT_EQ(record.lastFlag, kSusieInputFile);
        }
        break;
      case Route::ShortOrMemory:
        EXPECT_EQ(record.wideCalls, 0);
        if (!c.exists) {
          EXPECT_FALSE(ansiShort);
          EXPECT_EQ(record.supportedCalls, 2);
        } else if (ansiShort) {
          EXPECT_EQ(record.lastFlag, kSusieInputFile);
          EXPECT_EQ(std::string(record.lastName), *ansiShort);
        } else {
          EXPECT_EQ(record.lastFlag, kSusieInputMemory);
        }
        break;
      case Route::Fault:
        EXPECT_EQ(record.wideCalls, 1);
        EXPECT_EQ(record.pictureCalls, 0);
        break;
    }
  }
}

}  // namespace
}  // namespace test_support
