// The combination engine end to end, on BMP files written by the tests: the
// closed forms of the fixed-point sum, clamping and stretching, the order of
// steps (trimming, the constant first, each coefficient after its file), the
// failure messages, the pixel layouts the engine reads, sums beyond the
// 24-bit store, and extended precision whatever the control word at entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combine/ExtendedPrecision.h"
#include "tests/support/EngineRun.h"
#include "tests/support/ExactDecimal.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using test_support::EngineRun;
using test_support::ExactDecimal;
using test_support::GreyImage;
using test_support::GreyLayout;
using test_support::ProgressReport;
using test_support::TempFolder;

// 255 units of constant: a sum of S units then shows as grey (S + 255) / 256,
// so a single unit above 0 becomes visible.
const std::string kUnitsVisible = "0.99609375";

// The width is read before the vector is moved into the image, since a moved-from vector no longer
// has to hold its greys.
GreyImage Line(std::vector<std::uint8_t> greys) {
  const int width = static_cast<int>(greys.size());
  return GreyImage{width, 1, std::move(greys)};
}

struct SumRow {
  // Kept as text because the engine parses it itself, so a case can also carry values such as 1e30
  // that saturate.
  std::string coefficient;
  GreyImage image;
};

struct SumCase {
  const char* why;
  std::vector<SumRow> rows;
  // Grey levels as text. Empty counts as 0, and one level is 256 units, so "10" adds 2560.
  std::string constant;
  bool stretch;
  // Expected grey of each pixel from left to right: the unit sum divided by 256, rounded down and
  // held to 0..255, unless the case stretches.
  std::vector<int> greys;
};

// Shared by the tests of both engines, so a changed case changes what both must give. The rounding
// cases trace as follows: -1 on grey 30 is -7680 units, and adding 0.5 and truncating gives -7679
// on a later row. With 100 * 256 and the 255 units of constant that is 18176 = 71 * 256, so grey
// 71. On row 1 the offset keeps the value at -7680, the sum is 18175 and the grey is 70.
const std::vector<SumCase>& SumCases() {
  static const std::vector<SumCase> cases = {
      {"coefficient 1 keeps the grey", {{"1", Line({200, 0, 255})}}, "", false, {200, 0, 255}},
      {"0.5 on 101 is 12928 units, floored to 50", {{"0.5", Line({101})}}, "", false, {50}},
      {"1 and -1 on one image give 0", {{"1", Line({100})}, {"-1", Line({100})}}, "", false, {0}},
      {"... one unit above zero",
       {{"1", Line({100})}, {"-1", Line({100})}},
       kUnitsVisible,
       false,
       {1}},
      {"row 2's -1 on 30 gives -7679", {{"1", Line({100})}, {"-1", Line({30})}}, "", false, {70}},
      {"... which 255 units make 71",
       {{"1", Line({100})}, {"-1", Line({30})}},
       kUnitsVisible,
       false,
       {71}},
      {"row 1's -1 on 30 gives -7680 (rounded with the offset)",
       {{"-1", Line({30})}, {"1", Line({100})}},
       kUnitsVisible,
       false,
       {70}},
      {"constant 10 adds 10 levels up to 255", {{"1", Line({100, 250})}}, "10", false, {110, 255}},
      {"constant -300 gives 0", {{"1", Line({100, 255})}}, "-300", false, {0, 0}},
      {"256 levels or more clamp to 255", {{"2", Line({128, 127})}}, "", false, {255, 254}},
      {"a sum below 0 clamps to 0", {{"1", Line({5})}, {"-1", Line({6})}}, "", false, {0}},
      {"stretch: 0, 50, 100 levels give 0, 127, 255",
       {{"1", Line({0, 50, 100})}},
       "",
       true,
       {0, 127, 255}},
      {"stretch ignores the constant", {{"1", Line({0, 50, 100})}}, "37", true, {0, 127, 255}},
      {"stretch of negative sums", {{"-1", Line({0, 50, 100})}}, "", true, {255, 127, 0}},
      // Beyond the 24-bit store (-983040..15794175 units) nothing wraps.
      {"sums far above the store: 2 x 1958400000 - 2 x 1958399999 = 2 units",
       {{"30000", Line({255})},
        {"30000", Line({255})},
        {"-30000", Line({255})},
        {"-30000", Line({255})}},
       kUnitsVisible,
       false,
       {1}},
      {"sums far below the store clamp to 0", {{"-1000", Line({255, 0})}}, "", false, {0, 0}},
      {"... and stretch over the true extremes", {{"-1000", Line({255, 0})}}, "", true, {0, 255}},
      {"stretch above the store", {{"1000", Line({0, 100, 255})}}, "", true, {0, 100, 255}},
      {"saturated contributions cancel",
       {{"1e30", Line({1, 0})}, {"-1e30", Line({1, 0})}},
       kUnitsVisible,
       false,
       {0, 0}},
      {"a saturated contribution clamps to 255", {{"1e30", Line({1, 0})}}, "", false, {255, 0}},
  };
  return cases;
}

