// The tool's messages in the user's language: the locale that decides it, raised Japanese
// messages recognised and put into English with their arguments (details of invalid files
// too), and a table that knows every message text that the sources define.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "cli/Messages.h"
#include "formats/FormatMessages.h"
#include "spi/PluginGuard.h"
#include "spi/SPIBmp.h"
#include "spi/SPIs.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::cli {
namespace {

// The order is all, messages, lang, and the first one neither null nor empty decides alone: "C" in
// the first place gives English even with a Japanese lang. The language code must be exactly "ja",
// ended by "_", "." or the end of the text.
TEST(MessagesTest, TheFirstSetLocaleVariableDecides) {
  const struct {
    const char *all, *messages, *lang;
    Language language;
  } cases[] = {
      {nullptr, nullptr, nullptr, Language::kEnglish},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::kJapanese},
      {nullptr, nullptr, "ja_JP.SJIS", Language::kJapanese},
      {nullptr, nullptr, "ja", Language::kJapanese},
      {nullptr, nullptr, "ja.eucJP", Language::kJapanese},
      {nullptr, nullptr, "C", Language::kEnglish},
      {nullptr, nullptr, "en_GB.UTF-8", Language::kEnglish},
      {nullptr, nullptr, "jam_JM", Language::kEnglish},  // Jamaican, not Japanese
      {"C", nullptr, "ja_JP.UTF-8", Language::kEnglish},
      {"", "ja_JP.UTF-8", "C", Language::kJapanese},  // an empty variable counts as unset
      {"ja_JP.UTF-8", "C", "C", Language::kJapanese},
      {nullptr, "POSIX", "ja_JP.UTF-8", Language::kEnglish},
  };
  for (const auto& c : cases) {
    // The output shows an unset variable as "-", which tells it from an empty one.
    EXPECT_EQ(LanguageOfLocale(c.all, c.messages, c.lang), c.language)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(MessagesTest, RaisedMessagesBecomeEnglishWithTheirArguments) {
  using vcl::Format;
  // Several arguments contain pieces of the message's own fixed text, such as the quote in "' は"
  // or the colon in "C:\\spi\\a:b.spi", and must still come out whole. An argument that is itself
  // a message is translated too, as in the nested bitmap and TIFF cases, while "IDAT: CRC error"
  // passes through unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {Format(vcl::msg::kInvalidFloat, {"1/2"}), "'1/2' is not a number"},
      {Format(vcl::msg::kInvalidFloat, {""}), "'' is not a number"},
      {Format(vcl::msg::kInvalidFloat, {"' は"}), "'' は' is not a number"},
      {Format(vcl::msg::kFOpenError, {"/data/ファイル は開けません.bmp"}),
       "cannot open the file /data/ファイル は開けません.bmp"},
      {Format(vcl::msg::kUnknownExtension, {""}), "no image format for the extension ."},
      {vcl::msg::kDivByZero, "division by zero"},
      {Format(vcl::msg::kInvalidBitmap, {Format(vcl::msg::kBmpTooLarge, {70000, -3})}),
       "invalid bitmap: the image is too large (70000 × -3 pixels)"},
      {Format(vcl::msg::kInvalidBitmap, {vcl::msg::kTruncated}),
       "invalid bitmap: the data ends too early"},
      {Format(formats::msg::kInvalidPng, {"IDAT: CRC error"}),
       "invalid PNG image: IDAT: CRC error"},
      {Format(formats::msg::kInvalidTiff, {Format(formats::msg::kColorModel, {5})}),
       "invalid TIFF image: colour model 5 is not supported"},
      {Format(spi::msg::kFOpenErrorSPI, {"C:\\spi\\a:b.spi"}),
       "C:\\spi\\a:b.spi: the Susie plug-in could not be loaded"},
      {Format(spi::msg::kInvalidAPI, {"GetPicture", "x.spi"}),
       "GetPicture is not a Susie plug-in API that [x.spi] offers"},
      {Format(spi::msg::kPluginAccessViolation, {"x.spi"}),
       "x.spi: access violation in the Susie plug-in"},
      {spi::msg::kCouldNotDecode, "no Susie plug-in could decode the file"},
      // Not a message of the table: as it is.
      {"unexpected row layout", "unexpected row layout"},
      {"ファイル x は開けません!", "ファイル x は開けません!"},
  };
  for (const auto& [japanese, english] : cases) {
    EXPECT_EQ(Translate(japanese, Language::kEnglish), english) << japanese;
    // Asking for Japanese returns the text untouched, whether the table knows it or not.
    EXPECT_EQ(Translate(japanese, Language::kJapanese), japanese);
  }
}

TEST(MessagesTest, AMessageIsKnownByTheConstantItWasMadeOf) {
  // EXPECT_STREQ compares the characters, so the result need not be the same pointer as the
  // constant.
  EXPECT_STREQ(MessageIdentifier(vcl::Format(vcl::msg::kInvalidFloat, {"x"})),
               vcl::msg::kInvalidFloat);
  EXPECT_STREQ(MessageIdentifier(vcl::msg::kDivByZero), vcl::msg::kDivByZero);
  EXPECT_STREQ(MessageIdentifier(vcl::Format(spi::msg::kPluginDivByZero, {"x.spi"})),
               spi::msg::kPluginDivByZero);
  // An unknown text gives null here, where Translate would hand the text back.
  EXPECT_EQ(MessageIdentifier("ゼロによる除算です"), nullptr);
}

// The placeholders of a format in order ("%s", "%d"; "%%" is none).
std::string Placeholders(const std::string& format) {
  std::string found;
  // Comparing i + 1 keeps an empty format from wrapping around below zero and ignores a lone "%"
  // at the end.
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] != '%') found += format.substr(i, 2);
    // Steps over the second character of the pair. In "%%s" this skips the second "%", which would
    // otherwise be read with the "s" as a placeholder; "%s: %d%%" gives "%s%d".
    ++i;
  }
  return found;
}

