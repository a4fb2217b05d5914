// velmora-cli as a user runs it: the built executable (under Wine for the
// Windows build) on BMP files written by the test, its exit status, what it
// prints in either language, the result file it writes, and the files it
// leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace test_support {
namespace {

using Arguments = std::vector<std::string>;

// The locale variables of a Japanese and of an English user.
const Environment kJapanese = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP.UTF-8"}};
// An empty LC_ALL or LC_MESSAGES counts as not set, so LANG alone decides here, and "C" selects
// the English messages. Setting all three keeps the locale of whoever runs the tests out of the
// child.
const Environment kEnglish = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C"}};

// Runs the tool as a child process and reads back what it wrote. gtest builds a new fixture for
// each test, so each starts with two new folders of its own.
class ToolTest : public ::testing::Test {
 protected:
  // The child's captured output goes to scratch_, not folder_, so a test that lists folder_ sees
  // only inputs, results and whatever the tool itself left. Messages are Japanese unless the test
  // passes another environment.
  ChildResult Run(const Arguments& arguments, const Environment& language = kJapanese) {
    return RunChild(VELMORA_CLI_EXECUTABLE, arguments, Utf8Of(scratch_.Path()), language);
  }
  // Decodes a result and returns one grey per pixel, the top row first and left to right. The
  // checks are EXPECT, as gtest's ASSERT macros need a function returning void; a wrong depth or
  // colour is recorded and the greys are still returned for comparison.
  std::vector<int> ResultGreys(const std::string& file, int expectedBits = 24) {
    const BmpFile result = DecodeResultBmp(ReadBytes(PathOf(file)));
    EXPECT_EQ(result.BitCount, expectedBits);
    std::vector<int> greys;
    for (const std::uint32_t pixel : result.Pixels) {
      // A grey has equal blue, green and red bytes: 0x28 must come back as 0x282828. The entire
      // 32-bit value is compared, so bits above the low 24 must be zero too, also in a 32-bit
      // result.
      EXPECT_EQ(pixel, (pixel & 0xFF) * 0x010101u) << "no grey";
      greys.push_back(static_cast<int>(pixel & 0xFF));
    }
    return greys;
  }
  std::vector<std::string> FolderEntries() const { return folder_.Entries(); }

  TempFolder folder_;   // inputs and outputs
  TempFolder scratch_;  // the child's captured output
};

// Greys 0, 40, 80, 120, 160 in the top row and 1, 41, 81, 121, 161 below. All ten differ, so
// swapped rows or shifted columns show up in the results. Five pixels of 24 bits take 15 bytes,
// which BMP pads to 16, so row padding is exercised as well.
GreyImage Ramp() {
  return GreyImage::Drawn(5, 2, [](int x, int y) { return 40 * x + y; });
}

TEST_F(ToolTest, VersionAndHelp) {
  const ChildResult version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "velmora-cli 1.11\n");
  // The help speaks the language of the messages.
  const struct {
    const Environment& language;
    const char* start;
  } helps[] = {
      {kEnglish, "usage: velmora-cli [options] COEF FILE [COEF FILE ...]\n"},
      {kJapanese, "使い方: velmora-cli [オプション] 係数 ファイル [係数 ファイル ...]\n"},
  };
  for (const auto& c : helps) {
    // Help that was asked for is a success: it goes to standard output with status 0, and standard
    // error stays empty.
    const ChildResult help = Run({"--help"}, c.language);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.starts_with(c.start)) << help.Out;
    EXPECT_EQ(help.Err, "");
  }
}