// A fresh folder and a fresh run per case keep pictures, trimmed rows and reports of one case out
// of the next.
TEST(CombineRowsTest, SumsFollowTheClosedForms) {
  for (const SumCase& c : SumCases()) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    EngineRun run;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // Engine rows count from 1, the vector from 0. The row number in the name stops a later row
      // from overwriting the file of an earlier one.
      const std::string name = "row" + std::to_string(i + 1) + ".bmp";
      run.Row(static_cast<int>(i + 1), c.rows[i].coefficient, folder.Bmp(name, c.rows[i].image));
    }
    run.Constant(c.constant);
    if (c.stretch) run.Stretch();
    ASSERT_NO_THROW(run.Run());
    EXPECT_EQ(run.Greys(), c.greys);
  }
}

// Greys that every layout can hold: 16 levels exact in 5 bits.
GreyImage SixteenLevels() {
  // Each level is a 5-bit value with its top three bits repeated below it: 5 gives 5 * 8 + 1 = 41,
  // and 16 gives 16 * 8 + 4 = 132. A level outside this pattern would come back changed from the
  // 16-bit layout. Sixteen is also the most a 4-bit palette can hold.
  static const std::uint8_t levels[] = {0,   16,  41,  57,  74,  99,  115, 132,
                                        148, 173, 189, 206, 222, 239, 247, 255};
  // The odd width matters: a 24-bit row has 21 bytes and 3 of padding, and 4-bit and 1-bit rows
  // end inside a byte. Shifting by 3 per row makes neighbouring rows differ, so a picture read
  // upside down is noticed.
  return GreyImage::Drawn(7, 3, [](int x, int y) { return levels[(x + 3 * y) % 16]; });
}

// Neither level is black or white, so a reader that took the bits as 0 and 255 without looking in
// the palette would fail.
GreyImage TwoLevels() {
  return GreyImage::Drawn(7, 3, [](int x, int y) { return (x + y) % 2 ? 200 : 33; });
}

struct LayoutCase {
  GreyLayout layout;
  // Bits per pixel of the result when this layout is row 1: 32-bit stays as it is, the others end
  // up as 24-bit.
  int resultBits;  // as row 1
};

const LayoutCase kLayouts[] = {
    {GreyLayout::k24, 24},        {GreyLayout::k32, 32},       {GreyLayout::k8Palette, 24},
    {GreyLayout::k4Palette, 24},  {GreyLayout::k1Palette, 24}, {GreyLayout::k16Rgb555, 24},
    {GreyLayout::k24TopDown, 24},
};

TEST(CombineRowsTest, EveryLayoutGivesItsRedChannelAsRowOneAndAsALaterRow) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    // One bit per pixel can tell two greys apart, so that layout gets its own picture.
    const GreyImage image = c.layout == GreyLayout::k1Palette ? TwoLevels() : SixteenLevels();
    TempFolder folder;
    const std::string file = folder.Bmp("image.bmp", image, c.layout);

    EngineRun first;
    // Coefficient 1 turns grey g into g * 256 units, which divide back to exactly g. A difference
    // in the result therefore comes from reading the layout, not from the sum.
    first.Row(1, "1", file);
    ASSERT_NO_THROW(first.Run());
    EXPECT_EQ(first.Result().Bitmap()->BitCount(), c.resultBits);
    EXPECT_EQ(first.Result().Width(), image.Width);
    EXPECT_EQ(first.Result().Height(), image.Height);
    EXPECT_EQ(first.Greys(), std::vector<int>(image.Grey.begin(), image.Grey.end()));

    EngineRun later;
    // Black contributes 0 units, so the result shows what the later row alone was read as. Row 1
    // is loaded as the result picture and later rows go through the load buffer, so both ways need
    // a test.
    later.Row(1, "1", folder.Bmp("black.bmp", GreyImage::Uniform(7, 3, 0)));
    later.Row(2, "1", file);
    ASSERT_NO_THROW(later.Run());
    EXPECT_EQ(later.Greys(), std::vector<int>(image.Grey.begin(), image.Grey.end()));
  }
}

TEST(CombineRowsTest, LaterRowsCountOnlyWhereTheyOverlapRowOneAtTheTopLeft) {
  TempFolder folder;
  EngineRun smaller;
  // Row 1 sets the size of the result. The 2 x 2 image covers columns 0 and 1 of the top two
  // lines, giving 10 + 50 = 60 there, and the other pixels keep 10.
  smaller.Row(1, "1", folder.Bmp("a.bmp", GreyImage::Uniform(4, 3, 10)));
  smaller.Row(2, "1", folder.Bmp("b.bmp", GreyImage::Uniform(2, 2, 50)));
  ASSERT_NO_THROW(smaller.Run());
  EXPECT_EQ(smaller.Greys(), (std::vector<int>{60, 60, 10, 10, 60, 60, 10, 10, 10, 10, 10, 10}));

  EngineRun larger;
  larger.Row(1, "1", folder.Bmp("c.bmp", GreyImage::Uniform(2, 2, 10)));
  // The drawn greys start with 1, 2 in the top line and 11, 12 in the next, so adding 10 gives 11,
  // 12, 21, 22. Lining the images up at the bottom instead, as the bottom-up storage of BMP rows
  // might suggest, would give 21, 22, 31, 32.
  larger.Row(
      2, "1",
      folder.Bmp("d.bmp", GreyImage::Drawn(4, 3, [](int x, int y) { return 1 + x + 10 * y; })));
  ASSERT_NO_THROW(larger.Run());
  EXPECT_EQ(larger.Result().Width(), 2);
  EXPECT_EQ(larger.Result().Height(), 2);
  EXPECT_EQ(larger.Greys(), (std::vector<int>{11, 12, 21, 22}));
}

