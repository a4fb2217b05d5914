// Rows from a table file: one per line, coefficient and file name split at
// the first tab, empty cells kept, file names taken from the table's folder.
#include <gtest/gtest.h>

#include "cli/RowTable.h"

namespace velmora::cli {
namespace {

// In this text the byte order mark and the \r are dropped, the blank second line stays as a row,
// and a line without a tab, such as 4, is all coefficient and has an empty file name.
TEST(RowTableTest, LinesBecomeRows) {
  const RowTable table = ParseRowTable(
      "\xEF\xBB\xBF"
      "1\ta.bmp\r\n"
      "\n"
      "-0.5\tsub/b.bmp\n"
      "2\t/abs/c.bmp\n"
      "3\tC:\\win\\d.bmp\n"
      "4\n"
      "\te.bmp\n"
      "5\tname\twith tab.bmp",
      "dir/");
  ASSERT_EQ(table.RowCount(), 8);
  const std::pair<std::string, std::string> expected[] = {
      {"1", "dir/a.bmp"},        {"", ""},
      {"-0.5", "dir/sub/b.bmp"}, {"2", "/abs/c.bmp"},
      {"3", "C:\\win\\d.bmp"},   {"4", ""},
      {"", "dir/e.bmp"},         {"5", "dir/name\twith tab.bmp"},
  };
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(table.Cell(1, row), expected[row - 1].first) << row;
    EXPECT_EQ(table.Cell(2, row), expected[row - 1].second) << row;
  }
  // Rows and columns count from 1, so row 9 and column 0 lie outside the table and read as empty
  // text instead of failing.
  EXPECT_EQ(table.Cell(1, 9), "");
  EXPECT_EQ(table.Cell(0, 1), "");
  EXPECT_TRUE(table.RowComplete(1));
  EXPECT_FALSE(table.RowComplete(2));
  // Row 6 has a coefficient but no file, which is enough to make it incomplete.
  EXPECT_FALSE(table.RowComplete(6));
}

TEST(RowTableTest, AFinalLineEndAddsNoRow) {
  EXPECT_EQ(ParseRowTable("1\ta.bmp\n", "").RowCount(), 1);
  // The second line end closes an empty line, which counts as a row.
  EXPECT_EQ(ParseRowTable("1\ta.bmp\n\n", "").RowCount(), 2);
  EXPECT_EQ(ParseRowTable("", "").RowCount(), 0);
}

TEST(RowTableTest, PairsBecomeRowsInOrder) {
  const RowTable table = RowsFromPairs({"1", "a.bmp", "", "", "2", "b.bmp"});
  ASSERT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(2, 1), "a.bmp");
  EXPECT_EQ(table.Cell(1, 2), "");
  EXPECT_EQ(table.Cell(1, 3), "2");
}

}  // namespace
}  // namespace velmora::cli