TEST_F(ToolTest, UsageErrorsExitTwoWithOneLineAndAPointerToHelpAndWriteNothing) {
  const std::string input = folder_.Bmp("a.bmp", Ramp());
  const std::string output = folder_.File("r.bmp");
  // The order of the checks shows in the cases. Without any arguments the missing rows are
  // reported, not the missing -o; with a complete row the missing -o is. 99999999999 is a whole
  // number but exceeds 32 bits (at most 4294967295), and it gets the same message as 0 and "two".
  // An empty half of row 1 is a usage error, while an empty later row is a failure of the run with
  // status 1 (see the failure cases below).
  const struct {
    Arguments arguments;
    const char* english;  // the first line, after "velmora-cli: "
  } cases[] = {
      {{}, "no rows given"},
      {{"-o", output}, "no rows given"},
      {{"-o", output, "1"}, "every COEF needs a FILE"},
      {{"1", input}, "-o/--output FILE is required"},
      {{"-o", output, "--frobnicate", "1", input}, "unknown option --frobnicate"},
      {{"-o", output, "--format", "jpeg", "1", input}, "no output format 'jpeg' (bmp, png, tiff)"},
      {{"-o", output, "--threads", "0", "1", input},
       "option --threads takes a whole number of at least 1, not '0'"},
      {{"-o", output, "--threads=two", "1", input},
       "option --threads takes a whole number of at least 1, not 'two'"},
      {{"-o", output, "--threads", "99999999999", "1", input},
       "option --threads takes a whole number of at least 1, not '99999999999'"},
      {{"-o", output, "", input}, "row 1 needs a coefficient and a file"},
      {{"-o", output, "1", ""}, "row 1 needs a coefficient and a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    const ChildResult english = Run(c.arguments, kEnglish);
    EXPECT_EQ(english.ExitCode, 2);
    EXPECT_EQ(english.Err,
              "velmora-cli: " + std::string(c.english) + "\nTry 'velmora-cli --help'.\n");
    const ChildResult japanese = Run(c.arguments, kJapanese);
    EXPECT_EQ(japanese.ExitCode, 2);
    EXPECT_TRUE(japanese.Err.starts_with("velmora-cli: ")) << japanese.Err;
    EXPECT_TRUE(japanese.Err.ends_with("\n使い方は 'velmora-cli --help' で表示されます\n"))
        << japanese.Err;
    // Exactly two line ends: the message, whose Japanese wording is not compared here, must fit on
    // one line before the pointer to the help.
    EXPECT_EQ(std::count(japanese.Err.begin(), japanese.Err.end(), '\n'), 2);
    EXPECT_FALSE(std::filesystem::exists(PathOf(output)));
  }
}

// Each argument arrives whole and unchanged, whatever it holds: the option's value comes back in
// the message. On Windows the child's command line quotes them as CommandLineToArgvW reads it.
TEST_F(ToolTest, ArgumentsArriveWholeAndUnchanged) {
  const std::string input = folder_.Bmp("a.bmp", Ramp());
  const std::string output = folder_.File("r.bmp");
  // Backslashes are special to CommandLineToArgvW only in front of a quote. A value ending in \"
  // therefore needs \\\" on the command line, while the two backslashes that start \\server stay
  // two. A trailing backslash matters as well, since it could otherwise swallow a closing quote.
  const char* const values[] = {
      "two words",
      "tab\tand  spaces ",
      "a \"quoted\" word",
      "backslash \\\" before a quote",
      "C:\\folder\\",
      "two\\\\",
      "\\\\server\\share\\\"",
      "画像 ファイル",
      "한국어 Ελληνικά",  // beyond the ANSI code page of a Japanese or Western system
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    // An unknown format makes the tool quote the value back and stop with status 2, so any byte
    // lost or added on the way shows in the message.
    const ChildResult result = Run({"-o", output, "--format", value, "1", input}, kEnglish);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "velmora-cli: no output format '" + std::string(value) +
                              "' (bmp, png, tiff)\nTry 'velmora-cli --help'.\n");
  }
}

