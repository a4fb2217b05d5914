// The string grid without a window: cells, counts, geometry, navigation,
// selection, column sizing, editing and OnSelectCell, driven through the
// same input calls that the window backend makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vcl/window/ControlsForm.h"

namespace {

using namespace vcl;
using test_support::TControlsForm;

// Compared by value, so a test can check the visited cells and their order in one EXPECT_EQ.
struct Selected {
  int col, row;
  bool operator==(const Selected&) const = default;
};

// The test form's grid (the main window's settings), current cell (1, 1).
struct GridOnForm {
  // The order of these members matters: the application exists before the form, and the form
  // before the reference to its grid is bound.
  TApplication app;
  TControlsForm form{nullptr};
  TStringGrid& grid = *form.StringGrid1;
  std::vector<Selected> selected;

  GridOnForm() {
    // Records each cell the grid asks about and leaves the answer untouched, so the move goes on.
    // Tests that refuse moves put their own handler in its place.
    grid.OnSelectCell = [this](TObject*, int col, int row, bool&) {
      selected.push_back({col, row});
    };
  }
  // A point inside a cell, in the grid's client coordinates.
  std::pair<int, int> Inside(int col, int row) const {
    // Cell (2, 5) spans 98..372 by 105..125, so its point is (235, 115).
    const TRect rect = grid.CellRect(col, row);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  // The press carries ssLeft and the release does not, as the button is down in one and already up
  // in the other. Sending both leaves no drag open for the next step.
  void Click(int col, int row, TShiftState shift = 0) {
    const auto [x, y] = Inside(col, row);
    grid.DoMouseDown(mbLeft, ssLeft | shift, x, y);
    grid.DoMouseUp(mbLeft, shift, x, y);
  }
};

// The form's grid has 3 columns and 7 rows, so both cells lie outside it when they are written. A
// cell that was not set reads as an empty text.
TEST(GridCells, TextsLiveForAnyCellAlsoBeyondTheCountsAndAppearAsTheGridGrows) {
  GridOnForm f;
  f.grid.SetCells(2, 10, "ten");
  f.grid.SetCells(5, 1, "far right");
  EXPECT_EQ(f.grid.Cells(2, 10), "ten");
  EXPECT_EQ(f.grid.Cells(5, 1), "far right");
  EXPECT_EQ(f.grid.Cells(2, 9), "");
  f.grid.SetRowCount(12);
  EXPECT_EQ(f.grid.Cells(2, 10), "ten") << "growing keeps the texts";
  f.grid.SetRowCount(11);
  f.grid.SetRowCount(12);
  EXPECT_EQ(f.grid.Cells(2, 10), "ten") << "shrinking does not lose them either";
  f.grid.SetCells(2, 10, "");
  EXPECT_EQ(f.grid.Cells(2, 10), "");
}

TEST(GridCells, NegativeIndicesRaiseAListError) {
  GridOnForm f;
  EXPECT_THROW(f.grid.Cells(-1, 0), EListError);
  EXPECT_THROW(f.grid.SetCells(0, -1, "x"), EListError);
  // Widths exist only for the columns there are, here 0 to 2, unlike the texts, which may lie
  // beyond the counts.
  EXPECT_THROW(f.grid.ColWidths(3), EListError);
  EXPECT_THROW(f.grid.SetColWidths(-1, 10), EListError);
}

TEST(GridCounts, AtLeastOneColumnAndRowAndFewerFixedOnesThanAll) {
  GridOnForm f;
  // A count of 0 becomes 1. The single fixed row would then be all the rows, so it drops to 0, and
  // asking for it again is refused. Three fixed columns out of three are refused for the same
  // reason.
  f.grid.SetRowCount(0);
  EXPECT_EQ(f.grid.RowCount(), 1);
  EXPECT_EQ(f.grid.FixedRows(), 0) << "the fixed rows give way";
  EXPECT_THROW(f.grid.SetFixedRows(1), EInvalidGridOperation);
  EXPECT_THROW(f.grid.SetFixedCols(3), EInvalidGridOperation);
  EXPECT_THROW(f.grid.SetFixedCols(-1), EInvalidGridOperation);
  f.grid.SetColCount(5);
  EXPECT_EQ(f.grid.ColWidths(4), f.grid.DefaultColWidth()) << "new columns take the default";
  EXPECT_EQ(f.grid.ColWidths(2), 274) << "old ones keep theirs";
}

TEST(GridGeometry, CellsSitSideBySideWithOnePixelLinesAfterEach) {
  GridOnForm f;
  struct Case {
    int col, row;
    TRect rect;
  };
  // Each cell is followed by a line of one pixel: column 0 takes 0..24, its line is pixel 24,
  // column 1 starts at 25 and column 2 at 25 + 72 + 1 = 98. Rows repeat every 21 pixels, so row 5
  // starts at 105 and row 6 at 126, of which only 7 pixels are left in the 133 of the client area.
  const Case cases[] = {
      {0, 0, {0, 0, 24, 20}},     {1, 0, {25, 0, 97, 20}},    {2, 1, {98, 21, 372, 41}},
      {1, 5, {25, 105, 97, 125}}, {1, 6, {25, 126, 97, 133}},  // partly in view: cut at the client
                                                               // area's bottom
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.grid.CellRect(c.col, c.row), c.rect) << c.col << "," << c.row;
  }
  struct Point {
    int x, y;
    TGridCoord cell;
  };
  // A point outside the cells gives -1 for both coordinates, even where one of them would match:
  // (380, 5) is level with the heading row. The last column and its line end before x = 373.
  const Point points[] = {
      {0, 0, {0, 0}},    {24, 5, {0, 0}},  // the line belongs to the cell before it
      {25, 21, {1, 1}},  {371, 130, {2, 6}}, {380, 5, {-1, -1}},  // right of the last column
      {-1, 5, {-1, -1}},
  };
  for (const Point& p : points) {
    EXPECT_EQ(f.grid.MouseCoord(p.x, p.y), p.cell) << p.x << "," << p.y;
  }
}

TEST(GridScrollBar, AppearsWhenTheRowsExceedTheViewAndTakesTheClientWidth) {
  GridOnForm f;
  // 402 x 137 with a 2-pixel sunken frame: 133 pixels high, the heading row
  // and five rows of 21 fit.
  EXPECT_EQ(f.grid.VisibleRowCount(), 5);
  TScrollBarState bar = f.grid.VertScrollBar();
  EXPECT_TRUE(bar.Visible());
  // The bar counts the rows below the heading from 0, so six of them give a Max of 5. With a page
  // of 5, one step of scrolling is left.
  EXPECT_EQ(bar.Max, 5);
  EXPECT_EQ(bar.Page, 5);
  // The 4 is the frame's 2 pixels on both sides; the bar takes its width from what remains.
  EXPECT_EQ(f.grid.ClientWidth(), 402 - 4 - ScrollMetrics().BarWidth);
  EXPECT_FALSE(f.grid.HorzScrollBar().Visible()) << "vertical bar only";

  f.grid.SetRowCount(6);
  EXPECT_FALSE(f.grid.VertScrollBar().Visible());
  EXPECT_EQ(f.grid.ClientWidth(), 398);

  // The columns and their lines now need 25 + 73 + 501 = 599 pixels, far more than 398. Only the
  // ScrollBars setting still holds the horizontal bar back.
  f.grid.SetColWidths(2, 500);
  EXPECT_FALSE(f.grid.HorzScrollBar().Visible()) << "still no horizontal bar";
  f.grid.SetScrollBars(ssBoth);
  EXPECT_TRUE(f.grid.HorzScrollBar().Visible());
}

TEST(GridScrollBar, ScrollRequestsMoveTheTopRowWithinRange) {
  GridOnForm f;
  f.grid.SetRowCount(20);
  struct Case {
    TScrollCode code;
    int trackPos;
    int expectedTop;
  };
  // The cases run in order on one grid, each starting from the top row the last one left. With 20
  // rows and 5 in view the top row ranges from 1 to 15, so a page down at 15 stays there. A track
  // position counts from 0, so position 4 means top row 5.
  const Case cases[] = {
      {scLineDown, 0, 2}, {scLineDown, 0, 3},  {scPageDown, 0, 8}, {scLineUp, 0, 7},
      {scBottom, 0, 15},  {scPageDown, 0, 15}, {scTop, 0, 1},      {scPosition, 4, 5},
      {scTrack, 9, 5},  // thumb tracking is off: only the release scrolls
  };
  for (const Case& c : cases) {
    f.grid.Scroll({true, c.code, c.trackPos});
    EXPECT_EQ(f.grid.TopRow(), c.expectedTop) << "code " << c.code;
  }
  f.grid.SetOptions(f.grid.Options() | goThumbTracking);
  f.grid.Scroll({true, scTrack, 9});
  EXPECT_EQ(f.grid.TopRow(), 10);
  EXPECT_EQ(f.grid.VertScrollBar().Position, 9);
}

TEST(GridKeyboard, MovesTheCurrentCellWithinTheNonFixedCells) {
  struct Case {
    const char* name;
    TGridCoord start;
    WORD key;
    TShiftState shift;
    TGridCoord expected;
  };
  // A page is the 5 rows in view: Page Down from row 1 reaches 6, from row 4 it would reach 9 and
  // stops at 6, and Page Up from 6 returns to 1. Column 0 and row 0 are fixed, so no key gets
  // there.
  const Case cases[] = {
      {"down", {1, 1}, vkDown, 0, {1, 2}},
      {"up stops below the headings", {1, 1}, vkUp, 0, {1, 1}},
      {"right", {1, 1}, vkRight, 0, {2, 1}},
      {"right stops at the last column", {2, 1}, vkRight, 0, {2, 1}},
      {"left stops right of the labels", {1, 3}, vkLeft, 0, {1, 3}},
      {"end: last column", {1, 3}, vkEnd, 0, {2, 3}},
      {"home: first column", {2, 3}, vkHome, 0, {1, 3}},
      {"ctrl+end: last cell", {1, 1}, vkEnd, ssCtrl, {2, 6}},
      {"ctrl+home: first cell", {2, 5}, vkHome, ssCtrl, {1, 1}},
      {"page down: a view of rows", {1, 1}, vkNext, 0, {1, 6}},
      {"page down stops at the last row", {1, 4}, vkNext, 0, {1, 6}},
      {"page up", {1, 6}, vkPrior, 0, {1, 1}},
      {"tab belongs to the form", {1, 1}, vkTab, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    GridOnForm f;
    // Must succeed also for (1, 1), where the grid already stands, since many cases start there.
    ASSERT_TRUE(f.grid.SetCurrent(c.start.X, c.start.Y));
    f.grid.DoKeyDown(c.key, c.shift);
    EXPECT_EQ((TGridCoord{f.grid.Col(), f.grid.Row()}), c.expected) << c.name;
  }
}

TEST(GridKeyboard, WithTabsTabWalksTheCellsRowByRow) {
  GridOnForm f;
  f.grid.SetOptions(f.grid.Options() | goTabs);
  // After the last column Tab goes on to column 1 of the next row, passing over the fixed column
  // 0.
  const TGridCoord expected[] = {{2, 1}, {1, 2}, {2, 2}};
  for (const TGridCoord& cell : expected) {
    f.grid.DoKeyDown(vkTab, 0);
    EXPECT_EQ((TGridCoord{f.grid.Col(), f.grid.Row()}), cell);
  }
  f.grid.DoKeyDown(vkTab, ssShift);
  EXPECT_EQ((TGridCoord{f.grid.Col(), f.grid.Row()}), (TGridCoord{1, 2}));
}

TEST(GridKeyboard, TheViewFollowsTheCurrentCell) {
  GridOnForm f;
  // Rows 1 to 5 fill the view at first, so only the fifth step, to row 6, has to scroll.
  for (int i = 0; i < 5; ++i) f.grid.DoKeyDown(vkDown, 0);
  EXPECT_EQ(f.grid.Row(), 6);
  EXPECT_EQ(f.grid.TopRow(), 2) << "rows 2 to 6 in view";
  f.grid.DoKeyDown(vkHome, ssCtrl);
  EXPECT_EQ(f.grid.TopRow(), 1);
}

TEST(GridSelectCell, IsAskedBeforeEveryMoveAndMayRefuseIt) {
  GridOnForm f;
  f.grid.DoKeyDown(vkDown, 0);
  f.Click(2, 4);
  f.grid.DoKeyDown(vkRight, 0);  // already in the last column: no move, no question
  EXPECT_EQ(f.selected, (std::vector<Selected>{{1, 2}, {2, 4}}));

  // Refuses column 1 but still records the question, which shows that the grid asks with the
  // target cell before it moves. The current cell is (2, 4), so Left asks for (1, 4), and the
  // click then asks for (1, 2).
  f.grid.OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
    f.selected.push_back({col, row});
    canSelect = col != 1;
  };
  f.selected.clear();
  f.grid.DoKeyDown(vkLeft, 0);
  f.Click(1, 2);
  EXPECT_EQ(f.selected, (std::vector<Selected>{{1, 4}, {1, 2}}));
  EXPECT_EQ((TGridCoord{f.grid.Col(), f.grid.Row()}), (TGridCoord{2, 4})) << "refused: it stays";
}

TEST(GridSelectCell, AHandlerMayGrowTheGridWhileTheLastRowIsSelected) {
  GridOnForm f;
  // The grid changes its row count in the middle of a move here, and the move must still end at
  // the cell asked for. Going to row 6 of 7 exceeds 7 - 2 = 5 and adds an eighth row; Down then
  // reaches row 7, which exists only through that growth, and adds a ninth.
  f.grid.OnSelectCell = [&](TObject*, int, int row, bool&) {
    if (row > f.grid.RowCount() - 2) f.grid.SetRowCount(f.grid.RowCount() + 1);
  };
  f.grid.SetCurrent(1, 6);
  EXPECT_EQ(f.grid.RowCount(), 8);
  EXPECT_EQ(f.grid.Row(), 6);
  f.grid.DoKeyDown(vkDown, 0);
  EXPECT_EQ(f.grid.RowCount(), 9);
  EXPECT_EQ(f.grid.Row(), 7);
}

TEST(GridSelection, ShiftAndDraggingSelectARangeOnlyWithRangeSelect) {
  GridOnForm f;
  f.grid.DoKeyDown(vkDown, ssShift);
  f.grid.DoKeyDown(vkRight, ssShift);
  // A selection is given as left, top, right and bottom cells, both ends included. Shift keeps the
  // starting cell (1, 1) as one corner while the current cell moves to (2, 2).
  EXPECT_EQ(f.grid.Selection(), (TGridRect{1, 1, 2, 2}));
  f.grid.DoKeyDown(vkDown, 0);
  EXPECT_EQ(f.grid.Selection(), (TGridRect{2, 3, 2, 3})) << "a plain move drops the range";

  const auto [x1, y1] = f.Inside(1, 2);
  const auto [x2, y2] = f.Inside(2, 5);
  f.grid.DoMouseDown(mbLeft, ssLeft, x1, y1);
  f.grid.DoMouseMove(ssLeft, x2, y2);
  f.grid.DoMouseUp(mbLeft, 0, x2, y2);
  EXPECT_EQ(f.grid.Selection(), (TGridRect{1, 2, 2, 5}));
  f.grid.DoMouseMove(0, x1, y1);
  EXPECT_EQ(f.grid.Selection(), (TGridRect{1, 2, 2, 5}))
      << "moving after the release selects nothing";

  // Taking the option away shrinks the range to the current cell, which the drag had carried along
  // to (2, 5). From then on Shift with an arrow just moves.
  f.grid.SetOptions(f.grid.Options() & ~goRangeSelect);
  EXPECT_EQ(f.grid.Selection(), (TGridRect{2, 5, 2, 5}));
  f.grid.DoKeyDown(vkUp, ssShift);
  EXPECT_EQ(f.grid.Selection(), (TGridRect{2, 4, 2, 4}));
}

// The grid takes the button's state from the shift argument of the move, so a drag ends even
// though DoMouseUp was never called. Without that, the selection would stretch to (1, 4) here.
TEST(GridSelection, ADragWhoseReleaseWentElsewhereEndsAtTheNextMove) {
  GridOnForm f;
  const auto [x1, y1] = f.Inside(1, 2);
  const auto [x2, y2] = f.Inside(1, 4);
  f.grid.DoMouseDown(mbLeft, ssLeft, x1, y1);
  f.grid.DoMouseMove(0, x2, y2);  // the button is up: a modal dialog took the release
  EXPECT_EQ(f.grid.Selection(), (TGridRect{1, 2, 1, 2}));
}

TEST(GridColumnSizing, DraggingAHeadingBorderResizesTheColumnOnlyWithColSizing) {
  GridOnForm f;
  const int border = f.grid.CellRect(1, 0).Right;  // the line right of column 1
  // The line is at x = 97, so this point is already the first pixel of column 2. The border can be
  // caught a little beside its line.
  f.grid.DoMouseMove(0, border + 1, 5);
  EXPECT_EQ(f.grid.Cursor(), crHSplit) << "the sizing pointer over the border";
  f.grid.DoMouseDown(mbLeft, ssLeft, border + 1, 5);
  // The width grows by the distance from the press, not up to the pointer: 128 - 98 = 30, so 72
  // becomes 102. The release 10 pixels further on adds nothing.
  f.grid.DoMouseMove(ssLeft, border + 31, 6);
  EXPECT_EQ(f.grid.ColWidths(1), 102) << "follows the pointer while dragged";
  f.grid.DoMouseUp(mbLeft, 0, border + 41, 6);
  f.grid.DoMouseMove(0, border + 60, 6);
  EXPECT_EQ(f.grid.ColWidths(1), 102);
  EXPECT_EQ(f.grid.Cursor(), crDefault);
  EXPECT_TRUE(f.selected.empty()) << "sizing selects no cell";

  f.grid.DoMouseDown(mbLeft, ssLeft, 40, 5);  // inside a heading, not on a border
  f.grid.DoMouseMove(ssLeft, 80, 5);
  f.grid.DoMouseUp(mbLeft, 0, 80, 5);
  EXPECT_EQ(f.grid.ColWidths(1), 102);

  f.grid.SetOptions(f.grid.Options() & ~goColSizing);
  // Asked for again because the border has moved to 25 + 102 = 127. With the option off, a drag
  // from there must leave the width alone.
  const int newBorder = f.grid.CellRect(1, 0).Right;
  f.grid.DoMouseDown(mbLeft, ssLeft, newBorder, 5);
  f.grid.DoMouseMove(ssLeft, newBorder + 30, 5);
  EXPECT_EQ(f.grid.ColWidths(1), 102);
}

TEST(GridEditing, TypingF2EnterAndASecondClickStartTheEditor) {
  struct Case {
    const char* name;
    std::function<void(GridOnForm&)> start;
    const char* editorText;
  };
  // Typing starts the editor with just the typed character, while the other ways open it with the
  // cell's text. The click works because (1, 1) is already current; a click on another cell would
  // only move there.
  const Case cases[] = {
      {"typing replaces the text", [](GridOnForm& f) { f.grid.DoKeyPress(U'7'); }, "7"},
      {"typing Japanese", [](GridOnForm& f) { f.grid.DoKeyPress(U'係'); }, "係"},
      {"F2 keeps it", [](GridOnForm& f) { f.grid.DoKeyDown(vkF2, 0); }, "old"},
      {"Enter without a default button", [](GridOnForm& f) { f.grid.DoKeyDown(vkReturn, 0); },
       "old"},
      {"a click on the current cell", [](GridOnForm& f) { f.Click(1, 1); }, "old"},
      {"a double click",
       [](GridOnForm& f) {
         const auto [x, y] = f.Inside(1, 1);
         f.grid.DoDblClick(0, x, y);
       },
       "old"},
  };
  for (const Case& c : cases) {
    GridOnForm f;
    f.grid.SetCells(1, 1, "old");
    c.start(f);
    ASSERT_TRUE(f.grid.EditorMode()) << c.name;
    EXPECT_EQ(f.grid.InplaceEditor()->Text(), c.editorText) << c.name;
    // The editor covers exactly the cell's rectangle, without the line after it.
    EXPECT_EQ(f.grid.InplaceEditor()->BoundsRect(), f.grid.CellRect(1, 1)) << c.name;
    EXPECT_EQ(f.grid.Cells(1, 1), "old") << c.name << ": nothing written yet";
  }
}

TEST(GridEditing, EnterAndMovingCommitEscapeCancels) {
  struct Case {
    const char* name;
    WORD key;
    const char* cellAfter;
    int rowAfter;
  };
  // Both Enter and Escape leave the row where it was and differ only in whether the text reaches
  // the cell. Down commits like Enter and then moves.
  const Case cases[] = {
      {"Enter commits", vkReturn, "1.5", 1},
      {"Escape cancels", vkEscape, "old", 1},
      {"Down commits and moves", vkDown, "1.5", 2},
  };
  for (const Case& c : cases) {
    GridOnForm f;
    f.grid.SetCells(1, 1, "old");
    f.grid.DoKeyDown(vkF2, 0);
    f.grid.InplaceEditor()->SetText("1.5");
    // The key goes to the editor and not to the grid, as it would while the editor has the focus.
    f.grid.InplaceEditor()->DoKeyDown(c.key, 0);
    EXPECT_FALSE(f.grid.EditorMode()) << c.name;
    EXPECT_EQ(f.grid.Cells(1, 1), c.cellAfter) << c.name;
    EXPECT_EQ(f.grid.Row(), c.rowAfter) << c.name;
  }
}

TEST(GridEditing, AClickOnAnotherCellCommitsBeforeItMoves) {
  GridOnForm f;
  f.grid.SetFocus();  // the form's active control (no window: the form stays hidden)
  f.grid.DoKeyPress(U'2');
  EXPECT_TRUE(f.grid.InplaceEditor()->Focused());
  // The text has to be written while (1, 1) is still the current cell; if the move came first, the
  // "2" would end up in (2, 3).
  f.Click(2, 3);
  EXPECT_FALSE(f.grid.EditorMode());
  EXPECT_EQ(f.grid.Cells(1, 1), "2");
  EXPECT_EQ((TGridCoord{f.grid.Col(), f.grid.Row()}), (TGridCoord{2, 3}));
  EXPECT_TRUE(f.grid.Focused()) << "the focus is back on the grid";
}

TEST(GridEditing, WithoutEditingKeysAndClicksOnlyNavigate) {
  GridOnForm f;
  f.grid.SetOptions(f.grid.Options() & ~goEditing);
  // Tries a character, F2 and a click on the current cell, each of which opens the editor when
  // goEditing is set.
  f.grid.DoKeyPress(U'7');
  f.grid.DoKeyDown(vkF2, 0);
  f.Click(1, 1);
  EXPECT_FALSE(f.grid.EditorMode());
}

}  // namespace
