// Files dropped on the main window: WM_DROPFILES with a drop as the shell hands it over (see
// DropFiles.h) fills the file column from row 1 down and touches nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/ResultForm.h"
#include "tests/app/DropFiles.h"
#include "tests/app/ProgramFixture.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::CreateDrop;
using test_support::GreyImage;
using test_support::LiveDropCount;
using test_support::ProgramWindows;
using test_support::SendDrop;
using test_support::TempFolder;

// Element 0 is row 1, since row 0 holds the headings. The count may go past RowCount: cells below
// the table's end can hold text too, which the ten-file test relies on when it asks for 11 rows of
// a table of seven.
std::vector<std::string> FileColumn(int rows) {
  std::vector<std::string> names;
  for (int row = 1; row <= rows; ++row) names.push_back(Form1->StringGrid1->Cells(2, row));
  return names;
}

TEST(MainWindowDrop, ThreeFilesFillRowsOneToThreeAndTouchNothingElse) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TempFolder folder;
  TStringGrid& grid = *Form1->StringGrid1;
  for (int row = 1; row <= 3; ++row) grid.SetCells(1, row, "1");
  grid.SetCells(2, 1, "earlier.bmp");
  // Row 1's old name must be overwritten, while this one lies below the three dropped names and
  // must survive. Together they show that a drop replaces as many cells as it has files and clears
  // nothing after them.
  grid.SetCells(2, 5, "row5.bmp");
  // Selecting a coefficient cell runs the selection handler, which labels row 2 and raises LastRow
  // from 1 to 2. The drop must leave both as they are.
  grid.SetCurrent(1, 2);
  ASSERT_EQ(LastRow, 2);
  const std::vector<std::string> names = {
      folder.Bmp("a.bmp", GreyImage::Uniform(2, 2, 10)),
      folder.Bmp("b.bmp", GreyImage::Uniform(2, 2, 20)),
      folder.Bmp("c.bmp", GreyImage::Uniform(2, 2, 40)),
  };

  SendDrop(*Form1, CreateDrop(names));
  EXPECT_TRUE(w.errorBoxes.empty());
  EXPECT_EQ(FileColumn(6),
            (std::vector<std::string>{names[0], names[1], names[2], "", "row5.bmp", ""}));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.Cells(1, row), "1") << row;
  EXPECT_EQ(grid.Cells(1, 4), "");
  EXPECT_EQ(grid.Cells(0, 1), " 1");
  EXPECT_EQ(grid.Cells(0, 2), " 2");
  EXPECT_EQ(grid.Cells(0, 3), "") << "no row is labelled";
  EXPECT_EQ(grid.RowCount(), 7) << "the table does not grow";
  EXPECT_EQ(LastRow, 2);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(LiveDropCount(), 0u) << "the drop is released";

  // A run sums the rows up to LastRow only: 10 + 20, not 70.
  w.Press(*Form1->BitBtn1);
  ASSERT_TRUE(w.errorBoxes.empty());
  EXPECT_EQ(Form2->Image1->Picture().Bitmap()->Pixel(1, 1), static_cast<TColor>(30 * 0x010101));
  EXPECT_EQ(LastRow, 2);
}

TEST(MainWindowDrop, TenFilesOnSevenRowsAreAllStoredAndAppearAsTheTableGrows) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  std::vector<std::string> names;
  // No such files exist. The drop stores the names as text without opening anything.
  for (int i = 1; i <= 10; ++i) names.push_back("picture" + std::to_string(i) + ".bmp");
  SendDrop(*Form1, CreateDrop(names));
  TStringGrid& grid = *Form1->StringGrid1;
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(FileColumn(11),
            (std::vector<std::string>{names[0], names[1], names[2], names[3], names[4], names[5],
                                      names[6], names[7], names[8], names[9], ""}));
  EXPECT_EQ(LastRow, 1);
  EXPECT_EQ(LiveDropCount(), 0u);

  // Selecting the coefficient cells down to row 9 grows the table to 11 rows; row 10 shows
  // its name once scrolled into view.
  for (int row = 6; row <= 9; ++row) grid.SetCurrent(1, row);
  EXPECT_EQ(grid.RowCount(), 11);
  Form1->OpenPictureDialog1->Runner = [](TFileDialogRequest&) { return false; };
  grid.SetCurrent(2, 10);  // the file cell: the dialog, cancelled
  EXPECT_EQ(grid.Row(), 10);
  // A cell out of view has an empty rectangle, so a positive width shows that row 10 was scrolled
  // in.
  EXPECT_FALSE(grid.CellRect(2, 10).Right <= grid.CellRect(2, 10).Left);
  for (int row = 7; row <= 10; ++row) EXPECT_EQ(grid.Cells(2, row), names[row - 1]) << row;
}

TEST(MainWindowDrop, NamesKeepAtMost255Characters) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  // Lengths on both sides of the limit. The 256-character name is 252 letters and ".bmp", and it
  // loses its last character, ending in ".bm".
  const Case cases[] = {{254, 254}, {255, 255}, {256, 255}, {300, 255}};
  std::vector<std::string> names;
  for (const Case& c : cases) {
    std::string name;
    // The letters cycle instead of repeating one, so a name cut or joined at the wrong place would
    // not compare equal.
    for (std::size_t i = 0; i < c.length - 4; ++i) name += static_cast<char>('a' + i % 26);
    names.push_back(name + ".bmp");
  }
  SendDrop(*Form1, CreateDrop(names));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Form1->StringGrid1->Cells(2, static_cast<int>(i) + 1),
              names[i].substr(0, cases[i].kept))
        << cases[i].length;
  }
  EXPECT_TRUE(w.errorBoxes.empty());
  EXPECT_EQ(LiveDropCount(), 0u);
}

}  // namespace