TEST_F(ToolTest, TheLanguageFollowsTheLocaleVariables) {
  const std::string output = folder_.File("r.bmp");
  // A file that does not exist is the cheapest way to get a message that differs by language. Its
  // path appears twice: once naming the row and once in the reason.
  const Arguments arguments = {"-o", output, "1", folder_.File("missing.bmp")};
  const std::string english = "velmora-cli: row 1 (" + folder_.File("missing.bmp") +
                              "): cannot open the file " + folder_.File("missing.bmp") + "\n";
  const std::string japanese = "velmora-cli: 1 行目 (" + folder_.File("missing.bmp") +
                               "): ファイル " + folder_.File("missing.bmp") + " は開けません.\n";
  // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. LC_ALL=C
  // thus gives English although LANG is Japanese, and an empty LC_ALL lets LC_MESSAGES win over an
  // English LANG. The character set after the dot changes nothing: eucJP and SJIS still get the
  // same UTF-8 text.
  const std::pair<Environment, std::string> cases[] = {
      {kEnglish, english},
      {kJapanese, japanese},
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP.UTF-8"}}, english},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.eucJP"}, {"LANG", "en_US.UTF-8"}}, japanese},
      {{{"LC_ALL", "ja_JP.SJIS"}, {"LC_MESSAGES", "C"}, {"LANG", "C"}}, japanese},
  };
  for (const auto& [environment, text] : cases) {
    const ChildResult result = Run(arguments, environment);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, text);
  }
}

TEST_F(ToolTest, CombinesPairsWithConstantAndStretch) {
  const std::string a = folder_.Bmp("a.bmp", Ramp());
  const std::string b = folder_.Bmp("b.bmp", GreyImage::Uniform(5, 2, 30));
  const std::string clamped = folder_.File("clamped.bmp");
  // 1 x ramp - 1 x 30 (-7679 units each) + 10 levels, clamped.
  ChildResult result = Run({"-o", clamped, "1", a, "-1", b, "-c", "10"});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "") << "no progress when stderr is no terminal";
  EXPECT_EQ(ResultGreys(clamped), (std::vector<int>{0, 20, 60, 100, 140, 0, 21, 61, 101, 141}));

  const std::string stretched = folder_.File("stretched.dat");  // a BMP: not .png or .tif
  // The options stand before and after the pair. "0,5" comes before --decimal-separator, so
  // coefficients can only be read once all arguments are known. The constant 99 leaves no trace in
  // the expected greys: the stretch maps the smallest sum to 0 and the largest to 255, and a shift
  // of every sum cancels out.
  result = Run(
      {"--stretch", "--output", stretched, "--constant=99", "0,5", a, "--decimal-separator", ","});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  // Sums of 128 (40x + y) units, stretched: floor(255 (40x + y) / 161).
  EXPECT_EQ(ResultGreys(stretched), (std::vector<int>{0, 63, 126, 190, 253, 1, 64, 128, 191, 255}));
}

TEST_F(ToolTest, TableFileRowsAreRelativeToTheTableAndTrimmed) {
  // The bitmaps lie beside the table in "in", so the bare names a.bmp and b.bmp are found only
  // when resolved against the table's folder.
  std::filesystem::create_directory(folder_.Native() / "in");
  folder_.Bmp("in/a.bmp", Ramp());
  folder_.Bmp("in/b.bmp", GreyImage::Uniform(5, 2, 100));
  // The first line ends in CR LF and the others in LF alone; a CR left on the name would make
  // a.bmp impossible to find. The coefficient 3 without a file and the blank line at the end must
  // be dropped, not reported as incomplete rows.
  const std::string table = folder_.Write(
      "in/rows.tsv", {'0', '.',  '5', '\t', 'a', '.', 'b', 'm',  'p', '\r', '\n',
                      '1', '\t', 'b', '.',  'b', 'm', 'p', '\n', '3', '\n',  // trimmed: no file
                      '\n'});
  const std::string output = folder_.File("r.bmp");
  const ChildResult result = Run({"--table", table, "-o", output});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  // 0.5 x ramp (half units floor after the sum) + 100.
  EXPECT_EQ(ResultGreys(output),
            (std::vector<int>{100, 120, 140, 160, 180, 100, 120, 140, 160, 180}));
}