// Both engines return the trimmed last row, also the row-by-row one when the
// streaming one declines a row of another kind.
TEST(CombineRowsTest, TrimmingLowersLastRowToTheLastCompleteRowAndKeepsIt) {
  struct TrimCase {
    const char* why;
    int threads;  // 0: row by row
    bool iconAsRowThree;
    // Whether the streaming engine is expected to have made the result, as opposed to handing the
    // rows over.
    bool streamed;
    int grey;  // 7 for each bitmap row up to row 3
  };
  const TrimCase cases[] = {
      {"row by row", 0, false, false, 21},
      {"streaming", 2, false, true, 21},
      {"streaming declines the icon", 2, true, false, 14},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    const std::string file = folder.Bmp("a.bmp", GreyImage::Uniform(1, 1, 7));
    const std::string third =
        c.iconAsRowThree ? folder.Write("i.ico", test_support::EncodeIcon()) : file;
    EngineRun run;
    // Rows 1 to 3 have both a coefficient and a file. The icon in row 3 is complete too, so it
    // survives trimming and counts as a row although it adds nothing: 7 + 7 = 14 instead of 21.
    run.Streaming(c.threads).Row(1, "1", file).Row(2, "1", file).Row(3, "1", third);
    // Row 4 lacks its file and row 5 its coefficient. Either gap makes a row incomplete at the
    // end, so the last row drops from 5 to 3.
    run.Row(4, "1", "").Row(5, "", file).LastRow(5);
    ASSERT_NO_THROW(run.Run());
    EXPECT_EQ(run.Streamed(), c.streamed);
    EXPECT_EQ(run.LastRowAfter(), 3);
    EXPECT_EQ(run.Grey(0, 0), c.grey);
    // The second run starts from the trimmed last row and must leave it at 3. The three reports
    // checked below belong to this run alone; reports kept from the first would make six.
    ASSERT_NO_THROW(run.Run());
    EXPECT_EQ(run.LastRowAfter(), 3);
    ASSERT_EQ(run.Progress().size(), 3u);
    // The count reported is the one after trimming, not the 5 that was set.
    EXPECT_EQ(run.Progress().back().RowCount, 3);
  }
}

// Row 1 goes into the result picture, and later rows take turns in one load buffer. That is why
// the third report still sees 3 for the result but 5, the width of row 2, for the buffer.
TEST(CombineRowsTest, ProgressComesBeforeEachRowIsLoaded) {
  TempFolder folder;
  EngineRun run;
  // Three different widths let each report tell which image was loaded at that moment.
  run.Row(1, "1", folder.Bmp("a.bmp", GreyImage::Uniform(3, 1, 1)));
  run.Row(2, "1", folder.Bmp("b.bmp", GreyImage::Uniform(5, 1, 1)));
  run.Row(3, "1", folder.Bmp("c.bmp", GreyImage::Uniform(7, 1, 1)));
  ASSERT_NO_THROW(run.Run());
  // Widths seen at each report: nothing yet; row 1 loaded; row 2 loaded.
  EXPECT_EQ(run.Progress(),
            (std::vector<ProgressReport>{{1, 3, 0, 0}, {2, 3, 3, 0}, {3, 3, 3, 5}}));
  EXPECT_EQ(run.LoadBuffer().Width(), 7) << "the load buffer keeps the last row";
}

// Each failure of the engine's table: its message, how far the run got.
struct FailureCase {
  const char* why;
  // Sets up the run in the folder; returns the expected message.
  std::function<std::string(EngineRun&, const TempFolder&)> setUp;
  // Rows reported before the run stopped. A report precedes the load, so the failing row is the
  // last one listed, and an empty list means that the run did not get as far as row 1.
  std::vector<int> progressRows;
};

// All pixels are equal on purpose: the case of stretching equal sums depends on it.
std::string Bmp(const TempFolder& folder, const std::string& name) {
  return folder.Bmp(name, GreyImage::Uniform(2, 2, 100));
}

