// velmora-cli as a user runs it: the built executable (under Wine for the
// Windows build) on BMP files written by the test, its exit status, what it
// prints, the result file it writes, and the files it leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/ChildProcess.h"
#include "tests/combine/BmpFixtures.h"

namespace velmora::fixtures {
namespace {

using Arguments = std::vector<std::string>;

class ToolTest : public ::testing::Test {
 protected:
  ChildResult Run(const Arguments& arguments) {
    return RunChild(VELMORA_CLI_EXECUTABLE, arguments, Utf8(scratch_.Path()));
  }
  std::vector<int> ResultGreys(const std::string& file, int expectedBits = 24) {
    const BmpFile result = DecodeResultBmp(ReadBytes(PathOf(file)));
    EXPECT_EQ(result.BitCount, expectedBits);
    std::vector<int> greys;
    for (const std::uint32_t pixel : result.Pixels) {
      EXPECT_EQ(pixel, (pixel & 0xFF) * 0x010101u) << "no grey";
      greys.push_back(static_cast<int>(pixel & 0xFF));
    }
    return greys;
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;   // inputs and outputs
  TempFolder scratch_;  // the child's captured output
};

GreyImage Ramp() {
  return GreyImage::Drawn(5, 2, [](int x, int y) { return 40 * x + y; });
}

TEST_F(ToolTest, VersionAndHelp) {
  const ChildResult version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "velmora-cli 1.11\n");
  const ChildResult help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.Out.starts_with("usage: velmora-cli [options] COEF FILE [COEF FILE ...]\n"));
  EXPECT_EQ(help.Err, "");
}

TEST_F(ToolTest, UsageErrorsExitTwoWithTheUsageAndWriteNothing) {
  const std::string input = folder_.Bmp("a.bmp", Ramp());
  const std::string output = folder_.Name("r.bmp");
  const Arguments cases[] = {
      {},
      {"-o", output},
      {"-o", output, "1"},
      {"1", input},
      {"-o", output, "--frobnicate", "1", input},
      {"-o", output, "", input},
      {"-o", output, "1", ""},
  };
  for (const Arguments& arguments : cases) {
    const ChildResult result = Run(arguments);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find("usage: velmora-cli"), std::string::npos) << result.Err;
    EXPECT_FALSE(std::filesystem::exists(PathOf(output)));
  }
}

TEST_F(ToolTest, CombinesPairsWithConstantAndStretch) {
  const std::string a = folder_.Bmp("a.bmp", Ramp());
  const std::string b = folder_.Bmp("b.bmp", GreyImage::Uniform(5, 2, 30));
  const std::string clamped = folder_.Name("clamped.bmp");
  // 1 x ramp - 1 x 30 (-7679 units each) + 10 levels, clamped.
  ChildResult result = Run({"-o", clamped, "1", a, "-1", b, "-c", "10"});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "") << "no progress when stderr is no terminal";
  EXPECT_EQ(ResultGreys(clamped), (std::vector<int>{0, 20, 60, 100, 140, 0, 21, 61, 101, 141}));

  const std::string stretched = folder_.Name("stretched.png");  // a BMP all the same
  result = Run(
      {"--stretch", "--output", stretched, "--constant=99", "0,5", a, "--decimal-separator", ","});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  // Sums of 128 (40x + y) units, stretched: floor(255 (40x + y) / 161).
  EXPECT_EQ(ResultGreys(stretched), (std::vector<int>{0, 63, 126, 190, 253, 1, 64, 128, 191, 255}));
}

TEST_F(ToolTest, TableFileRowsAreRelativeToTheTableAndTrimmed) {
  std::filesystem::create_directory(folder_.Path() / "in");
  folder_.Bmp("in/a.bmp", Ramp());
  folder_.Bmp("in/b.bmp", GreyImage::Uniform(5, 2, 100));
  const std::string table = folder_.Write(
      "in/rows.tsv", {'0', '.',  '5', '\t', 'a', '.', 'b', 'm',  'p', '\r', '\n',
                      '1', '\t', 'b', '.',  'b', 'm', 'p', '\n', '3', '\n',  // trimmed: no file
                      '\n'});
  const std::string output = folder_.Name("r.bmp");
  const ChildResult result = Run({"--table", table, "-o", output});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  // 0.5 x ramp (half units floor after the sum) + 100.
  EXPECT_EQ(ResultGreys(output),
            (std::vector<int>{100, 120, 140, 160, 180, 100, 120, 140, 160, 180}));
}