TEST_F(ToolTest, ThirtyTwoBitRowOneGivesAThirtyTwoBitResult) {
  const std::string a = folder_.Bmp("a.bmp", Ramp(), GreyLayout::k32);
  const std::string b = folder_.Bmp("b.bmp", Ramp(), GreyLayout::k8Palette);
  const std::string output = folder_.File("r.bmp");
  // Row 1 has 32 bits and row 2 only 8, and the result follows row 1. Both hold the same picture,
  // so 1 and -1 cancel to ten zeros.
  const ChildResult result =
      Run({"-o", output, "-q", "-p", Utf8Of(folder_.Path()), "1", a, "-1", b});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(ResultGreys(output, 32), std::vector<int>(10, 0));
}

TEST_F(ToolTest, NamesOutsideAsciiReachTheFiles) {
  const std::string input = folder_.Bmp("画像.bmp", Ramp());
  const std::string output = folder_.File("結果.bmp");
  const ChildResult result = Run({"-o", output, "1", input});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(ResultGreys(output), (std::vector<int>{0, 40, 80, 120, 160, 1, 41, 81, 121, 161}));
}

TEST_F(ToolTest, SuccessReplacesAnExistingOutput) {
  const std::string input = folder_.Bmp("a.bmp", GreyImage::Uniform(3, 1, 77));
  const std::string output = folder_.Write("r.bmp", {'o', 'l', 'd'});
  // ASSERT, because after a failed run r.bmp would still hold the three bytes "old", which are no
  // bitmap to decode.
  ASSERT_EQ(Run({"-o", output, "1", input}).ExitCode, 0);
  EXPECT_EQ(ResultGreys(output), (std::vector<int>{77, 77, 77}));
  // The listing also proves that no temporary file remains next to the result.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.bmp", "r.bmp"}));
}

// One failing run with its complete message in both languages. The placeholders are needed because
// the test folder's path is known only at run time.
struct FailureCase {
  const char* why;
  Arguments rows;        // after -o OUTPUT; "@name" stands for the folder's file
  std::string japanese;  // the message after "velmora-cli: "; "@name" likewise
  std::string english;
};