const std::vector<FailureCase>& FailureCases() {
  static const std::vector<FailureCase> cases = {
      {"a constant that is no number stops before any load or report",
       [](EngineRun& run, const TempFolder&) {
         // The file does not exist either. Loading before reading the constant would give the
         // message about the file instead.
         run.Row(1, "1", "missing.bmp").Constant("abc");
         return std::string("'abc' は浮動小数点数ではありません");
       },
       {}},
      {"a coefficient that is no number, after its file loaded",
       [](EngineRun& run, const TempFolder& f) {
         // The decimal separator is a point, so the comma makes the text invalid. Row 3 names a
         // file that does not exist, which goes unnoticed because row 2 ends the run first.
         run.Row(1, "1", Bmp(f, "a.bmp")).Row(2, "2,5", Bmp(f, "b.bmp")).Row(3, "1", "x.bmp");
         return std::string("'2,5' は浮動小数点数ではありません");
       },
       {1, 2}},
      {"row 1's coefficient too, after its file loaded",
       [](EngineRun& run, const TempFolder& f) {
         run.Row(1, "one", Bmp(f, "a.bmp"));
         return std::string("'one' は浮動小数点数ではありません");
       },
       {1}},
      {"an empty coefficient beside a file",
       [](EngineRun& run, const TempFolder& f) {
         // Row 3 has to be complete here. Without it the incomplete row 2 would be trimmed away
         // and the run would succeed.
         run.Row(1, "1", Bmp(f, "a.bmp")).Row(2, "", Bmp(f, "b.bmp")).Row(3, "1", Bmp(f, "c.bmp"));
         return std::string("'' は浮動小数点数ではありません");
       },
       {1, 2}},
      {"an empty middle row fails on its file, after row 1 was summed",
       [](EngineRun& run, const TempFolder& f) {
         // Trimming works from the end and stops at row 3, so the blank row 2 stays. Its file is
         // tried before its coefficient, hence the message about an extension, which is empty, and
         // not one about the text ''.
         run.Row(1, "1", Bmp(f, "a.bmp")).Row(2, "", "").Row(3, "1", Bmp(f, "c.bmp"));
         return std::string("拡張子 . の画像形式は処理できません");
       },
       {1, 2}},
      {"a file name without extension",
       [](EngineRun& run, const TempFolder& f) {
         run.Row(1, "1", Bmp(f, "a.bmp")).Row(2, "1", f.File("noextension"));
         return std::string("拡張子 . の画像形式は処理できません");
       },
       {1, 2}},
      {"an unregistered extension, named without its dot (the coefficient is not read)",
       [](EngineRun& run, const TempFolder& f) {
         // The coefficient is invalid as well, so the expected message shows that the file is
         // dealt with first.
         run.Row(1, "1", Bmp(f, "a.bmp")).Row(2, "x", f.File("b.png"));
         return std::string("拡張子 .png の画像形式は処理できません");
       },
       {1, 2}},
      {"a bitmap file that cannot be opened (its coefficient is not read)",
       [](EngineRun& run, const TempFolder& f) {
         // The message contains the path inside the temporary folder, which is known only once the
         // test runs. This is why the set-up function returns the expected text instead of the
         // table storing it.
         const std::string missing = f.File("missing.bmp");
         run.Row(1, "x", missing);
         return "ファイル " + missing + " は開けません";
       },
       {1}},
      {"stretching equal sums",
       [](EngineRun& run, const TempFolder& f) {
         // Stretching divides by the difference between the largest and smallest sum. Four pixels
         // of grey 100 are all 25600 units, so the divisor is 0.
         run.Row(1, "1", Bmp(f, "a.bmp")).Stretch();
         return std::string("ゼロによる除算");
       },
       {1}},
      {"stretching a single pixel",
       [](EngineRun& run, const TempFolder& f) {
         // One pixel is both the smallest and the largest sum, whatever its coefficient makes of
         // it.
         run.Row(1, "3", f.Bmp("one.bmp", GreyImage::Uniform(1, 1, 9))).Stretch();
         return std::string("ゼロによる除算");
       },
       {1}},
  };
  return cases;
}

TEST(CombineRowsTest, FailuresStopTheRunWithTheirMessage) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    EngineRun run;
    // The set-up must come before the run, as it writes the files and fills the rows as well as
    // giving the text to expect.
    const std::string expected = c.setUp(run, folder);
    // The returned text is empty when a run succeeds, so a missing failure shows up as a mismatch
    // here.
    EXPECT_EQ(run.RunExpectingError(), expected);
    std::vector<int> rows;
    for (const ProgressReport& report : run.Progress()) rows.push_back(report.Row);
    EXPECT_EQ(rows, c.progressRows);
  }
}

TEST(CombineRowsTest, AnInvalidConstantLeavesThePicturesUntouched) {
  TempFolder folder;
  EngineRun run;
  // The file is valid and loadable, so the null graphics below can only come from the constant
  // being read before any picture is touched.
  run.Row(1, "1", Bmp(folder, "a.bmp")).Constant("1..5");
  EXPECT_EQ(run.RunExpectingError(), "'1..5' は浮動小数点数ではありません");
  EXPECT_EQ(run.Result().Graphic(), nullptr);
  EXPECT_EQ(run.LoadBuffer().Graphic(), nullptr);
}

TEST(CombineRowsTest, HostileBitmapsStopTheRunWithAnError) {
  // 4 x 4 pixels at 24 bits: 54 bytes of headers and 4 rows of 12 bytes, 102 bytes in all.
  const std::vector<std::uint8_t> good =
      test_support::EncodeBmp(GreyImage::Uniform(4, 4, 9), GreyLayout::k24);
  // Keeps the headers whole and 6 of the 48 pixel bytes, so the header is readable and the pixel
  // data runs out.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 60);
  std::vector<std::uint8_t> huge = good;
  // Bytes 18 to 21 hold the width with the low byte first. FF 00 00 7F is 0x7F0000FF, over two
  // thousand million pixels a row, while the file has data for four.
  huge[18] = 0xFF;  // width 0x7FFF00FF..., height kept: far more pixels than bytes
  huge[21] = 0x7F;
  std::vector<std::uint8_t> noMagic = good;
  // A BMP file starts with the letters BM.
  noMagic[0] = 'X';
  std::vector<std::uint8_t> badDepth = good;
  // Byte 28 is the low byte of the bits per pixel, for which 7 is no BMP depth.
  badDepth[28] = 7;
  for (const auto& bytes : {truncated, huge, noMagic, badDepth}) {
    TempFolder folder;
    EngineRun run;
    run.Row(1, "1", Bmp(folder, "a.bmp")).Row(2, "1", folder.Write("bad.bmp", bytes));
    // Any message will do, since the four files fail for different reasons. The count below shows
    // that row 1 was finished and the run ended on the bad file.
    EXPECT_NE(run.RunExpectingError(), "");
    EXPECT_EQ(run.Progress().size(), 2u);
  }
}

