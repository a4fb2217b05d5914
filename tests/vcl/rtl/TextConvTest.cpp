/*
 * Checks the conversions between UTF-8, wide strings and the ANSI code page. Input that is
 * malformed turns into U+FFFD on the way between UTF-8 and wide text, while conversion to the code
 * page returns no value when it cannot keep the text. Expected wide strings are built from code
 * points, so the same tables serve both widths of wchar_t.
 */
#include <gtest/gtest.h>

#include <string>

#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace {

// wchar_t is UTF-16 on Windows (surrogate pairs) and UTF-32 on Linux.
std::wstring WideOf(std::u32string codePoints) {
  std::wstring wide;
  for (char32_t c : codePoints) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      // The offset above 0x10000 is split into two halves of ten bits. For U+1F600 it is 0xF600,
      // which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(c));
    }
  }
  return wide;
}

TEST(TextConv, Utf8AndWideConvertBothWays) {
  struct Case {
    const char* utf8;
    std::u32string codePoints;
  };
  const Case cases[] = {
      {"", U""},
      {"Velmora", U"Velmora"},
      {"明度調整", U"\u660E\u5EA6\u8ABF\u6574"},
      {"ÄÖü", U"\u00C4\u00D6\u00FC"},
      {"\xF0\x9F\x98\x80!", U"\U0001F600!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::Utf8ToWide(c.utf8), WideOf(c.codePoints)) << c.utf8;
    EXPECT_EQ(vcl::WideToUtf8(WideOf(c.codePoints)), c.utf8) << c.utf8;
  }
  // The length of 3 keeps the zero byte in the string, so the round trip shows that conversion
  // does not stop there.
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(vcl::WideToUtf8(vcl::Utf8ToWide(withNul)), withNul);
}

TEST(TextConv, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u32string codePoints;
    const char* why;
  };
  const Case cases[] = {
      {"\xFF", U"\uFFFD", "byte that never starts a sequence"},
      {"a\xC3", U"a\uFFFD", "sequence cut at the end"},
      {"\xE6\x97z", U"\uFFFDz", "sequence cut by an ASCII letter"},
      {"\x80\x80", U"\uFFFD\uFFFD", "lone continuation bytes"},
      {"\xC0\xAF", U"\uFFFD\uFFFD", "overlong '/'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::Utf8ToWide(c.utf8), WideOf(c.codePoints)) << c.why;
    EXPECT_EQ(vcl::Utf8ToAnsi(c.utf8), std::nullopt) << c.why;
  }
  // Well-formed sequences of values that are no characters: how many U+FFFD
  // they give differs between converters, but nothing else comes out.
  for (const std::string utf8 : {"\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    const std::wstring wide = vcl::Utf8ToWide(utf8);
    // Needed because the search below also finds nothing in an empty string.
    EXPECT_FALSE(wide.empty());
    EXPECT_EQ(wide.find_first_not_of(L'\xFFFD'), std::wstring::npos);
    EXPECT_EQ(vcl::Utf8ToAnsi(utf8), std::nullopt);
  }
}

TEST(TextConv, LoneSurrogatesBecomeReplacementCharacters) {
  // The halves are separated by a letter, so they form no pair and each is replaced on its own.
  const std::wstring lone{static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0xDC00)};
  EXPECT_EQ(vcl::WideToUtf8(lone), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(TextConv, AnsiConversionKeepsWhatTheCodePageHolds) {
  // The result depends on the machine's code page: UTF-8 (65001) keeps every case unchanged, and
  // 932 must give the listed bytes or no value. Under other code pages only the way back is
  // checked, and only for texts that could be converted.
  const UINT codePage = GetACP();
  EXPECT_EQ(vcl::Utf8ToAnsi("plain ASCII 123"), "plain ASCII 123");
  EXPECT_EQ(vcl::AnsiToUtf8("plain ASCII 123"), "plain ASCII 123");
  struct Case {
    const char* utf8;
    const char* shiftJis;  // nullptr: not in code page 932
  };
  const Case cases[] = {
      {"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
      {"\xF0\x9F\x98\x80", nullptr},
      {"ｶﾅ", "\xB6\xC5"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> ansi = vcl::Utf8ToAnsi(c.utf8);
    if (codePage == 65001) {
      EXPECT_EQ(ansi, c.utf8);
    } else if (codePage == 932) {
      EXPECT_EQ(ansi, c.shiftJis ? std::optional<std::string>(c.shiftJis) : std::nullopt);
    }
    if (ansi) {
      EXPECT_EQ(vcl::AnsiToUtf8(*ansi), c.utf8);
    }
  }
}

}  // namespace