TEST_F(ToolTest, FailuresExitOneWithTheMessageAndWhatItConcernsAndLeaveTheOutputAlone) {
  folder_.Bmp("a.bmp", Ramp());
  folder_.Bmp("flat.bmp", GreyImage::Uniform(2, 2, 5));
  std::vector<std::uint8_t> truncated = EncodeBmp(Ramp(), GreyLayout::k24);
  // With the usual 54 bytes of headers and rows of 16 bytes, 70 bytes end after the first of the
  // two pixel rows: the headers are whole but the data is short.
  truncated.resize(70);
  folder_.Write("bad.bmp", truncated);
  std::vector<std::uint8_t> noSignature = EncodeBmp(Ramp(), GreyLayout::k24);
  noSignature[1] = 'X';
  folder_.Write("nobm.bmp", noSignature);
  // Where several rows are bad, the first one in row order must be reported whatever the number of
  // threads, and within a row the file comes before the coefficient. So nobm.bmp in row 3 wins
  // over bad.bmp in row 4 and "x" in row 5. The files missing.bmp, a.tga and none.tsv are never
  // written; a.tga still fails for its extension, which is therefore judged before the file is
  // opened.
  const FailureCase cases[] = {
      {"missing file",
       {"1", "@a.bmp", "1", "@missing.bmp"},
       "2 行目 (@missing.bmp): ファイル @missing.bmp は開けません.",
       "row 2 (@missing.bmp): cannot open the file @missing.bmp"},
      {"unknown kind",
       {"1", "@a.bmp", "1", "@a.tga"},
       "2 行目 (@a.tga): 拡張子 .tga の画像形式は処理できません.",
       "row 2 (@a.tga): no image format for the extension .tga"},
      {"no number",
       {"1", "@a.bmp", "1", "@a.bmp", "1/2", "@a.bmp"},
       "3 行目 (係数): '1/2' は浮動小数点数ではありません.",
       "row 3: coefficient '1/2' is not a number"},
      {"constant",
       {"1", "@a.bmp", "-c", "x"},
       "定数項: 'x' は浮動小数点数ではありません.",
       "constant 'x' is not a number"},
      {"empty middle row",
       {"1", "@a.bmp", "", "", "1", "@a.bmp"},
       "2 行目 (ファイル名なし): 拡張子 . の画像形式は処理できません.",
       "row 2 (no file name): no image format for the extension ."},
      {"stretch of equal sums",
       {"-s", "1", "@flat.bmp"},
       "明度調整: すべての和が等しいので引き伸ばせません (ゼロによる除算)",  // no "." after ")"
       "--stretch: all sums are equal, nothing to stretch (division by zero)"},
      {"a bad header in row 3 of 5, found before any pixel is read",
       {"1", "@a.bmp", "1", "@a.bmp", "1", "@nobm.bmp", "1", "@bad.bmp", "x", "@a.bmp"},
       "3 行目 (@nobm.bmp): ビットマップが不正です: 先頭が \"BM\" ではありません.",
       "row 3 (@nobm.bmp): invalid bitmap: it does not start with \"BM\""},
      {"... on one thread, and before a row of another kind",
       {"--threads", "1", "1", "@a.bmp", "1", "@a.bmp", "1", "@nobm.bmp", "1", "@a.ico"},
       "3 行目 (@nobm.bmp): ビットマップが不正です: 先頭が \"BM\" ではありません.",
       "row 3 (@nobm.bmp): invalid bitmap: it does not start with \"BM\""},
      {"a coefficient in row 4 of 5 after its file, before row 5's file",
       {"1", "@a.bmp", "1", "@a.bmp", "1", "@a.bmp", "x", "@a.bmp", "1", "@bad.bmp"},
       "4 行目 (係数): 'x' は浮動小数点数ではありません.",
       "row 4: coefficient 'x' is not a number"},
      {"hostile bitmap",
       {"1", "@a.bmp", "1", "@bad.bmp"},
       "2 行目 (@bad.bmp): ビットマップが不正です: データが途中で終わっています.",
       "row 2 (@bad.bmp): invalid bitmap: the data ends too early"},
      {"table that cannot be opened",
       {"--table", "@none.tsv"},
       "ファイル @none.tsv は開けません.",
       "cannot open the file @none.tsv"},
      {"empty PNG result",
       {"--format", "png", "1", "@a.ico"},
       "出力 @r.bmp: 幅か高さが 0 の画像は PNG ファイルにできません.",
       "output @r.bmp: an image of width or height 0 cannot be a PNG file"},
  };
  folder_.Write("a.ico", EncodeIcon());
  // Replaces each "@name" by the file's full path. A name ends at a blank, tab, ")" or ":" or at
  // the end of the text, so "(@a.tga):" yields a.tga. The search starts again from the front after
  // each replacement, so the folder's path itself must hold no "@".
  const auto expand = [this](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
      const std::size_t end = text.find_first_of(" \t):", at);
      const std::string name = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
      text.replace(at, name.size() + 1, folder_.File(name));
    }
    return text;
  };
  // The output exists beforehand with known bytes, so a run that truncates, rewrites or deletes it
  // before failing is caught.
  const std::vector<std::uint8_t> sentinel = {'k', 'e', 'e', 'p'};
  const std::string output = folder_.Write("r.bmp", sentinel);
  // Taken after all inputs and the old output are written; any later difference comes from the
  // tool.
  const std::vector<std::string> entries = FolderEntries();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.why);
    Arguments arguments = {"-o", output};
    for (const std::string& row : c.rows) arguments.push_back(expand(row));
    for (const auto& [environment, message] :
         {std::pair{kJapanese, c.japanese}, std::pair{kEnglish, c.english}}) {
      const ChildResult result = Run(arguments, environment);
      EXPECT_EQ(result.ExitCode, 1);
      EXPECT_EQ(result.Err, "velmora-cli: " + expand(message) + "\n");
      EXPECT_EQ(ReadBytes(PathOf(output)), sentinel);
      EXPECT_EQ(FolderEntries(), entries) << "no file left behind";
    }
  }
}