TEST(CombineRowsTest, IconsMetafilesAndEmptyBitmapsCountAsEmptyImages) {
  TempFolder folder;
  const std::string icon = folder.Write("i.ico", test_support::EncodeIcon());
  const std::string metafile = folder.Write("m.wmf", test_support::EncodePlaceableMetafile());
  const std::string empty = folder.Bmp("e.bmp", GreyImage{0, 0, {}});
  const std::string grey = folder.Bmp("g.bmp", GreyImage::Uniform(2, 1, 40));

  for (const std::string& nothing : {icon, metafile, empty}) {
    SCOPED_TRACE(nothing);
    // A coefficient is parsed only when there are pixels to multiply. The invalid text would
    // otherwise stop the run.
    EngineRun later;  // adds nothing, and its coefficient is never read
    later.Row(1, "1", grey).Row(2, "not a number", nothing);
    ASSERT_NO_THROW(later.Run());
    EXPECT_EQ(later.Greys(), (std::vector<int>{40, 40}));

    EngineRun first;  // an empty result, which no later row can overlap
    // With row 1 empty there are no sums at all, so the stretch must not fail on a zero difference
    // as it does for equal sums. The grey file in row 2 is still loaded and reported.
    first.Row(1, "not a number", nothing).Row(2, "neither", grey).Stretch();
    ASSERT_NO_THROW(first.Run());
    EXPECT_EQ(first.Result().Width(), 0);
    EXPECT_EQ(first.Result().Height(), 0);
    EXPECT_EQ(first.Progress().size(), 2u);
  }
}

// Products within 2^-64 of a .5 boundary, where a double evaluation gives
// the other grey level; the engine is entered with each control word.
struct BoundaryCase {
  const char* why;
  std::string row1Coefficient;
  std::string row2Coefficient;
  // Grey of the single pixel that both rows read; a coefficient of 0 switches one of the rows off.
  std::uint8_t grey;
  // Puts the boundary between two greys exactly where the two evaluations differ. In the second
  // case 0.9921875 is 254 units: 1 unit more gives 255 and grey 0, 2 units more give 256 and grey
  // 1.
  std::string constant;
  int expected;
};

const std::vector<BoundaryCase>& BoundaryCases() {
  static const std::vector<BoundaryCase> cases = {
      {"row 2: c*256 = 0.5 - 2^-64 on grey 1 is 0 units (double: 1)", "0",
       ExactDecimal({{1, -9}, {-1, -72}}), 1, kUnitsVisible, 0},
      {"row 2: the same c on grey 3 is 1 unit (double: 2)", "0", ExactDecimal({{1, -9}, {-1, -72}}),
       3, "0.9921875", 0},
      {"row 1: c*256 = 0.5 - 2^-44 with the offset is 0 units (double: 1)",
       ExactDecimal({{1, -9}, {-1, -52}}), "0", 1, kUnitsVisible, 0},
      {"constant 511/512 - 2^-60 is held as a double: 256 units (extended: 255)", "0", "0", 1,
       ExactDecimal({{1, 0}, {-1, -9}, {-1, -60}}), 1},
  };
  return cases;
}

// Each boundary case under each x87 control word at entry: the exact grey, and the caller's
// control word back. threads 0: the row-by-row engine; otherwise streamed on that many.
void ExpectBoundaryGreysWhateverTheControlWord(int threads) {
  // In order: extended precision rounding to nearest, double, single, then extended precision with
  // truncation and with rounding down. The last two show that the rounding mode has to be set as
  // well as the precision.
  for (const std::uint16_t word : {0x037F, 0x027F, 0x007F, 0x0F7F, 0x077F}) {
    for (const BoundaryCase& c : BoundaryCases()) {
      SCOPED_TRACE(::testing::Message() << c.why << ", control word 0x" << std::hex << word);
      TempFolder folder;
      const std::string file = folder.Bmp("g.bmp", GreyImage::Uniform(1, 1, c.grey));
      EngineRun run;
      run.Streaming(threads).Row(1, c.row1Coefficient, file).Row(2, c.row2Coefficient, file);
      run.Constant(c.constant);
      // The test's own word is put back before any assertion, so a failing check cannot leave a
      // changed word behind for later tests. The run reports errors as text and does not throw,
      // which keeps the restoring line reachable.
      const std::uint16_t saved = ReadFpuControlWord();
      WriteFpuControlWord(static_cast<std::uint16_t>(word));
      const std::string error = run.RunExpectingError();
      // Has to be read before the next line overwrites it, or the check would see the test's own
      // word.
      const std::uint16_t after = ReadFpuControlWord();
      WriteFpuControlWord(saved);
      ASSERT_EQ(error, "");
      EXPECT_EQ(run.Streamed(), threads > 0);
      EXPECT_EQ(after, word) << "the caller's control word is restored";
      EXPECT_EQ(run.Grey(0, 0), c.expected);
    }
  }
}

