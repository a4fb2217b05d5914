/*
 * Checks the text, file name and file system helpers, mostly with tables of inputs and expected
 * results. The text and name functions work on the string alone, so their cases mix both kinds of
 * path separator on every platform. The file system tests create their files in a scratch folder
 * or look at the running program itself. Texts are UTF-8, and several cases hold characters of
 * more than one byte to show that these are not split or changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/SysUtils.h"

namespace {

// Placeholders take the arguments from left to right, "%%" takes none and gives one percent sign,
// and surplus arguments are ignored.
TEST(Format, SubstitutesTextsAndIntegersInOrder) {
  struct Case {
    const char* format;
    vcl::FormatArgs args;
    const char* expected;
  };
  const Case cases[] = {
      {"%s: %d", {std::string("a"), std::int64_t{3}}, "a: 3"},
      {"100%%", {}, "100%"},
      {"%d%%", {std::int64_t{-7}}, "-7%"},
      {"ファイル %s は開けません", {std::string("画像.bmp")}, "ファイル 画像.bmp は開けません"},
      {"%s", {std::string("x"), std::string("unused")}, "x"},
      {"no placeholders", {}, "no placeholders"},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::Format(c.format, c.args), c.expected) << c.format;
}

// Each row breaks one rule: a text for %d, a number for %s, too few arguments, an unknown letter,
// and a percent sign with nothing after it. The message quotes the format as it was passed in.
TEST(Format, WrongOrMissingArgumentsAreConvertErrors) {
  struct Case {
    const char* format;
    vcl::FormatArgs args;
  };
  const Case cases[] = {
      {"%d", {std::string("x")}},
      {"%s", {std::int64_t{1}}},
      {"%s %s", {std::string("one")}},
      {"%x", {std::int64_t{1}}},
      {"50%", {}},
  };
  for (const Case& c : cases) {
    try {
      vcl::Format(c.format, c.args);
      ADD_FAILURE() << c.format << " formatted";
    } catch (const vcl::EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("書式 '") + c.format + "' が無効か、引数と合っていません");
    }
  }
}

TEST(IntToStr, WritesDecimal) {
  EXPECT_EQ(vcl::IntToStr(0), "0");
  EXPECT_EQ(vcl::IntToStr(-42), "-42");
  // The smallest value has no positive counterpart in 64 bits, so a conversion that simply negates
  // its input would overflow here.
  EXPECT_EQ(vcl::IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(Exceptions, CarryTheirMessageAndBelongToTheirFamily) {
  try {
    throw vcl::EFOpenError("ファイル x は開けません");
  } catch (const vcl::EStreamError& e) {
    EXPECT_STREQ(e.what(), "ファイル x は開けません");
    EXPECT_EQ(e.Message(), "ファイル x は開けません");
  }
  EXPECT_THROW(throw vcl::EZeroDivide("x"), vcl::EExternal);
}

// Bytes outside A to Z and a to z stay as they are, so "Ä" and "ä" count as different even when
// case is ignored.
TEST(CaseRules, OnlyAsciiLettersChangeCase) {
  EXPECT_EQ(vcl::UpperCase("abc.SPI äö"), "ABC.SPI äö");
  EXPECT_EQ(vcl::LowerCase("ABC.spi ÄÖ"), "abc.spi ÄÖ");
  EXPECT_TRUE(vcl::SameText("C:\\Susie\\IFJPEG.SPI", "c:\\susie\\ifjpeg.spi"));
  EXPECT_FALSE(vcl::SameText("Ä.spi", "ä.spi"));
  EXPECT_FALSE(vcl::SameText("a.spi", "a.sp"));
}

// Backslash, slash and colon all end the path part, which keeps its separator, so path and file
// name together give the input again. The extension starts at the last dot of the file name:
// "file.tar.gz" gives ".gz", and the dot in "dir.d\file" belongs to the folder and gives none.
TEST(FileNames, SplitAtTheLastSeparator) {
  struct Case {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
  };
  const Case cases[] = {
      {"C:\\dir\\file.txt", "C:\\dir\\", "file.txt", ".txt"},
      {"dir/sub/file.tar.gz", "dir/sub/", "file.tar.gz", ".gz"},
      {"C:file.bmp", "C:", "file.bmp", ".bmp"},
      {"file", "", "file", ""},
      {"dir.d\\file", "dir.d\\", "file", ""},
      {"dir.d/", "dir.d/", "", ""},
      {".jpg", "", ".jpg", ".jpg"},
      {"a\\b.", "a\\", "b.", "."},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(vcl::ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(vcl::ExtractFileExt(c.name), c.ext) << c.name;
  }
}

TEST(FileNames, TrailingDelimiterIsAddedOnlyWhenMissing) {
  const std::string delim(1, vcl::PathDelim);
  // An empty name stays empty, since a lone delimiter would turn it into the root folder.
  EXPECT_EQ(vcl::IncludeTrailingPathDelimiter(""), "");
  EXPECT_EQ(vcl::IncludeTrailingPathDelimiter("dir"), "dir" + delim);
  EXPECT_EQ(vcl::IncludeTrailingPathDelimiter("C:"), "C:" + delim);
  EXPECT_EQ(vcl::IncludeTrailingPathDelimiter("dir\\"), "dir\\");
  EXPECT_EQ(vcl::IncludeTrailingPathDelimiter("dir/"), "dir/");
}

// A question mark stands for one character, not one byte, so the two characters of "画像" need two.
// A star may have to give up its first match: for "abcb" and "a*b" the first b leaves "cb" over,
// so the star must stretch to the last one. The dot in "*.*" is an ordinary character, so a name
// without one does not match.
TEST(MatchesMask, StarAndQuestionMarkIgnoringAsciiCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"ifjpeg.spi", "*.spi", true},
      {"IFJPEG.SPI", "*.spi", true},
      {"ifjpeg.spi", "*.SPI", true},
      {"ifjpeg.spix", "*.spi", false},
      {"ifjpeg.spi.bak", "*.spi", false},
      {".spi", "*.spi", true},
      {"a.spi", "?.spi", true},
      {"ab.spi", "?.spi", false},
      {"画像.spi", "??.spi", true},
      {"画像.spi", "?.spi", false},
      {"abc", "a*b*c", true},
      {"aXbYc", "a*b*c", true},
      {"abcb", "a*b", true},
      {"abcbd", "a*b", false},
      {"anything", "*", true},
      {"", "*", true},
      {"", "", true},
      {"x", "", false},
      {"noext", "*.*", false},
      {"Ä.spi", "ä.spi", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
  }
}

TEST(FileSystem, FileExistsOnlyForFiles) {
  test_support::TempFolder scratch;
  const std::string file = scratch.Write("present.bmp", "BM");
  const std::string folder = scratch.MakeFolder("folder");
  EXPECT_TRUE(vcl::FileExists(file));
  EXPECT_FALSE(vcl::FileExists(folder));
  EXPECT_FALSE(vcl::FileExists(scratch.Path() + "absent.bmp"));
  EXPECT_FALSE(vcl::FileExists(""));
  EXPECT_TRUE(vcl::FileExists(scratch.Write("名前.bmp", "BM")));
}

TEST(FileSystem, CurrentDirAndExecutable) {
  EXPECT_EQ(vcl::GetCurrentDir(), test_support::Utf8Of(std::filesystem::current_path()));
  const std::string exe = vcl::ExecutableFileName();
  EXPECT_TRUE(vcl::FileExists(exe)) << exe;
  // A result of 0 from rfind with start 0 means the name begins with this text, which leaves room
  // for an extension such as ".exe".
  EXPECT_EQ(vcl::LowerCase(vcl::ExtractFileName(exe)).rfind("vcl_rtl_tests", 0), 0u) << exe;
  EXPECT_TRUE(std::filesystem::path(test_support::PathOf(exe)).is_absolute()) << exe;
}

}  // namespace