// Format fills placeholders by position, so a different order in one language would put arguments
// in the wrong places or give them the wrong type.
TEST(MessagesTest, BothLanguagesHaveTheSamePlaceholdersInOrder) {
  std::set<std::string> seen;
  for (const auto& [japanese, english] : MessageTable()) {
    EXPECT_EQ(Placeholders(japanese), Placeholders(english)) << japanese;
    // insert reports false for a text already seen; a repeated Japanese text would leave its
    // English one ambiguous.
    EXPECT_TRUE(seen.insert(japanese).second) << "twice: " << japanese;
    // Only texts without placeholders can be said without arguments.
    if (Placeholders(japanese).empty()) {
      EXPECT_EQ(Say(Language::kJapanese, japanese), japanese);
      EXPECT_EQ(Say(Language::kEnglish, japanese), english);
    }
  }
}

// Message constants of the sources ("inline constexpr const char* kName = "...";" in the msg
// namespaces) that are no messages: progress texts of the plug-in host and registry entries.
const std::set<std::string> kNotMessages = {
    "kLoadingBySusie", "kSeekingPlugins", "kLoadingBy", "kLoadedBySusie", "kLoadedGraphic",
    "kAllFormats",     "kDescBitmap",     "kDescIcon",  "kDescMetafile",  "kDescEnhMetafile",
    "kDescPng",        "kDescJpeg",       "kDescTiff",  "kDescGif",
};

// The constants "inline constexpr const char* kName = "text";" of a header: name and text
// (escapes undone).
std::vector<std::pair<std::string, std::string>> MessageConstants(const std::string& text) {
  const std::string start = "inline constexpr const char* ";
  std::vector<std::pair<std::string, std::string>> constants;
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at)) {
    // Moves past the match, so the next search cannot find the same declaration again.
    at += start.size();
    const std::size_t nameEnd = text.find_first_of(" =", at);
    const std::string name = text.substr(at, nameEnd - at);
    // Searching for the quote, not assuming a fixed distance, also finds a text wrapped onto the
    // line after the "=".
    std::size_t quote = text.find('"', nameEnd);
    std::string value;
    for (++quote; quote < text.size() && text[quote] != '"'; ++quote) {
      // Drops the backslash and takes the next character as it stands, so an escaped quote joins
      // the value and does not end it.
      if (text[quote] == '\\') ++quote;
      value += text[quote];
    }
    constants.emplace_back(name, value);
    // Goes on from the closing quote, so the value itself is not searched for declarations.
    at = quote;
  }
  return constants;
}

TEST(MessagesTest, EveryMessageTextOfTheSourcesIsInTheTable) {
  std::set<std::string> table;
  for (const auto& entry : MessageTable()) table.insert(entry.first);
  int count = 0;
  for (const char* header : {"vcl/rtl/SysUtils.h", "vcl/graphics/GraphicMessages.h",
                             "spi/SPIMessages.h", "formats/FormatMessages.h", "cli/Messages.h"}) {
    // The headers are read from the source tree while the test runs, so that tree must be present.
    std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/" + header, std::ios::binary);
    ASSERT_TRUE(file) << header;
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    for (const auto& [name, value] : MessageConstants(text)) {
      // Counted before the skip below, so the total includes constants that are no messages.
      ++count;
      if (!name.starts_with("k") || kNotMessages.contains(name)) continue;
      EXPECT_TRUE(table.contains(value)) << header << ": " << name << " has no English text";
    }
  }
  // Guards the scan itself: if the headers declared their constants in another form,
  // MessageConstants would find none and the loop would pass without checking anything.
  EXPECT_GT(count, 80);
}

}  // namespace
}  // namespace velmora::cli
