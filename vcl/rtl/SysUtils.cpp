/*
 * Formats messages, maps ASCII case, splits file names, matches masks and filters folder listings
 * without calling the operating system directly. Folder entries and the user's decimal separator
 * come from the detail functions, which each platform supplies. FindFiles ties several routines
 * together: it splits its argument into folder and mask, has the folder listed, then filters by
 * attribute and MatchesMask. The decimal separator is the one piece of state kept between calls.
 */
#include "vcl/rtl/SysUtils.h"

#include <algorithm>
#include <utility>

#include "vcl/rtl/CorePlatform.h"
#include "vcl/rtl/Utf8.h"

namespace vcl {

Exception::Exception(String message) : message_(std::move(message)) {}

namespace {

[[noreturn]] void RaiseInvalidFormat(const String& format) {
  // Built by hand: Format itself is what failed.
  const String pattern = msg::kInvalidFormat;
  const std::size_t at = pattern.find("%s");
  throw EConvertError(pattern.substr(0, at) + format + pattern.substr(at + 2));
}

}  // namespace

// Arguments are used up strictly in order, and "%%" takes none. Inserted text goes straight to the
// output without being scanned again, so a '%' inside an argument stays literal.
String Format(const String& format, const FormatArgs& args) {
  String out;
  std::size_t next = 0;
  const auto& items = args.Items();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    // Steps onto the character after '%'; a '%' that ends the format has none and raises.
    if (++i == format.size()) RaiseInvalidFormat(format);
    const char kind = format[i];
    if (kind == '%') {
      out.push_back('%');
      continue;
    }
    if (next == items.size()) RaiseInvalidFormat(format);
    const FormatArg& arg = items[next++];
    if (kind == 's' && std::holds_alternative<String>(arg)) {
      out += std::get<String>(arg);
    } else if (kind == 'd' && std::holds_alternative<std::int64_t>(arg)) {
      out += IntToStr(std::get<std::int64_t>(arg));
    } else {
      RaiseInvalidFormat(format);
    }
  }
  return out;
}

String IntToStr(std::int64_t value) { return std::to_string(value); }

namespace {

char& DecimalSeparatorSetting() {
  // Being local to the function, the value is read on first use, so callers need not run
  // InitLocaleSettings first.
  static char separator = detail::ReadUserDecimalSeparator();
  return separator;
}

}  // namespace

char DecimalSeparator() { return DecimalSeparatorSetting(); }
void SetDecimalSeparator(char separator) { DecimalSeparatorSetting() = separator; }
void InitLocaleSettings() { DecimalSeparatorSetting() = detail::ReadUserDecimalSeparator(); }

namespace {

// Bytes outside a-z pass through unchanged, which keeps multi-byte UTF-8 characters intact.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char32_t AsciiUpper32(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Gives 0 without a separator, so the path is then empty and the name is the whole text. For
// "C:\a.txt" it gives 3: path "C:\", name "a.txt".
std::size_t AfterLastSeparator(const String& fileName) {
  const std::size_t last = fileName.find_last_of("\\/:");
  return last == String::npos ? 0 : last + 1;
}

}  // namespace

String UpperCase(const String& text) {
  String out = text;
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

String LowerCase(const String& text) {
  String out = text;
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

bool SameText(const String& a, const String& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

String ExtractFilePath(const String& fileName) {
  return fileName.substr(0, AfterLastSeparator(fileName));
}

String ExtractFileName(const String& fileName) {
  return fileName.substr(AfterLastSeparator(fileName));
}

String ExtractFileExt(const String& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.b\c" has no extension.
  if (dot == String::npos || dot < AfterLastSeparator(fileName)) return {};
  return fileName.substr(dot);
}

String IncludeTrailingPathDelimiter(const String& path) {
  // ':' separates a drive, not a folder: "C:" still needs its delimiter.
  if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
  return path + PathDelim;
}

bool MatchesMask(const String& name, const String& mask) {
  // Compared by code point so that '?' stands for one character, not one byte.
  const std::u32string n = utf8::Decode(name).text;
  const std::u32string m = utf8::Decode(mask).text;
  // Greedy matching with one backtrack point: the last '*' seen.
  std::size_t ni = 0, mi = 0;
  std::size_t starMask = std::u32string::npos, starName = 0;
  while (ni < n.size()) {
    if (mi < m.size() && m[mi] == U'*') {
      starMask = mi++;
      starName = ni;
    } else if (mi < m.size() && (m[mi] == U'?' || AsciiUpper32(m[mi]) == AsciiUpper32(n[ni]))) {
      ++mi;
      ++ni;
    } else if (starMask != std::u32string::npos) {
      // On a mismatch the last '*' swallows one more character and the rest of the mask is
      // retried. With "a*bc" and "abbc", the first 'b' is tried, 'c' fails on the second, and the
      // retry from there matches.
      mi = starMask + 1;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == U'*') ++mi;
  return mi == m.size();
}

std::vector<TSearchRec> FindFiles(const String& folderAndMask, int attr) {
  constexpr int faVolumeId = 0x08;
  // Holds the special attributes the caller did not ask for; one of them is enough to drop an
  // entry. With attr = faDirectory it is 0x0E, so folders pass but hidden folders do not.
  const int excluded = ~attr & (faHidden | faSysFile | faVolumeId | faDirectory);
  const String mask = ExtractFileName(folderAndMask);
  std::vector<TSearchRec> found;
  for (TSearchRec& entry : detail::ListFolder(ExtractFilePath(folderAndMask), mask)) {
    if ((entry.Attr & excluded) == 0 && MatchesMask(entry.Name, mask)) {
      found.push_back(std::move(entry));
    }
  }
  return found;
}

String ErrorBoxText(const String& message) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative
  // and sort below '.'.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace vcl