TEST(CombineRowsTest, ExtendedPrecisionWhateverTheControlWordAtEntry) {
  ExpectBoundaryGreysWhateverTheControlWord(0);
}

// The streaming engine, as velmora-cli runs it, against the same tables and
// against the row-by-row engine's bytes.
std::vector<std::uint8_t> SavedBytes(vcl::TPicture& picture) {
  vcl::TMemoryStream stream;
  picture.Bitmap()->SaveToStream(stream);
  // The memory belongs to the stream. The returned vector copies the bytes before the stream is
  // destroyed on leaving the function.
  const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
  return {bytes, bytes + stream.Size()};
}

TEST(StreamRowsTest, SumsFollowTheClosedFormsOnOneAndSeveralThreads) {
  // The images of these cases are one pixel high, so three threads are more than there are image
  // rows to share out.
  for (const int threads : {1, 3}) {
    for (const SumCase& c : SumCases()) {
      SCOPED_TRACE(::testing::Message() << c.why << ", " << threads << " threads");
      TempFolder folder;
      EngineRun run;
      // Here the constant is set before the rows, in the row-by-row test after them; the result
      // does not depend on it.
      run.Streaming(threads).Constant(c.constant);
      int row = 0;
      for (const SumRow& r : c.rows) {
        ++row;
        run.Row(row, r.coefficient, folder.Bmp("r" + std::to_string(row) + ".bmp", r.image));
      }
      if (c.stretch) run.Stretch();
      ASSERT_NO_THROW(run.Run());
      // Without this check a run that fell back to the row-by-row engine would pass unnoticed.
      EXPECT_TRUE(run.Streamed());
      EXPECT_EQ(run.Greys(), c.greys);
    }
  }
}

// The final pass takes sixteen columns at a time where it can: every sum case
// again across 37 columns (two blocks of sixteen and a tail), on both engines.
TEST(StreamRowsTest, WideRowsFollowTheClosedFormsOnBothEngines) {
  // The cases are 1 to 3 pixels wide, so the widths become 37, 74 and 111. Past the blocks of
  // sixteen they leave tails of 5, 10 and 15 columns.
  constexpr int kRepeats = 37;
  const auto widened = [](const GreyImage& line) {
    // Repeating the line side by side leaves its smallest and largest sums as they were, so the
    // stretched greys of the table still hold.
    return GreyImage::Drawn(line.Width * kRepeats, line.Height,
                            [&line](int x, int y) { return line.At(x % line.Width, y); });
  };
  for (const int threads : {0, 1, 3}) {  // 0: row by row
    for (const SumCase& c : SumCases()) {
      SCOPED_TRACE(::testing::Message() << c.why << ", " << threads << " threads");
      TempFolder folder;
      EngineRun run;
      if (threads > 0) run.Streaming(threads);
      run.Constant(c.constant);
      int row = 0;
      for (const SumRow& r : c.rows) {
        ++row;
        run.Row(row, r.coefficient,
                folder.Bmp("r" + std::to_string(row) + ".bmp", widened(r.image)));
      }
      if (c.stretch) run.Stretch();
      ASSERT_NO_THROW(run.Run());
      EXPECT_EQ(run.Streamed(), threads > 0);
      std::vector<int> greys;
      for (int k = 0; k < kRepeats; ++k) greys.insert(greys.end(), c.greys.begin(), c.greys.end());
      EXPECT_EQ(run.Greys(), greys);
    }
  }
}

TEST(StreamRowsTest, FailuresComeWithTheSameMessageAtTheSameRow) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    EngineRun run;
    // The engine is chosen first and the case then fills in the same run, so the table needs no
    // knowledge of which engine it is used with.
    const std::string expected = c.setUp(run.Streaming(2), folder);
    EXPECT_EQ(run.RunExpectingError(), expected);
    std::vector<int> rows;
    for (const ProgressReport& report : run.Progress()) rows.push_back(report.Row);
    EXPECT_EQ(rows, c.progressRows);
  }
}

// The picture with greys that the layout keeps as they are: 1 bit holds two, 4 bits sixteen,
// 555 multiples of 33.
GreyImage KeptBy(GreyLayout layout, GreyImage picture) {
  // Works on the by-value copy, so the caller's picture keeps its greys.
  for (std::uint8_t& grey : picture.Grey) {
    if (layout == GreyLayout::k1Palette) grey = grey < 128 ? 10 : 240;
    // Sixteen steps spread evenly over 0..255: 200 / 16 is 12, and 12 * 17 = 204.
    if (layout == GreyLayout::k4Palette) grey = static_cast<std::uint8_t>(grey / 16 * 17);
    // Grey 33 * k is the 5-bit value 4 * k with its top bits repeated: 4k * 8 + k. So 200 becomes
    // 6 * 33 = 198, and 255 becomes 231.
    if (layout == GreyLayout::k16Rgb555) grey = static_cast<std::uint8_t>(grey / 33 * 33);
  }
  return picture;
}