// Bitmap rows stream, in strips spread over the threads; a row of another kind takes the run
// row by row. The bytes are the same every way.
TEST_F(ToolTest, TheResultIsTheSameOnAnyNumberOfThreadsAndWhicheverEngineRuns) {
  // The remainder keeps every value within 0 to 255, and a different seed per picture gives each
  // its own pattern, so mixed-up rows or strips would change the sums.
  const auto drawn = [](int seed) {
    return GreyImage::Drawn(1500, 200, [seed](int x, int y) { return (x * 3 + y * seed) % 256; });
  };
  // The three inputs differ in layout too: 24 bits, 8 bits with a palette, and 24 bits stored from
  // the top row down.
  const std::string a = folder_.Bmp("a.bmp", drawn(5));
  const std::string b = folder_.Bmp("b.bmp", drawn(7), GreyLayout::k8Palette);
  const std::string c = folder_.Bmp("c.bmp", drawn(11), GreyLayout::k24TopDown);
  const std::string icon = folder_.Write("i.ico", EncodeIcon());
  // Stretching depends on the smallest and largest sum of the whole picture, so strips worked on
  // separately must still arrive at the same two values.
  for (const bool stretch : {false, true}) {
    SCOPED_TRACE(stretch ? "stretch" : "clamp");
    std::vector<std::vector<std::uint8_t>> results;
    // The last entry adds a fourth row instead of an option: an icon with coefficient 0 adds
    // nothing to the sums, but being no bitmap it forces the row by row way.
    for (const Arguments& engine : {Arguments{"--threads", "1"}, Arguments{"--threads", "7"},
                                    Arguments{}, Arguments{"0", icon}}) {
      // The names run from r0.bmp to r3.bmp, and the stretched round writes over those of the
      // clamped one; the comparison uses the bytes already read into memory.
      const std::string output = folder_.File("r" + std::to_string(results.size()) + ".bmp");
      Arguments arguments = {"-o", output, "0.5", a, "-0.25", b, "0.75", c, "-c", "12"};
      if (stretch) arguments.push_back("-s");
      arguments.insert(arguments.end(), engine.begin(), engine.end());
      const ChildResult result = Run(arguments);
      EXPECT_EQ(result.ExitCode, 0) << result.Err;
      results.push_back(ReadBytes(PathOf(output)));
    }
    // The single-threaded run is the reference. Whole files are compared, so the headers must
    // match as well as the pixels.
    for (std::size_t k = 1; k < results.size(); ++k) EXPECT_EQ(results[k], results[0]) << k;
  }
}

TEST_F(ToolTest, AnOutputThatCannotBeCreatedIsNamedInTheMessage) {
  const std::string input = folder_.Bmp("a.bmp", Ramp());
  // The tool does not create the missing folder. This counts as a failed run with status 1, not as
  // a usage error, and the message names the output without any row.
  const std::string output = folder_.File("no-such-folder/r.bmp");
  const ChildResult result = Run({"-o", output, "1", input});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "velmora-cli: ファイル " + output + " を作成できません.\n");
  EXPECT_EQ(Run({"-o", output, "1", input}, kEnglish).Err,
            "velmora-cli: cannot create the file " + output + "\n");
}

}  // namespace
}  // namespace test_support
