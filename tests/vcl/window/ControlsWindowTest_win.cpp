// The grid, the scroll box and the image on the test form in real windows
// under Wine: mouse and keyboard messages as the system delivers them, the
// scroll bars the system shows, and the pixels on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriver_win.h"
#include "tests/vcl/window/ControlsForm.h"
#include "vcl/rtl/TextConv.h"

namespace {

using namespace vcl;
using namespace test_support;

// The defaulted comparison lets EXPECT_EQ compare whole vectors of visited cells, order included.
struct Selected {
  int col, row;
  bool operator==(const Selected&) const = default;
};

// The OnSelectCell handler keeps a pointer to this fixture, so each test holds it as a local and
// does not copy it.
struct FormOnScreen {
  TApplication app;
  TControlsForm* form = nullptr;
  std::vector<Selected> selected;
  test_support::TempFolder dir;

  FormOnScreen() {
    app.Initialize();
    app.CreateForm(form);
    // Leaves the bool argument alone, so recording a cell does not refuse the move.
    form->StringGrid1->OnSelectCell = [this](TObject*, int col, int row, bool&) {
      selected.push_back({col, row});
    };
    form->Show();
    BringToFront(form->Handle());
  }
  TStringGrid& Grid() { return *form->StringGrid1; }
  HWND GridWindow() { return Grid().Handle(); }
  // The middle of a cell in the grid's client coordinates: cell (2, 3) spans 98..372 by 63..83,
  // which gives (235, 73).
  POINT Inside(int col, int row) {
    const TRect rect = Grid().CellRect(col, row);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  // Pumps after posting, so that the grid has handled the click before the test looks at it.
  void ClickCell(int col, int row) {
    const POINT p = Inside(col, row);
    PostClick(GridWindow(), p.x, p.y);
    Pump();
  }
  // Each call writes over the same file, so a second call in a test replaces the picture of the
  // first.
  void LoadImage(int width, int height) {
    const std::string path = dir.File("image.bmp");
    WriteTestBitmap(path, width, height);
    form->Image1->Picture().LoadFromFile(path);
    Pump();
  }
};

// True when at least one of the given bits is set. One call with two bits can therefore show that
// both are absent, but showing that both are present takes a call for each.
bool HasStyle(HWND window, DWORD style) {
  return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) != 0;
}

// A client rectangle starts at (0, 0), so right and bottom are its width and height.
RECT ClientRectOf(HWND window) {
  RECT rect;
  GetClientRect(window, &rect);
  return rect;
}

TEST(GridWindow, AClickOnACellAsksOnSelectCellWithItsColumnAndRow) {
  FormOnScreen f;
  f.ClickCell(2, 3);
  f.ClickCell(1, 5);
  f.ClickCell(0, 4);  // a row label: fixed, not selectable
  EXPECT_EQ(f.selected, (std::vector<Selected>{{2, 3}, {1, 5}}));
  EXPECT_EQ(f.Grid().Col(), 1);
  EXPECT_EQ(f.Grid().Row(), 5);
  EXPECT_EQ(GetFocus(), f.GridWindow());
}

// From (1, 1) the keys visit (1, 2), (1, 3) and (2, 3). End adds no entry because column 2 is
// already the last one. Page Down then goes from row 3 towards 8 and stops at row 6, which needs
// top row 2 to be wholly in view.
TEST(GridWindow, KeysMoveTheCurrentCell) {
  FormOnScreen f;
  f.Grid().SetFocus();
  TypeKey(VK_DOWN);
  TypeKey(VK_DOWN);
  TypeKey(VK_RIGHT);
  TypeKey(VK_END);
  EXPECT_EQ(f.selected, (std::vector<Selected>{{1, 2}, {1, 3}, {2, 3}}));
  TypeKey(VK_NEXT);
  TypeKey(VK_HOME);
  EXPECT_EQ(f.Grid().Col(), 1);
  EXPECT_EQ(f.Grid().Row(), 6);
  EXPECT_EQ(f.Grid().TopRow(), 2) << "the view followed";
}

// The click only makes (1, 2) current, since the grid starts at (1, 1). The first character opens
// the editor and the later ones go to the editor's own window, which has the focus by then.
TEST(GridWindow, TypingIntoACellOpensTheEditorAndEnterCommits) {
  FormOnScreen f;
  f.ClickCell(1, 2);
  TypeText(L"1");
  ASSERT_TRUE(f.Grid().EditorMode());
  HWND editor = f.Grid().InplaceEditor()->Handle();
  EXPECT_EQ(GetFocus(), editor);
  RECT placed;
  GetWindowRect(editor, &placed);
  // GetWindowRect answers in screen coordinates while CellRect uses the grid's client area. The
  // rectangle is converted as two points.
  MapWindowPoints(nullptr, f.GridWindow(), reinterpret_cast<POINT*>(&placed), 2);
  const TRect cell = f.Grid().CellRect(1, 2);
  EXPECT_EQ((TRect{placed.left, placed.top, placed.right, placed.bottom}), cell)
      << "the editor lies over the cell";

  TypeText(L".5係数");
  EXPECT_EQ(WindowTextOf(editor), "1.5係数");
  EXPECT_EQ(f.Grid().Cells(1, 2), "") << "not written before Enter";
  TypeKey(VK_RETURN);
  EXPECT_FALSE(f.Grid().EditorMode());
  EXPECT_EQ(f.Grid().Cells(1, 2), "1.5係数");
  EXPECT_FALSE(IsWindowVisible(editor));
  EXPECT_EQ(GetFocus(), f.GridWindow());
}

TEST(GridWindow, EscapeCancelsAndMovingCommits) {
  FormOnScreen f;
  f.Grid().SetCells(1, 1, "old");
  f.Grid().SetFocus();
  TypeKey(VK_F2);
  ASSERT_TRUE(f.Grid().EditorMode());
  TypeText(L"9");
  TypeKey(VK_ESCAPE);
  EXPECT_EQ(f.Grid().Cells(1, 1), "old");

  // Escape has closed the editor, so the 4 starts a new edit that replaces "old", and the 2 is
  // added to it.
  TypeText(L"42");
  TypeKey(VK_DOWN);
  EXPECT_EQ(f.Grid().Cells(1, 1), "42");
  EXPECT_EQ(f.Grid().Row(), 2);
  EXPECT_EQ(GetFocus(), f.GridWindow());
}

// The border of column 1 lies at x = 97, and y = 10 is inside the heading row. Dragging by 40
// makes the width 72 + 40 = 112, so the line after the column is now at 25 + 112 = 137.
TEST(GridWindow, DraggingAHeadingBorderResizesTheColumn) {
  FormOnScreen f;
  const int border = f.Grid().CellRect(1, 0).Right;
  PostDrag(f.GridWindow(), border, 10, border + 40, 12);
  Pump();
  EXPECT_EQ(f.Grid().ColWidths(1), 112);
  EXPECT_TRUE(f.selected.empty());
  UpdateWindow(f.GridWindow());
  EXPECT_EQ(WindowPixel(f.GridWindow(), 25 + 112, 70), clSilver) << "the line moved with it";
}

TEST(GridWindow, TheVerticalScrollBarShowsWhileTheRowsExceedTheView) {
  FormOnScreen f;
  HWND grid = f.GridWindow();
  EXPECT_TRUE(HasStyle(grid, WS_VSCROLL)) << "7 rows, 5 in view";
  EXPECT_FALSE(HasStyle(grid, WS_HSCROLL));
  EXPECT_EQ(ClientRectOf(grid).right, f.Grid().ClientWidth());
  EXPECT_EQ(ClientRectOf(grid).bottom, f.Grid().ClientHeight());

  // Six rows take 6 * 21 = 126 pixels and fit into 133, so the bar has to go.
  f.Grid().SetRowCount(6);
  Pump();
  EXPECT_FALSE(HasStyle(grid, WS_VSCROLL));
  EXPECT_EQ(ClientRectOf(grid).right, f.Grid().ClientWidth());

  f.Grid().SetRowCount(30);
  Pump();
  EXPECT_TRUE(HasStyle(grid, WS_VSCROLL));
  // SendMessageW returns after the grid has handled the request, so nothing is pumped here. A page
  // of 5 and a line take the top row from 1 to 7. The bar counts from the first row below the
  // heading, hence position 6, and the bottom is 30 - 5 = 25.
  SendMessageW(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
  SendMessageW(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(f.Grid().TopRow(), 7);
  EXPECT_EQ(GetScrollPos(grid, SB_VERT), 6);
  SendMessageW(grid, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(f.Grid().TopRow(), 25);
}

// The colours of a rectangle of a window on the screen.
std::vector<TColor> PixelsOf(HWND window, const TRect& rect) {
  // Right and Bottom are exclusive. The fixed row by row order makes two readings of one rectangle
  // comparable pixel by pixel.
  std::vector<TColor> pixels;
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    for (int x = rect.Left; x < rect.Right; ++x) pixels.push_back(WindowPixel(window, x, y));
  }
  return pixels;
}

TEST(GridWindow, PaintsFixedCellsInButtonFaceWithLinesAndTextInTheFont) {
  FormOnScreen f;
  HWND grid = f.GridWindow();
  f.Grid().SetCells(2, 0, "　　フ ァ イ ル 名");
  f.Grid().SetCells(2, 3, "画像.bmp");
  Pump();
  // Paints what is still pending now, before the pixels are read.
  UpdateWindow(grid);
  // System colours are resolved to RGB first, since a pixel read back holds a plain colour.
  const TColor face = ColorToRGB(clBtnFace), window = ColorToRGB(clWindow);
  EXPECT_EQ(WindowPixel(grid, 12, 21 * 3 + 10), face) << "a row label";
  EXPECT_EQ(WindowPixel(grid, 24, 21 * 3 + 10), clBlack) << "the line after the fixed column";
  EXPECT_EQ(WindowPixel(grid, 97, 21 * 3 + 10), clSilver) << "a line between normal cells";
  EXPECT_EQ(WindowPixel(grid, 60, 21 * 4 + 10), window) << "an empty normal cell";

  const TRect heading = f.Grid().CellRect(2, 0);
  const std::vector<TColor> japanese = PixelsOf(grid, heading);
  const auto inked = [&](const std::vector<TColor>& pixels, TColor background) {
    return std::count_if(pixels.begin(), pixels.end(), [&](TColor c) { return c != background; });
  };
  EXPECT_GT(inked(japanese, face), 40) << "the heading's glyphs";
  // The same number of question marks (what an ANSI path would draw) looks different.
  f.Grid().SetCells(2, 0, "???????????");
  Pump();
  UpdateWindow(grid);
  EXPECT_NE(PixelsOf(grid, heading), japanese);
  EXPECT_GT(inked(PixelsOf(grid, f.Grid().CellRect(2, 3)), window), 20) << "a file name";
}

TEST(ScrollBoxWindow, AnAutoSizedImageShowsAtOneToOneWithBarsWhenLarger) {
  FormOnScreen f;
  HWND box = f.form->ScrollBox1->Handle();
  f.LoadImage(50, 40);
  // The image gave up the 105 x 105 of the layout for the size of the picture.
  EXPECT_EQ(f.form->Image1->BoundsRect(), (TRect{0, 0, 50, 40}));
  EXPECT_FALSE(HasStyle(box, WS_VSCROLL | WS_HSCROLL));
  UpdateWindow(box);
  EXPECT_EQ(WindowPixel(box, 5, 7), TestBitmapPixel(5, 7));
  EXPECT_EQ(WindowPixel(box, 49, 39), TestBitmapPixel(49, 39));
  EXPECT_EQ(WindowPixel(box, 60, 39), ColorToRGB(f.form->ScrollBox1->Color())) << "beside it";

  f.LoadImage(400, 300);
  EXPECT_TRUE(HasStyle(box, WS_VSCROLL));
  EXPECT_TRUE(HasStyle(box, WS_HSCROLL));
  EXPECT_EQ(ClientRectOf(box).right, f.form->ScrollBox1->ClientWidth());
  EXPECT_EQ(ClientRectOf(box).bottom, f.form->ScrollBox1->ClientHeight());
  UpdateWindow(box);
  EXPECT_EQ(WindowPixel(box, 150, 100), TestBitmapPixel(150, 100));

  SendMessageW(box, WM_VSCROLL, SB_LINEDOWN, 0);
  Pump();
  UpdateWindow(box);
  // The size of a line step is read back, not assumed: whatever it is, the top row of the view
  // must show that row of the picture.
  const int line = f.form->ScrollBox1->VertPosition();
  EXPECT_GT(line, 0);
  EXPECT_EQ(WindowPixel(box, 5, 0), TestBitmapPixel(5, line)) << "scrolled picture";
}

// What the thumb-drag test looks at from inside the scroll bar's drag loop.
int positionWhileHeld = -1;
// A timer callback takes no argument of the test's own, so the box goes in and the position comes
// out through these variables. A position of -1 means that the callback has not looked yet.
TScrollBox* draggedBox = nullptr;

// Stops the timer first, so that it looks once. The position must be read before the button is
// released, because the release ends the drag.
void CALLBACK LookAndRelease(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  positionWhileHeld = draggedBox->VertPosition();
  SendMouseButton(false);
}

TEST(ScrollBoxWindow, TheViewFollowsTheThumbWhileItIsDragged) {
  FormOnScreen f;
  f.LoadImage(400, 900);
  HWND box = f.form->ScrollBox1->Handle();
  SCROLLBARINFO info{};
  // GetScrollBarInfo needs the structure's size filled in beforehand.
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &info));
  const int x = (info.rcScrollBar.left + info.rcScrollBar.right) / 2;
  // The bar's rectangle is in screen coordinates, but the thumb's ends count from the top of the
  // bar, so the two are added.
  const int thumb = info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2;

  // The press, a move and (from a timer inside the bar's own drag loop)
  // a look at the position before the release.
  positionWhileHeld = -1;
  draggedBox = f.form->ScrollBox1;
  SendMouseMove(x, thumb);
  SendMouseButton(true);
  SendMouseMove(x, thumb + 40);
  // Must be set before pumping starts: the bar's drag loop keeps control until the button is
  // released, and this timer is what releases it.
  SetTimer(nullptr, 0, 500, &LookAndRelease);
  ASSERT_TRUE(PumpUntil([] { return positionWhileHeld >= 0; }));
  Pump();
  EXPECT_GT(positionWhileHeld, 0) << "the view moved before the thumb was let go";
  EXPECT_EQ(f.form->ScrollBox1->VertPosition(), positionWhileHeld);
  // Scrolling moves the image itself, so its top is the negative position.
  EXPECT_EQ(f.form->Image1->Top(), -positionWhileHeld);
}

}  // namespace
