/*
 * Gives messages in Japanese or English from one table whose Japanese format strings double as the
 * identifiers. There are two ways in: Say starts from an identifier and its arguments and formats
 * the text directly, while Translate starts from a finished Japanese text, such as one carried by
 * an exception. Translate finds the format that could have produced the text, recovers the
 * placeholder texts by matching and puts them into the English format. The table is constant and
 * the functions keep no state between calls; a text or identifier that the table lacks passes
 * through untranslated.
 */
#include "cli/Messages.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/FormatMessages.h"
#include "spi/PluginGuard.h"
#include "spi/SPIBmp.h"
#include "spi/SPIs.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::cli {
namespace {

// Both texts of an entry need the same placeholders in the same order: Say hands one argument list
// to either format, and Substitute fills the English one purely by position. An English wording
// that swapped the two numbers of "compression %d cannot be used for a %d-bit image" would show
// them the wrong way round.
struct Entry {
  const char* Japanese;  // the identifier
  const char* English;
  // Its %s is a detail that is itself a message (the invalid-file messages).
  bool DetailArgument = false;
};

// Every message a run can raise, and the tool's own texts.
const Entry kTable[] = {
    // The class library.
    {vcl::msg::kInvalidFloat, "'%s' is not a number"},
    {vcl::msg::kFOpenError, "cannot open the file %s"},
    {vcl::msg::kFCreateError, "cannot create the file %s"},
    {vcl::msg::kReadError, "stream read error"},
    {vcl::msg::kWriteError, "stream write error"},
    {vcl::msg::kUnknownExtension, "no image format for the extension .%s"},
    {vcl::msg::kDivByZero, "division by zero"},
    {vcl::msg::kListIndexError, "list index out of bounds (%d)"},
    {vcl::msg::kInvalidFormat, "format '%s' is invalid or does not match its arguments"},
    {vcl::msg::kInvalidRegType, "invalid data type of '%s'"},
    {vcl::msg::kOutOfMemory, "out of memory"},
    {vcl::msg::kStreamSetSize, "the stream cannot change its size"},
    {vcl::msg::kInvalidBitmap, "invalid bitmap: %s", true},
    {vcl::msg::kInvalidIcon, "invalid icon: %s", true},
    {vcl::msg::kInvalidMetafile, "invalid metafile: %s", true},
    {vcl::msg::kTruncated, "the data ends too early"},
    {vcl::msg::kBmpSignature, "it does not start with \"BM\""},
    {vcl::msg::kBmpHeaderSize, "an information header of %d bytes is not supported"},
    {vcl::msg::kBmpPlanes, "the plane count is not 1 (%d)"},
    {vcl::msg::kBmpBitCount, "%d bits per pixel are not supported"},
    {vcl::msg::kBmpCompression, "compression %d is not supported"},
    {vcl::msg::kBmpCompressionDepth, "compression %d cannot be used for a %d-bit image"},
    {vcl::msg::kBmpWidth, "the width %d is invalid"},
    {vcl::msg::kBmpHeight, "the height %d is invalid"},
    {vcl::msg::kBmpTooLarge, "the image is too large (%d × %d pixels)"},
    {vcl::msg::kBmpColorCount, "%d colours are too many for a %d-bit image"},
    {vcl::msg::kBmpPixelOffset, "the pixel data offset %d is invalid"},
    {vcl::msg::kBmpMasks, "the colour masks are invalid"},
    {vcl::msg::kBmpTopDownRle, "a compressed image cannot be stored top-down"},
    {vcl::msg::kBmpRleRow, "an RLE run goes past the end of a row"},
    {vcl::msg::kBmpRleImage, "RLE data goes past the image"},
    {vcl::msg::kIconReserved, "the reserved field is not 0"},
    {vcl::msg::kIconType, "the type is not 1 (icon) (%d)"},
    {vcl::msg::kIconCount, "it holds no image"},
    {vcl::msg::kIconEntry, "image %d lies outside the file"},
    {vcl::msg::kMetaUnknown, "it is not a metafile"},
    {vcl::msg::kMetaChecksum, "the header checksum does not match"},
    {vcl::msg::kMetaUnitsPerInch, "the units per inch are 0"},
    {vcl::msg::kMetaHeader, "the header is invalid"},
    {vcl::msg::kMetaSize, "the recorded size of %d bytes does not match the file"},
    {vcl::msg::kScanLineRange, "scan line %d is out of range"},
    {vcl::msg::kColorTableSize, "a colour table of %d colours does not fit a %d-bit image"},
    {vcl::msg::kAssignGraphic, "cannot assign %s to %s"},
    // The plug-in host.
    {spi::msg::kFOpenErrorSPI, "%s: the Susie plug-in could not be loaded"},
    {spi::msg::kInvalidAPI, "%s is not a Susie plug-in API that [%s] offers"},
    {spi::msg::kDupCreateSPIs, "TSPIs can be created only once"},
    {spi::msg::kCouldNotDecode, "no Susie plug-in could decode the file"},
    {spi::msg::kPluginAccessViolation, "%s: access violation in the Susie plug-in"},
    {spi::msg::kPluginDivByZero, "%s: division by zero in the Susie plug-in"},
    {spi::msg::kPluginIntOverflow, "%s: integer overflow in the Susie plug-in"},
    {spi::msg::kPluginFloatFault, "%s: floating-point exception in the Susie plug-in"},
    {spi::msg::kPluginIllegalInstruction, "%s: illegal instruction in the Susie plug-in"},
    {spi::msg::kPluginFault, "%s: exception in the Susie plug-in"},
    // The image formats.
    {formats::msg::kInvalidPng, "invalid PNG image: %s", true},
    {formats::msg::kInvalidJpeg, "invalid JPEG image: %s", true},
    {formats::msg::kInvalidTiff, "invalid TIFF image: %s", true},
    {formats::msg::kInvalidGif, "invalid GIF image: %s", true},
    {formats::msg::kNoImage, "it holds no image"},
    {formats::msg::kColorModel, "colour model %d is not supported"},
    {formats::msg::kSampleBits, "%d bits per sample are not supported"},
    {formats::msg::kSampleCount, "%d samples per pixel are not supported"},
    {formats::msg::kBlockTooLarge, "a row of a strip or tile is too large (%d bytes)"},
    {formats::msg::kEmptyImage, "an image of width or height 0 cannot be a %s file"},
    {formats::msg::kDecoderError, "the imaging component returned error %s"},
    // The tool.
    {msg::kRowFile, "row %d (%s): %s"},
    {msg::kRowNoFile, "row %d (no file name): %s"},
    {msg::kRowCoefficient, "row %d: coefficient %s"},
    {msg::kConstant, "constant %s"},
    {msg::kStretchEqual, "--stretch: all sums are equal, nothing to stretch (%s)"},
    {msg::kOutput, "output %s: %s"},
    {msg::kTryHelp, "Try 'velmora-cli --help'."},
    {msg::kProgress, "%d/%d %s"},
    {msg::kNeedsValue, "option %s needs a value"},
    {msg::kNeedsFileName, "option %s needs a file name"},
    {msg::kTakesNoValue, "option %s takes no value"},
    {msg::kOneCharacter, "option %s takes one ASCII character, not '%s'"},
    {msg::kThreadCount, "option %s takes a whole number of at least 1, not '%s'"},
    {msg::kUnknownOption, "unknown option %s"},
    {msg::kUnknownFormat, "no output format '%s' (bmp, png, tiff)"},
    {msg::kPairsOrTable, "give either COEF FILE pairs or --table, not both"},
    {msg::kNoRows, "no rows given"},
    {msg::kCoefficientWithoutFile, "every COEF needs a FILE"},
    {msg::kOutputRequired, "-o/--output FILE is required"},
    {msg::kRowOneIncomplete, "row 1 needs a coefficient and a file"},
};

// Matches `text` against `format` (%s any text, shortest first; %d an optional '-' and digits;
// %% a percent sign), collecting the texts that stand for the placeholders.
bool Match(std::string_view format, std::string_view text, std::vector<std::string>& args) {
  // The format must account for the whole text; leftover characters mean no match, so a format
  // that is merely a prefix of the message is rejected.
  if (format.empty()) return text.empty();
  if (format.size() >= 2 && format[0] == '%' && format[1] != '%') {
    const std::string_view rest = format.substr(2);
    if (format[1] == 's') {
      // Trying the shortest text first settles ambiguous splits: "%s: %s" against "a: b: c" yields
      // "a" and "b: c". The bound includes text.size(), so that a closing %s can take all the
      // rest; n = 0 lets a placeholder stand for an empty text.
      for (std::size_t n = 0; n <= text.size(); ++n) {
        args.emplace_back(text.substr(0, n));
        if (Match(rest, text.substr(n), args)) return true;
        // Undoes the failed attempt, so that a false result leaves args as it was on entry and a
        // caller further up can try its next split.
        args.pop_back();
      }
      return false;
    }
    // A placeholder of another kind makes the entry unmatchable by text, though Say can still find
    // it by its identifier.
    if (format[1] != 'd') return false;
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t end = sign;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Takes the longest run of digits first and then gives digits back, in case the format goes on
    // with digits of its own: "%d5" against "125" fails with "125" and succeeds with "12".
    // Stopping above sign demands at least one digit, so a lone "-" is no number.
    for (; end > sign; --end) {
      args.emplace_back(text.substr(0, end));
      if (Match(rest, text.substr(end), args)) return true;
      args.pop_back();
    }
    return false;
  }
  // Literals are compared byte by byte, one recursion level each, which also covers multi-byte
  // UTF-8 characters.
  const std::size_t literal = format[0] == '%' ? 2 : 1;  // "%%" is one '%'
  return !text.empty() && text[0] == format[literal - 1] &&
         Match(format.substr(literal), text.substr(1), args);
}

// `format` with its placeholders replaced by `args` in order.
std::string Substitute(std::string_view format, const std::vector<std::string>& args) {
  // Works on texts already formatted, so the letter after '%' is not looked at: %d and %s alike
  // take the next argument. Inserted text is not scanned again, and a '%' inside a file name
  // therefore stays as it is. A placeholder beyond the last argument yields nothing.
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      ++i;
      if (format[i] == '%') {
        text += '%';
      } else if (next < args.size()) {
        text += args[next++];
      }
      continue;
    }
    text += format[i];
  }
  return text;
}