TEST_F(ToolTest, ThirtyTwoBitRowOneGivesAThirtyTwoBitResult) {
  const std::string a = folder_.Bmp("a.bmp", Ramp(), BmpLayout::k32);
  const std::string b = folder_.Bmp("b.bmp", Ramp(), BmpLayout::k8Palette);
  const std::string output = folder_.Name("r.bmp");
  const ChildResult result = Run({"-o", output, "-q", "-p", Utf8(folder_.Path()), "1", a, "-1", b});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(ResultGreys(output, 32), std::vector<int>(10, 0));
}

TEST_F(ToolTest, NamesOutsideAsciiReachTheFiles) {
  const std::string input = folder_.Bmp("画像.bmp", Ramp());
  const std::string output = folder_.Name("結果.bmp");
  const ChildResult result = Run({"-o", output, "1", input});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(ResultGreys(output), (std::vector<int>{0, 40, 80, 120, 160, 1, 41, 81, 121, 161}));
}

TEST_F(ToolTest, SuccessReplacesAnExistingOutput) {
  const std::string input = folder_.Bmp("a.bmp", GreyImage::Uniform(3, 1, 77));
  const std::string output = folder_.Write("r.bmp", {'o', 'l', 'd'});
  ASSERT_EQ(Run({"-o", output, "1", input}).ExitCode, 0);
  EXPECT_EQ(ResultGreys(output), (std::vector<int>{77, 77, 77}));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.bmp", "r.bmp"}));
}

struct FailureCase {
  const char* why;
  Arguments rows;       // after -o OUTPUT; "@name" stands for the folder's file
  std::string message;  // "@name" likewise
};

TEST_F(ToolTest, FailuresExitOneWithTheMessageAndLeaveTheOutputAlone) {
  folder_.Bmp("a.bmp", Ramp());
  folder_.Bmp("flat.bmp", GreyImage::Uniform(2, 2, 5));
  std::vector<std::uint8_t> truncated = EncodeBmp(Ramp(), BmpLayout::k24);
  truncated.resize(70);
  folder_.Write("bad.bmp", truncated);
  const FailureCase cases[] = {
      {"missing file", {"1", "@a.bmp", "1", "@missing.bmp"}, "ファイル @missing.bmp は開けません."},
      {"unknown kind", {"1", "@a.bmp", "1", "@a.tga"}, "拡張子 .tga の画像形式は処理できません."},
      {"no number", {"1", "@a.bmp", "1/2", "@a.bmp"}, "'1/2' は浮動小数点数ではありません."},
      {"constant", {"1", "@a.bmp", "-c", "x"}, "'x' は浮動小数点数ではありません."},
      {"empty middle row",
       {"1", "@a.bmp", "", "", "1", "@a.bmp"},
       "拡張子 . の画像形式は処理できません."},
      {"stretch of equal sums", {"-s", "1", "@flat.bmp"}, "ゼロによる除算."},
      {"hostile bitmap", {"1", "@a.bmp", "1", "@bad.bmp"}, ""},
      {"table that cannot be opened", {"--table", "@none.tsv"}, "ファイル @none.tsv は開けません."},
  };
  const auto expand = [this](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
      const std::size_t end = text.find_first_of(" \t", at);
      const std::string name = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
      text.replace(at, name.size() + 1, folder_.Name(name));
    }
    return text;
  };
  const std::vector<std::uint8_t> sentinel = {'k', 'e', 'e', 'p'};
  const std::string output = folder_.Write("r.bmp", sentinel);
  const std::vector<std::string> entries = FolderEntries();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.why);
    Arguments arguments = {"-o", output};
    for (const std::string& row : c.rows) arguments.push_back(expand(row));
    const ChildResult result = Run(arguments);
    EXPECT_EQ(result.ExitCode, 1);
    if (c.message.empty()) {
      EXPECT_GT(result.Err.size(), 2u);
    } else {
      EXPECT_EQ(result.Err, expand(c.message) + "\n");
    }
    EXPECT_EQ(ReadBytes(PathOf(output)), sentinel);
    EXPECT_EQ(FolderEntries(), entries) << "no file left behind";
  }
}

TEST_F(ToolTest, AnOutputThatCannotBeCreatedIsNamedInTheMessage) {
  const std::string input = folder_.Bmp("a.bmp", Ramp());
  const std::string output = folder_.Name("no-such-folder/r.bmp");
  const ChildResult result = Run({"-o", output, "1", input});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "ファイル " + output + " を作成できません.\n");
}

}  // namespace
}  // namespace velmora::fixtures