// Runs the rows row by row, then streamed on each thread count, into the
// result picture and straight into a file: the same result bytes.
void ExpectStreamingGivesTheRowByRowBytes(const std::function<void(EngineRun&)>& setUp,
                                          std::initializer_list<int> threadCounts) {
  EngineRun rowByRow;
  setUp(rowByRow);
  // A fatal assertion leaves just this function. The loops of the calling test go on with their
  // next case.
  ASSERT_NO_THROW(rowByRow.Run());
  // Comparing whole saved files covers headers and row padding too, which a comparison of greys
  // would miss.
  const std::vector<std::uint8_t> expected = SavedBytes(rowByRow.Result());
  TempFolder folder;
  for (const int threads : threadCounts) {
    EngineRun streamed;
    // The set-up runs again for each engine run, so no picture or trimmed row is carried over from
    // an earlier one.
    setUp(streamed.Streaming(threads));
    ASSERT_NO_THROW(streamed.Run());
    EXPECT_TRUE(streamed.Streamed());
    EXPECT_EQ(SavedBytes(streamed.Result()), expected) << threads << " threads";
    // The name is the same for each thread count, so the file is compared before the next round
    // writes it again.
    const std::string output = folder.File("streamed.bmp");
    EngineRun intoFile;
    setUp(intoFile.StreamingInto(threads, output));
    ASSERT_NO_THROW(intoFile.Run());
    EXPECT_TRUE(intoFile.Streamed());
    EXPECT_EQ(test_support::ReadBytes(output), expected) << threads << " threads, into a file";
  }
}

// Images larger than a strip (the sums of 128 KiB hold 46 rows of 700), rows
// larger and smaller than row 1, every layout as row 1 and as a later row.
TEST(StreamRowsTest, ResultBytesAreTheRowByRowEngines) {
  const auto drawn = [](int width, int height, int seed) {
    return GreyImage::Drawn(width, height,
                            [seed](int x, int y) { return (x * 7 + y * 13 + seed * 31) % 256; });
  };
  struct Rows {
    const char* why;
    std::vector<std::string> coefficients;
  };
  // One coefficient per row. In the second set 40000 on grey 255 is 40000 * 256 * 255 = 2611200000
  // units, beyond the 2147483647 of a signed 32-bit integer, and the negative third row brings
  // sums back down.
  const std::vector<Rows> coefficientSets = {
      {"fractions", {"0.5", "-0.25", "0.6", "0.125"}},
      {"sums beyond 32 bits", {"40000", "40000", "-39999.5", "30000"}},
  };
  const std::vector<GreyLayout> layouts = {
      GreyLayout::k24,       GreyLayout::k32,       GreyLayout::k8Palette, GreyLayout::k4Palette,
      GreyLayout::k1Palette, GreyLayout::k16Rgb555, GreyLayout::k24TopDown};
  for (std::size_t first = 0; first < layouts.size(); ++first) {
    for (const Rows& set : coefficientSets) {
      for (const bool stretch : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "row 1 layout " << first << ", " << set.why
                                          << (stretch ? ", stretch" : ""));
        TempFolder folder;
        // Going round the seven layouts gives each one a turn as row 1 and a turn in each later
        // position.
        const auto layoutOf = [&](std::size_t k) { return layouts[(first + k) % layouts.size()]; };
        const auto image = [&](std::size_t k, int width, int height) {
          const GreyLayout layout = layoutOf(k);
          return folder.Bmp("r" + std::to_string(k) + ".bmp",
                            KeptBy(layout, drawn(width, height, static_cast<int>(k))), layout);
        };
        // Against the 700 x 301 of row 1, the second image is wider but shorter, the third
        // narrower but taller, and the fourth larger by one pixel each way, which catches limits
        // that are off by one.
        const std::vector<std::string> files = {image(0, 700, 301), image(1, 900, 120),
                                                image(2, 333, 500), image(3, 701, 302)};
        const auto setUp = [&](EngineRun& run) {
          for (std::size_t k = 0; k < files.size(); ++k)
            run.Row(static_cast<int>(k) + 1, set.coefficients[k], files[k]);
          run.Constant("3.5");
          if (stretch) run.Stretch();
        };
        ExpectStreamingGivesTheRowByRowBytes(setUp, {1, 4});
      }
    }
  }
}