// The first matching entry in table order wins, so a format with few literal characters can hide
// later ones that would match the same text. On success args holds the placeholder texts in order;
// on null it is empty.
const Entry* EntryOf(const std::string& message, std::vector<std::string>& args) {
  for (const Entry& entry : kTable) {
    args.clear();
    if (Match(entry.Japanese, message, args)) return &entry;
  }
  return nullptr;
}

}  // namespace

// The first value that is set and not empty decides alone, even if a later one names Japanese: "",
// "en_US", "ja_JP" gives English. With none set the result is English.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    // The character after "ja" must end the language code, so "ja" and "ja_JP.UTF-8" count but a
    // longer code such as "jav" does not. Testing the size first keeps locale[2] within the text.
    const bool japanese = locale.starts_with("ja") && (locale.size() == 2 || locale[2] == '_' ||
                                                       locale[2] == '.' || locale[2] == '@');
    return japanese ? Language::kJapanese : Language::kEnglish;
  }
  return Language::kEnglish;
}

// Leads from a finished Japanese message back to its format, so callers can tell which message it
// is whatever its arguments. The pointer is the table's own and not the caller's to free; null
// means that no entry matches.
const char* MessageIdentifier(const std::string& message) {
  std::vector<std::string> args;
  const Entry* entry = EntryOf(message, args);
  return entry != nullptr ? entry->Japanese : nullptr;
}

