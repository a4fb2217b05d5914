// Parsing velmora-cli's command line: rows, options, and what is a usage error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"

namespace velmora::cli {
namespace {

using Arguments = std::vector<std::string>;

// A leading minus does not make an option of a number: "-0.25" and "-.5" stay coefficients and
// "-3" is the value of --constant. Options may stand between pairs, an empty pair keeps its place,
// and a second plug-in folder is added to the first.
TEST(CommandLineTest, PairsAndOptions) {
  const CommandLine command = ParseCommandLine(
      {"-o", "out.bmp", "0.5", "a.bmp", "-0.25", "b.bmp", "", "", "-.5", "c.bmp", "--constant",
       "-3", "-s", "-q", "-p", "plugins", "--plugins=more", "--decimal-separator", ","});
  EXPECT_EQ(command.action, Action::kRun);
  EXPECT_EQ(command.output, "out.bmp");
  EXPECT_EQ(command.pairs, (Arguments{"0.5", "a.bmp", "-0.25", "b.bmp", "", "", "-.5", "c.bmp"}));
  EXPECT_EQ(command.constant, "-3");
  EXPECT_TRUE(command.stretch);
  EXPECT_TRUE(command.quiet);
  EXPECT_EQ(command.pluginFolders, (Arguments{"plugins", "more"}));
  EXPECT_EQ(command.decimalSeparator, ',');
  EXPECT_FALSE(command.table);
}

TEST(CommandLineTest, LongFormsTableAndTheEndOfOptions) {
  const CommandLine table = ParseCommandLine({"--output=r.bmp", "--table", "rows.tsv"});
  EXPECT_EQ(table.output, "r.bmp");
  EXPECT_EQ(table.table, "rows.tsv");
  EXPECT_TRUE(table.pairs.empty());
  EXPECT_EQ(table.constant, "");
  EXPECT_FALSE(table.stretch);

  // Before "--" an argument like "-s.bmp" could be taken for the option -s; after it, it is a
  // plain file name, so stretch stays false.
  const CommandLine dashed = ParseCommandLine({"--output", "r.bmp", "--", "1", "-s.bmp"});
  EXPECT_EQ(dashed.pairs, (Arguments{"1", "-s.bmp"}));
  EXPECT_FALSE(dashed.stretch);
}

// The second line has a coefficient without a file, no output and an unknown option, yet it gives
// kVersion and no UsageError.
TEST(CommandLineTest, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, Action::kHelp);
  EXPECT_EQ(ParseCommandLine({"1", "--version", "--bogus"}).action, Action::kVersion);
}

TEST(CommandLineTest, TheOutputsFormatByOptionOrExtension) {
  // The extension is what follows the last dot, in either case: "R.PNG" gives PNG, while
  // "r.png.x", "png" without a dot and the unlisted "r.jpg" fall back to BMP. A --format value
  // wins over the extension.
  const std::pair<Arguments, OutputFormat> cases[] = {
      {{"-o", "r.png"}, OutputFormat::kPng},
      {{"-o", "dir.png/R.PNG"}, OutputFormat::kPng},
      {{"-o", "r.tif"}, OutputFormat::kTiff},
      {{"-o", "r.Tiff"}, OutputFormat::kTiff},
      {{"-o", "r.bmp"}, OutputFormat::kBmp},
      {{"-o", "r.jpg"}, OutputFormat::kBmp},
      {{"-o", "r.png.x"}, OutputFormat::kBmp},
      {{"-o", "png"}, OutputFormat::kBmp},
      {{"-o", "r.png", "--format", "bmp"}, OutputFormat::kBmp},
      {{"-o", "r.bmp", "--format=PNG"}, OutputFormat::kPng},
      {{"-o", "r", "--format", "tif"}, OutputFormat::kTiff},
      {{"-o", "r.png", "--format", "tiff"}, OutputFormat::kTiff},
  };
  for (const auto& [options, format] : cases) {
    Arguments arguments = options;
    // A line without rows is a usage error, so each case gets one pair to be parsed at all.
    arguments.insert(arguments.end(), {"1", "a.bmp"});
    EXPECT_EQ(OutputFormatOf(ParseCommandLine(arguments)), format) << arguments[1];
  }
}

// The "--bogus" line also lacks its rows, and the unknown option is what gets reported.
TEST(CommandLineTest, UsageErrorsSayWhatIsWrongInBothLanguages) {
  const struct {
    Arguments arguments;
    const char* english;
    const char* japanese;
  } cases[] = {
      {{"-o"}, "option -o needs a value", "オプション -o には値が必要です"},
      {{"-o", "r.bmp", "--format", "gif", "1", "a.bmp"},
       "no output format 'gif' (bmp, png, tiff)",
       "出力形式 'gif' はありません (bmp, png, tiff)"},
      {{"-o", "r.bmp", "--bogus"}, "unknown option --bogus", "不明なオプション --bogus"},
      {{"1", "a.bmp"}, "-o/--output FILE is required", "-o/--output FILE が必要です"},
  };
  for (const auto& c : cases) {
    try {
      ParseCommandLine(c.arguments);
      // Reached only when nothing was thrown; without it a line wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.english;
    } catch (const UsageError& error) {
      // One error carries both texts, so the language can be chosen after parsing.
      EXPECT_EQ(error.Message(Language::kEnglish), c.english);
      EXPECT_EQ(error.Message(Language::kJapanese), c.japanese);
    }
  }
}

// In the last case --format takes "1" as its value, which is no format. The separator must be
// exactly one character, so both "" and ".." fail, and a switch such as --stretch accepts no
// value.
TEST(CommandLineTest, UsageErrors) {
  const Arguments cases[] = {
      {},
      {"-o", "r.bmp"},
      {"-o", "r.bmp", "1"},
      {"1", "a.bmp"},
      {"-o"},
      {"-o", "", "1", "a.bmp"},
      {"-o", "r.bmp", "--bogus", "1", "a.bmp"},
      {"-o", "r.bmp", "-x", "a.bmp"},
      {"-o", "r.bmp", "--table", "t.tsv", "1", "a.bmp"},
      {"-o", "r.bmp", "--decimal-separator", "", "1", "a.bmp"},
      {"-o", "r.bmp", "--decimal-separator", "..", "1", "a.bmp"},
      {"-o", "r.bmp", "--stretch=yes", "1", "a.bmp"},
      {"-o", "r.bmp", "--format", "jpeg", "1", "a.bmp"},
      {"-o", "r.bmp", "--format", "1", "a.bmp"},
  };
  for (const Arguments& arguments : cases) {
    // The brackets keep an empty argument visible: "-o" followed by "" prints as [-o][].
    std::string joined;
    for (const std::string& a : arguments) joined += "[" + a + "]";
    EXPECT_THROW(ParseCommandLine(arguments), UsageError) << joined;
  }
}

}  // namespace
}  // namespace velmora::cli