// More rows than one sweep of the sums takes (four): nine of every layout, as
// wide as row 1 but for one, against the row-by-row engine's bytes.
TEST(StreamRowsTest, ManyRowsGiveTheRowByRowEnginesBytes) {
  // Nine rows make two full sweeps of four and one with a single row.
  const std::vector<GreyLayout> layouts = {
      GreyLayout::k24,       GreyLayout::k8Palette,  GreyLayout::k32,
      GreyLayout::k16Rgb555, GreyLayout::k24TopDown, GreyLayout::k8Palette,
      GreyLayout::k4Palette, GreyLayout::k24,        GreyLayout::k1Palette};
  const std::vector<std::vector<std::string>> coefficientSets = {
      {"0.5", "-0.25", "0.6", "0.125", "-0.3", "0.2", "0.15", "-0.05", "0.3"},
      {"40000", "-30000", "20000", "-39999.5", "30000", "1", "-2", "3", "-4"},
  };
  for (const auto& coefficients : coefficientSets) {
    for (const bool stretch : {false, true}) {
      SCOPED_TRACE(::testing::Message() << coefficients[0] << (stretch ? ", stretch" : ""));
      TempFolder folder;
      std::vector<std::string> files;
      for (std::size_t k = 0; k < layouts.size(); ++k) {
        // The sixth row is the narrow one: it ends at column 41 while the others in its sweep go
        // on to 75.
        const int width = k == 5 ? 41 : 75;
        const GreyImage picture = GreyImage::Drawn(width, 90, [k](int x, int y) {
          return (x * (3 + static_cast<int>(k)) + y * 11 + static_cast<int>(k) * 29) % 256;
        });
        files.push_back(
            folder.Bmp("r" + std::to_string(k) + ".bmp", KeptBy(layouts[k], picture), layouts[k]));
      }
      const auto setUp = [&](EngineRun& run) {
        for (std::size_t k = 0; k < files.size(); ++k)
          run.Row(static_cast<int>(k) + 1, coefficients[k], files[k]);
        // A negative constant with a fraction: -7.25 * 256 = -1856 units.
        run.Constant("-7.25");
        if (stretch) run.Stretch();
      };
      ExpectStreamingGivesTheRowByRowBytes(setUp, {1, 3});
    }
  }
}

// The row-by-row engine's result is row 1's 24-bit image, whose row padding stays as read.
TEST(StreamRowsTest, RowOnesPaddingBytesStayAsTheFileHasThem) {
  TempFolder folder;
  for (const GreyLayout layout : {GreyLayout::k24, GreyLayout::k24TopDown}) {
    std::vector<std::uint8_t> bytes = test_support::EncodeBmp(
        GreyImage::Drawn(3, 70, [](int x, int y) { return x + y; }), layout);
    // A row is 3 pixels of 3 bytes plus 3 bytes of padding, and the pixels start at byte 54. For
    // row 1 this sets byte 54 + 12 + 9 = 75, the first padding byte. The value changes from row to
    // row, so padding taken from a neighbouring row is noticed.
    for (std::size_t row = 0; row < 70; ++row) bytes[54 + row * 12 + 9] = 0xA0 + row % 16;
    const std::string file = folder.Write("padded.bmp", bytes);
    ExpectStreamingGivesTheRowByRowBytes(
        [&](EngineRun& run) { run.Row(1, "0.5", file).Row(2, "0.25", file); }, {3});
  }
}

TEST(StreamRowsTest, OtherKindsAndAnEmptyRowOneTakeTheRowByRowEngine) {
  TempFolder folder;
  const std::string icon = folder.Write("i.ico", test_support::EncodeIcon());
  const std::string empty = folder.Bmp("e.bmp", GreyImage{0, 0, {}});
  const std::string grey = folder.Bmp("g.bmp", GreyImage::Uniform(2, 1, 40));
  EngineRun later;
  // The icon makes the streaming engine decline, and the row-by-row engine then gives the result.
  // The two reports checked below show that row 1 is not reported a second time.
  later.Streaming(2).Row(1, "1", grey).Row(2, "not a number", icon);
  ASSERT_NO_THROW(later.Run());
  EXPECT_FALSE(later.Streamed());
  EXPECT_EQ(later.Greys(), (std::vector<int>{40, 40}));
  EXPECT_EQ(later.Progress().size(), 2u) << "each row reported once";

  EngineRun first;
  // An empty row 1 leaves nothing to stream, even though both files are bitmaps.
  first.Streaming(2).Row(1, "1", empty).Row(2, "1", grey);
  ASSERT_NO_THROW(first.Run());
  EXPECT_FALSE(first.Streamed());
  EXPECT_EQ(first.Result().Width(), 0);

  // A file that fails before the first of another kind fails in the streaming engine, with
  // the reader's message.
  const std::vector<std::uint8_t> good =
      test_support::EncodeBmp(GreyImage::Uniform(4, 4, 9), GreyLayout::k24);
  const std::string cut =
      folder.Write("cut.bmp", std::vector<std::uint8_t>(good.begin(), good.begin() + 60));
  EngineRun rowByRow;
  // The expected message is taken from the row-by-row engine instead of being written out. The
  // coefficient x is invalid too, but the cut file fails before it is read.
  rowByRow.Row(1, "1", grey).Row(2, "x", cut).Row(3, "1", icon);
  const std::string expected = rowByRow.RunExpectingError();
  ASSERT_NE(expected, "");
  EngineRun failing;
  failing.Streaming(2).Row(1, "1", grey).Row(2, "x", cut).Row(3, "1", icon);
  EXPECT_EQ(failing.RunExpectingError(), expected);
  // The cut file in row 2 comes before the icon in row 3, so the run ends inside the streaming
  // engine and there is no change of engine.
  EXPECT_TRUE(failing.Streamed());
  EXPECT_EQ(failing.Progress().size(), 2u);
}

TEST(StreamRowsTest, ExtendedPrecisionWhateverTheControlWordAtEntry) {
  // One pixel on two threads: the precision has to be right wherever the tables are computed, and
  // the caller's word must still come back unchanged.
  ExpectBoundaryGreysWhateverTheControlWord(2);
}

}  // namespace
}  // namespace velmora