// Expects the Japanese form: that is why Japanese output is the message itself, and why an English
// text normally finds no entry and comes back unchanged.
std::string Translate(const std::string& message, Language language) {
  if (language == Language::kJapanese) return message;
  std::vector<std::string> args;
  const Entry* entry = EntryOf(message, args);
  if (entry == nullptr) return message;
  // Without this step the detail would stay Japanese inside an English sentence. A kInvalidPng
  // message whose detail is kNoImage becomes "invalid PNG image: it holds no image"; a detail that
  // matches no entry is kept as it is.
  if (entry->DetailArgument)
    for (std::string& arg : args) arg = Translate(arg, language);
  return Substitute(entry->English, args);
}

// Keeps the table's order and hands out its own pointers, not copies of the texts.
std::vector<std::pair<const char*, const char*>> MessageTable() {
  std::vector<std::pair<const char*, const char*>> table;
  for (const Entry& entry : kTable) table.emplace_back(entry.Japanese, entry.English);
  return table;
}

// Does not translate the arguments, not even for entries marked DetailArgument; a detail has to
// arrive in the wanted language already.
std::string Say(Language language, const char* identifier, const vcl::FormatArgs& args) {
  for (const Entry& entry : kTable) {
    // Compares the contents, not the addresses, so an equal string from elsewhere finds the entry
    // too.
    if (std::strcmp(entry.Japanese, identifier) != 0) continue;
    return vcl::Format(language == Language::kJapanese ? entry.Japanese : entry.English, args);
  }
  // An identifier outside the table still serves as a format in either language, so its arguments
  // are not lost.
  return vcl::Format(identifier, args);
}

}  // namespace velmora::cli
