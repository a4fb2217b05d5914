// Parsing velmora-cli's command line: rows, options, and what is a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace velmora::cli {
namespace {

using Arguments = std::vector<std::string>;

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

  const CommandLine dashed = ParseCommandLine({"--output", "r.bmp", "--", "1", "-s.bmp"});
  EXPECT_EQ(dashed.pairs, (Arguments{"1", "-s.bmp"}));
  EXPECT_FALSE(dashed.stretch);
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, Action::kHelp);
  EXPECT_EQ(ParseCommandLine({"1", "--version", "--bogus"}).action, Action::kVersion);
}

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
  };
  for (const Arguments& arguments : cases) {
    std::string joined;
    for (const std::string& a : arguments) joined += "[" + a + "]";
    EXPECT_THROW(ParseCommandLine(arguments), UsageError) << joined;
  }
}

}  // namespace
}  // namespace velmora::cli
