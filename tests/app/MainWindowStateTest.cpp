// The main window as its stored layout builds it and as FormCreate leaves it, the row table's
// selection handler driven through the grid's own selection paths (current-cell moves, keys,
// mouse presses), the Run button over real BMP files, and the Quit and How-to-use buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/ResultForm.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/UiHelpers.h"
#include "vcl/window/ControlCanvas.h"

namespace {

using namespace controls;
using namespace vcl;
using namespace velmora;
using test_support::GreyImage;
using test_support::ProgramWindows;
using test_support::TempFolder;

// The letters are the full-width forms. The same name typed in ASCII letters would not compare
// equal.
constexpr const char* kWindowFontName = "ＭＳ Ｐゴシック";

// Looks among the components the form owns. The result is null both when no component has the name
// and when the one found is no control, such as a dialog, so callers must check it.
TControl* FindControl(TForm& form, const std::string& name) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (form.Components(i)->Name() == name) return dynamic_cast<TControl*>(form.Components(i));
  }
  return nullptr;
}

// A negative height is the Windows way of giving the character height without the internal
// leading. The table and the edit box use -13, the rest of the window -12.
void ExpectWindowFont(const TFont& font, int height) {
  EXPECT_EQ(font.Name(), kWindowFontName);
  EXPECT_EQ(font.Charset(), kShiftJisCharset);
  EXPECT_EQ(font.Height(), height);
}

// ---- Layout ----------------------------------------------------------------------------------

TEST(MainWindowLayout, FormSizeCaptionColourFontAndCentredPlace) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  EXPECT_EQ(Form1->Caption(), "Velmora");
  EXPECT_EQ(Form1->ClientWidth(), 403);
  EXPECT_EQ(Form1->ClientHeight(), 276);
  EXPECT_EQ(Form1->BorderStyle(), bsSizeable);
  EXPECT_EQ(Form1->Color(), clBtnFace);
  ExpectWindowFont(Form1->Font(), -12);
  EXPECT_EQ(w.App().MainForm(), Form1);
  // Shown once: centred on the screen, and from then on where it is.
  EXPECT_EQ(Form1->Left(), (Screen().Width() - Form1->Width()) / 2);
  EXPECT_EQ(Form1->Top(), (Screen().Height() - Form1->Height()) / 2);
  EXPECT_EQ(Form1->Position(), poDesigned);
}

// One row of the layout table. The name finds the component on the form and also names the
// generated test, so it must be unique and made of letters, digits and underscores.
struct ComponentCase {
  const char* name;
  int left, top, width, height;  // width and height 0: sized by its text
  TAnchors anchors;
  const char* caption;
  int fontHeight;
};

class MainWindowComponents : public testing::TestWithParam<ComponentCase> {};

// Builds the windows anew for each component, so one misplaced control fails under its own name
// and does not hide the others.
TEST_P(MainWindowComponents, SitWhereTheLayoutPutsThemWithTheirTextsAndFonts) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  const ComponentCase& c = GetParam();
  TControl* control = FindControl(*Form1, c.name);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Parent(), Form1);
  // A label is sized by its text in its font, as the designer measured it (256 x 12 in the
  // font the window was designed with).
  test_support::ExpectPlaced(*control, c.left, c.top, c.width, c.height);
  EXPECT_EQ(control->Anchors(), c.anchors);
  EXPECT_EQ(control->Caption(), c.caption);
  ExpectWindowFont(control->Font(), c.fontHeight);
  EXPECT_TRUE(control->Visible());
}

// Anchored on all four sides, the table stretches with the window. The controls below it hold to
// the left and bottom edges instead, so they move down as it grows.
constexpr TAnchors kAllSides = akLeft | akTop | akRight | akBottom;

INSTANTIATE_TEST_SUITE_P(
    Components, MainWindowComponents,
    testing::Values(ComponentCase{"StringGrid1", 0, 32, 402, 137, kAllSides, "", -13},
                    ComponentCase{"BitBtn1", 24, 224, 81, 33, akLeft | akBottom, "実行", -12},
                    ComponentCase{"BitBtn2", 288, 224, 81, 33, akLeft | akBottom, "終了", -12},
                    ComponentCase{"BitBtn3", 160, 224, 81, 33, akLeft | akBottom, "画像保存", -12},
                    ComponentCase{"Edit1", 104, 184, 65, 25, akLeft | akBottom, "", -13},
                    ComponentCase{"BitBtn4", 344, 0, 49, 25, akLeft | akTop, "ﾊﾞｰｼﾞｮﾝ", -12},
                    ComponentCase{"BitBtn5", 288, 0, 49, 25, akLeft | akTop, "使い方", -12},
                    ComponentCase{"CheckBox1", 256, 192, 97, 17, akLeft | akBottom, "明度調整",
                                  -12},
                    ComponentCase{"Label1", 0, 8, 0, 0, akLeft | akTop,
                                  " 係数は実数値を入力、ファイル名はクリックで選択", -12},
                    ComponentCase{"Label2", 64, 192, 0, 0, akLeft | akBottom, "定数項", -12}),
    [](const testing::TestParamInfo<ComponentCase>& info) { return std::string(info.param.name); });

TEST(MainWindowLayout, TabOrderRunsThroughTheTableTheButtonsTheEditBoxAndTheCheckBox) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  const std::vector<TWinControl*> expected = {Form1->StringGrid1, Form1->BitBtn1,  Form1->BitBtn2,
                                              Form1->BitBtn3,     Form1->Edit1,    Form1->BitBtn4,
                                              Form1->BitBtn5,     Form1->CheckBox1};
  std::vector<TWinControl*> order;
  // Null asks for the first tab stop. After that each answer is the starting point of the next
  // question, so the loop walks the order as repeated Tab presses would.
  TWinControl* control = nullptr;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    control = Form1->FindNextControl(control, true);
    order.push_back(control);
  }
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Form1->FindNextControl(Form1->CheckBox1, true), Form1->StringGrid1) << "wraps";
  // The walk gives the order and this gives the stored numbers, which must run from 0 without
  // gaps.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i]->TabOrder(), static_cast<int>(i)) << expected[i]->Name();
  }
  EXPECT_EQ(Form1->ActiveControl(), Form1->StringGrid1) << "the first tab stop has the focus";
}

TEST(MainWindowLayout, TableSettings) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TStringGrid& grid = *Form1->StringGrid1;
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.DefaultRowHeight(), 20);
  // The whole set is compared, so an option added fails here as well as one removed. goEditing is
  // what lets the user type into the cells.
  EXPECT_EQ(grid.Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                goRangeSelect | goColSizing | goEditing);
  EXPECT_EQ(grid.ScrollBars(), ssVertical);
  // Seven rows of 20 pixels need at least 140, and the table is 137 high with its borders
  // included.
  EXPECT_TRUE(grid.VertScrollBar().Visible()) << "seven rows do not fit";
  EXPECT_FALSE(grid.HorzScrollBar().Visible());
}

TEST(MainWindowLayout, RunIsTheOkKindAndTheDefaultButton) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TBitBtn& run = *Form1->BitBtn1;
  EXPECT_EQ(run.Kind(), bkOK);
  EXPECT_TRUE(run.Default());
  EXPECT_EQ(Form1->DefaultButton(), &run);
  // With no cancel button on the form, Esc presses nothing.
  EXPECT_EQ(Form1->CancelButton(), nullptr);
  TBitmap ok;
  BuildOkGlyph(ok);
  TBitmap& glyph = run.Glyph();
  // The sizes are asserted first because the loop reads both bitmaps with the same coordinates.
  // The assertion inside the loop ends the test at the first differing pixel, so a wrong glyph
  // gives one message and not hundreds.
  ASSERT_EQ(glyph.Width(), ok.Width());
  ASSERT_EQ(glyph.Height(), ok.Height());
  for (int y = 0; y < ok.Height(); ++y) {
    for (int x = 0; x < ok.Width(); ++x) ASSERT_EQ(glyph.Pixel(x, y), ok.Pixel(x, y)) << x << y;
  }
  for (TBitBtn* other : {Form1->BitBtn2, Form1->BitBtn3, Form1->BitBtn4, Form1->BitBtn5}) {
    EXPECT_EQ(other->Kind(), bkCustom) << other->Name();
    EXPECT_FALSE(other->Default()) << other->Name();
  }
}

TEST(MainWindowLayout, QuitAndSaveHave20By20SixteenColourGlyphsVersionAndHelpNone) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  for (TBitBtn* button : {Form1->BitBtn2, Form1->BitBtn3}) {
    EXPECT_EQ(button->Glyph().Width(), 20) << button->Name();
    EXPECT_EQ(button->Glyph().Height(), 20) << button->Name();
    EXPECT_EQ(button->Glyph().PixelFormat(), pf4bit) << button->Name();
  }
  // One differing point is enough to tell the pictures apart. Redrawing either glyph so that both
  // have the same colour at the centre would fail this even if the rest differs.
  EXPECT_NE(Form1->BitBtn2->Glyph().Pixel(10, 10), Form1->BitBtn3->Glyph().Pixel(10, 10))
      << "two different pictures";
  for (TBitBtn* button : {Form1->BitBtn4, Form1->BitBtn5}) {
    EXPECT_TRUE(button->Glyph().Empty()) << button->Name();
  }
}

TEST(MainWindowLayout, ConstantBoxIsEmptyWithoutAutoHeightAndTheBrightnessBoxUnticked) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  EXPECT_EQ(Form1->Edit1->Text(), "");
  EXPECT_FALSE(Form1->Edit1->AutoSize());
  EXPECT_EQ(Form1->Edit1->Height(), 25) << "a 13-pixel font does not resize it";
  EXPECT_FALSE(Form1->CheckBox1->Checked());
}

TEST(MainWindowLayout, DialogsAndPluginSetAreOwnedByTheWindowWithTheirSettings) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  EXPECT_EQ(Form1->OpenPictureDialog1->Owner(), Form1);
  EXPECT_EQ(Form1->OpenPictureDialog1->Name(), "OpenPictureDialog1");
  const TSaveDialog& save = *Form1->SaveDialog1;
  EXPECT_EQ(save.Owner(), Form1);
  EXPECT_EQ(save.Name(), "SaveDialog1");
  EXPECT_EQ(save.DefaultExt(), "bmp");
  EXPECT_EQ(save.Filter(), "ビットマップ(*.bmp)|*.bmp");
  EXPECT_EQ(save.Options(), kDefaultOpenOptions);
  // Checked apart from the full set above, so that adding the prompt to kDefaultOpenOptions is
  // noticed here although the two sets would still be equal.
  EXPECT_EQ(save.Options() & ofOverwritePrompt, 0u) << "replaces a file without asking";
  EXPECT_EQ(save.FileName(), "");
  const spi::TSPIs& plugins = *Form1->SPIs1;
  EXPECT_EQ(plugins.Owner(), Form1);
  EXPECT_EQ(plugins.Name(), "SPIs1");
  EXPECT_FALSE(plugins.GraphicPreview());
  EXPECT_EQ(plugins.SearchOptions(), spi::spsSusieDir | spi::spsAppDir);
  // The global instance must be the very object the form owns, hence the comparison of addresses.
  EXPECT_EQ(spi::SPIsInstance(), &plugins);
}

TEST(MainWindowCreate, HeadingsFirstLabelColumnWidthsAndLastRow) {
  // LastRow is a global that outlives the windows, so FormCreate has to set it back to 1. Without
  // that a new window would start with the row count of the one before it.
  LastRow = 9;  // what an earlier window left
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TStringGrid& grid = *Form1->StringGrid1;
  EXPECT_EQ(grid.Cells(0, 0), "");
  EXPECT_EQ(grid.Cells(1, 0), "　係　数");
  EXPECT_EQ(grid.Cells(2, 0), "　　フ ァ イ ル 名");
  // The label is the row number after a space. Row 1 has it from the start because it is the
  // current row; the others get theirs when their coefficient cell is selected.
  EXPECT_EQ(grid.Cells(0, 1), " 1");
  for (int row = 2; row < grid.RowCount(); ++row) EXPECT_EQ(grid.Cells(0, row), "") << row;
  for (int row = 1; row < grid.RowCount(); ++row) {
    EXPECT_EQ(grid.Cells(1, row), "") << row;
    EXPECT_EQ(grid.Cells(2, row), "") << row;
  }
  // The widths add up to 24 + 72 + 274 = 370 of the table's 402 pixels. The rest leaves room for
  // the grid lines, the border and the vertical scroll bar, so no horizontal one is needed.
  EXPECT_EQ(grid.ColWidths(0), 24);
  EXPECT_EQ(grid.ColWidths(1), 72);
  EXPECT_EQ(grid.ColWidths(2), 274);
  EXPECT_EQ(LastRow, 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(w.errorBoxes.empty());
}

// ---- Selecting cells -------------------------------------------------------------------------

// Where the user puts the current cell, through the grid's own paths.
enum class Move { Current, KeyDown, Click };

struct Selection {
  Move how;
  int col, row;  // target cell (for KeyDown: the cell reached by one press of Down)
};

// Moves the current cell in the way asked for. A failed assertion in here returns from this helper
// and not from the test, which goes on with the failure recorded.
void Select(const Selection& s) {
  TStringGrid& grid = *Form1->StringGrid1;
  switch (s.how) {
    case Move::Current:
      grid.SetCurrent(s.col, s.row);
      break;
    case Move::KeyDown:
      // Down moves by one row, so the move makes sense only from the cell directly above the
      // target. A list of KeyDown moves must therefore run row by row.
      ASSERT_EQ(grid.Col(), s.col);
      ASSERT_EQ(grid.Row(), s.row - 1);
      grid.DoKeyDown(vkDown, 0);
      break;
    case Move::Click: {
      const TRect cell = grid.CellRect(s.col, s.row);
      // A cell that is scrolled out has an empty rectangle, and its middle would be a point
      // belonging to some other cell. Rows far down must be reached by another kind of move.
      ASSERT_FALSE(cell.Right <= cell.Left) << "cell not in view";
      const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
      // Press and release at the same point, so that the click ends without dragging out a range.
      grid.DoMouseDown(mbLeft, ssLeft, x, y);
      grid.DoMouseUp(mbLeft, 0, x, y);
      break;
    }
  }
}

// The label cells of rows 1 to 12.
std::vector<std::string> Labels() {
  std::vector<std::string> labels;
  // Twelve rows reach one past the largest table of the cases, which has 12 rows numbered 0 to 11.
  // A label written below the end of a table is caught as well.
  for (int row = 1; row <= 12; ++row) labels.push_back(Form1->StringGrid1->Cells(0, row));
  return labels;
}

// A list of moves and the state expected after the last of them. The labels tell which rows were
// visited, rowCount how often the last row was selected, and lastRow the lowest row reached.
struct CoefficientCase {
  const char* why;
  std::vector<Selection> moves;
  std::vector<std::string> labels;  // rows 1 to 12
  int rowCount;
  int lastRow;
};

class MainWindowCoefficientCell : public testing::TestWithParam<CoefficientCase> {};

TEST_P(MainWindowCoefficientCell, LabelsTheRowGrowsAtTheLastRowAndRaisesLastRow) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  const CoefficientCase& c = GetParam();
  for (const Selection& move : c.moves) {
    Select(move);
    // Checked after every move and not just at the end, because a KeyDown move starts from where
    // the one before it arrived.
    ASSERT_EQ(Form1->StringGrid1->Col(), move.col) << "the selection proceeds";
    ASSERT_EQ(Form1->StringGrid1->Row(), move.row);
  }
  EXPECT_EQ(Form1->StringGrid1->RowCount(), c.rowCount);
  EXPECT_EQ(Labels(), c.labels);
  EXPECT_EQ(LastRow, c.lastRow);
  // The preview switch belongs to the file dialog, and selecting coefficient cells must not turn
  // it on.
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview());
  EXPECT_TRUE(w.errorBoxes.empty());
}

// A selection adds a row when it hits the last one. In the first case row 6 of 7 makes 8 rows; on
// the second visit row 6 is no longer the last, so 8 remains. With the Down key rows 2 to 5 add
// nothing and rows 6 to 10 add one each, giving 12. LastRow is a maximum: row 4 and then row 2
// leaves it at 4.
INSTANTIATE_TEST_SUITE_P(
    Moves, MainWindowCoefficientCell,
    testing::Values(
        CoefficientCase{"Row6OfSevenGrowsTheTableOnce",
                        {{Move::Current, 1, 6}, {Move::Current, 1, 1}, {Move::Current, 1, 6}},
                        {" 1", "", "", "", "", " 6", "", "", "", "", "", ""},
                        8,
                        6},
        CoefficientCase{"ClickOnRow3LabelsItOnly",
                        {{Move::Click, 1, 3}},
                        {" 1", "", " 3", "", "", "", "", "", "", "", "", ""},
                        7,
                        3},
        CoefficientCase{"LowerRowAfterAHigherOneKeepsLastRow",
                        {{Move::Click, 1, 4}, {Move::Click, 1, 2}},
                        {" 1", " 2", "", " 4", "", "", "", "", "", "", "", ""},
                        7,
                        4},
        CoefficientCase{"DownKeyToRow10GrowsOneRowAtATime",
                        {{Move::KeyDown, 1, 2},
                         {Move::KeyDown, 1, 3},
                         {Move::KeyDown, 1, 4},
                         {Move::KeyDown, 1, 5},
                         {Move::KeyDown, 1, 6},
                         {Move::KeyDown, 1, 7},
                         {Move::KeyDown, 1, 8},
                         {Move::KeyDown, 1, 9},
                         {Move::KeyDown, 1, 10}},
                        {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", " 10", "", ""},
                        12,
                        10}),
    [](const testing::TestParamInfo<CoefficientCase>& info) {
      return std::string(info.param.why);
    });

// The open-picture dialog as a Runner: what each use was asked, with the preview switch seen
// from inside, and what it answers.
struct PictureDialog {
  // The request is a copy taken before the answer is written, so its FileName is what the dialog
  // would have started with.
  struct Use {
    TFileDialogRequest request;
    bool previewOn;
  };
  std::vector<Use> uses;
  bool choose = true;
  std::string chosen;
  bool fail = false;

  // Call it after the windows exist, since it reaches through Form1. The Runner keeps a pointer to
  // this object, so the object must stay where it is while the dialog can be opened. Its fields
  // are read at each use and may be changed between uses.
  void Install() {
    Form1->OpenPictureDialog1->Runner = [this](TFileDialogRequest& request) {
      uses.push_back({request, Form1->SPIs1->GraphicPreview()});
      // The use is recorded before the throw, so a failing dialog still counts and still shows the
      // state of the preview switch.
      if (fail) throw EInvalidOperation("the dialog could not open");
      if (choose) request.FileName = chosen;
      return choose;
    };
  }
};

// A format registered for the length of a test, as a plug-in's would be.
class TestFormat {
 public:
  // The class is kept because the format is taken out of the registry by class, not by extension.
  explicit TestFormat(const char* extension, TGraphicClass graphicClass) : class_(graphicClass) {
    TPicture::RegisterFileFormat(extension, "test format", graphicClass);
  }
  ~TestFormat() { TPicture::UnregisterGraphicClass(class_); }
  // A copy would unregister the same class a second time, and too early.
  TestFormat(const TestFormat&) = delete;
  TestFormat& operator=(const TestFormat&) = delete;

 private:
  TGraphicClass class_;
};

// A class of its own, so that unregistering it leaves the entry of TBitmap itself in the registry.
class TFilterTestBitmap : public TBitmap {
  VCL_GRAPHIC_CLASS(TFilterTestBitmap, TBitmap)
};

TEST(MainWindowFileCell, AChosenFileIsStoredAndTheCurrentCellStays) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TempFolder folder;
  const std::string file = folder.Bmp("row3.bmp", GreyImage::Uniform(2, 2, 9));
  const TestFormat registered("vtf", TFilterTestBitmap::StaticClass());
  PictureDialog dialog;
  dialog.chosen = file;
  dialog.Install();
  TStringGrid& grid = *Form1->StringGrid1;

  // Clicking the file cell runs the dialog from inside the selection handler. A chosen file goes
  // into the clicked cell and the selection is then refused, which is why the current cell is
  // still column 1, row 1 afterwards.
  Select({Move::Click, 2, 3});
  ASSERT_EQ(dialog.uses.size(), 1u);
  EXPECT_EQ(grid.Cells(2, 3), file);
  EXPECT_EQ(grid.Col(), 1) << "the current cell does not move";
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Cells(0, 3), "") << "no label";
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(LastRow, 1);
  EXPECT_FALSE(grid.EditorMode());

  // Every format of the registry at that moment, the test format among them.
  const TFileDialogRequest& asked = dialog.uses[0].request;
  // The expected filter is built while the test format is still registered. A filter fixed when
  // the window was created would lack "*.vtf", because the format was added later.
  EXPECT_EQ(asked.Filter, GraphicFilter(TGraphic::StaticClass()));
  EXPECT_NE(asked.Filter.find("*.vtf"), String::npos) << asked.Filter;
  EXPECT_NE(asked.Filter.find("*.bmp"), String::npos) << asked.Filter;
  EXPECT_FALSE(asked.Save);
  EXPECT_TRUE(dialog.uses[0].previewOn) << "the plug-ins' previews while the dialog runs";
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview()) << "and off afterwards";

  // The last row's file cell: still no growth, no label; the dialog starts at the last choice.
  dialog.chosen = folder.File("row6.bmp");
  Select({Move::Current, 2, 6});
  ASSERT_EQ(dialog.uses.size(), 2u);
  EXPECT_EQ(dialog.uses[1].request.FileName, file);
  EXPECT_EQ(grid.Cells(2, 6), dialog.chosen);
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.Cells(0, 6), "");
  EXPECT_EQ(LastRow, 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(w.errorBoxes.empty());
}

TEST(MainWindowFileCell, CancellingMovesTheCurrentCellThereForTypingAName) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  PictureDialog dialog;
  dialog.choose = false;
  dialog.Install();
  TStringGrid& grid = *Form1->StringGrid1;
  grid.SetCells(2, 3, "old");

  // A cancelled dialog lets the selection go ahead, the opposite of a chosen file, so that the
  // user can type into the cell instead. The old text stays until then.
  Select({Move::Click, 2, 3});
  ASSERT_EQ(dialog.uses.size(), 1u);
  EXPECT_TRUE(dialog.uses[0].previewOn);
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview());
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Cells(2, 3), "old");
  EXPECT_EQ(grid.Cells(0, 3), "");
  EXPECT_EQ(LastRow, 1);

  // Typing replaces the text; Enter stores it.
  grid.DoKeyPress(U'b');
  ASSERT_TRUE(grid.EditorMode());
  EXPECT_EQ(grid.InplaceEditor()->Text(), "b");
  grid.InplaceEditor()->SetText("b.bmp");
  grid.InplaceEditor()->DoKeyDown(vkReturn, 0);
  EXPECT_EQ(grid.Cells(2, 3), "b.bmp");
  EXPECT_EQ(dialog.uses.size(), 1u) << "typing opens no dialog";
}

TEST(MainWindowFileCell, ADialogThatFailsLeavesThePreviewOffAndTheErrorReachesTheErrorBox) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  PictureDialog dialog;
  dialog.fail = true;
  dialog.Install();
  TStringGrid& grid = *Form1->StringGrid1;

  // Run through Handled so that the exception ends in an error box, as the checks below need, and
  // does not escape into the test.
  w.Handled([] { Select({Move::Click, 2, 2}); });
  ASSERT_EQ(dialog.uses.size(), 1u);
  EXPECT_TRUE(dialog.uses[0].previewOn);
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview());
  ASSERT_EQ(w.errorBoxes.size(), 1u);
  // The box adds the full stop; the exception's own message has none.
  EXPECT_EQ(w.errorBoxes[0].text, "the dialog could not open.");
  EXPECT_EQ(w.errorBoxes[0].caption, "Velmora");
  EXPECT_EQ(grid.Col(), 1) << "the selection stopped with the error";
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Cells(2, 2), "");

  // The next use works as before.
  dialog.fail = false;
  // The Runner installed above is still in use and reads the new fields. The path need not exist,
  // since the name is only stored.
  dialog.chosen = "C:\\pictures\\a.bmp";
  Select({Move::Click, 2, 2});
  EXPECT_EQ(grid.Cells(2, 2), dialog.chosen);
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview());
}

// ---- Run -------------------------------------------------------------------------------------

// A bitmap format for files of the extension "ttl": each load notes the application title and
// the screen pointer at that moment, then reads the file as a BMP.
struct LoadSeen {
  std::string title;
  TCursor cursor;
  bool operator==(const LoadSeen&) const = default;
};
// A global because the program creates the bitmaps through the format registry, where a test has
// no way to hand them a recorder. RunWindows empties it so that no load of an earlier test is
// counted.
std::vector<LoadSeen> loadsSeen;

class TTitleNotingBitmap : public TBitmap {
  VCL_GRAPHIC_CLASS(TTitleNotingBitmap, TBitmap)
 public:
  void LoadFromFile(const String& fileName) override {
    // Noted before the file is read, so a load that then fails is still in the list.
    loadsSeen.push_back({Application().Title(), Screen().Cursor()});
    TBitmap::LoadFromFile(fileName);
  }
};

// The windows with the title-noting format registered and no load seen yet.
struct RunWindows {
  ProgramWindows w;
  TestFormat format{"ttl", TTitleNotingBitmap::StaticClass()};
  TempFolder folder;
  RunWindows() { loadsSeen.clear(); }
  void Run() { w.Press(*Form1->BitBtn1); }
};

// Grey levels from 10 at the top left to 10 + 60 + 80 = 150 at the bottom right. The steps across
// and down differ, so a picture with its axes swapped gives other sums.
GreyImage Ramp() {
  return GreyImage::Drawn(4, 3, [](int x, int y) { return 10 + 20 * x + 40 * y; });
}

TEST(MainWindowRun, ThreeRowsReportTheirProgressInTheTitleThenShowTheWeightedSum) {
  RunWindows r;
  ASSERT_TRUE(r.w.Created());
  r.w.SetRow(1, "1.5", r.folder.Bmp("ramp.ttl", Ramp()));
  r.w.SetRow(2, "2", r.folder.Bmp("flat.ttl", GreyImage::Uniform(4, 3, 30)));
  r.w.SetRow(
      3, "-0.25",
      r.folder.Bmp("product.ttl", GreyImage::Drawn(4, 3, [](int x, int y) { return 5 * x * y; })));
  Form1->Edit1->SetText("3");
  Form1->StringGrid1->SetCurrent(1, 3);  // LastRow 3, as when the third coefficient was typed
  ASSERT_EQ(LastRow, 3);

  r.Run();
  EXPECT_TRUE(r.w.errorBoxes.empty());
  EXPECT_EQ(loadsSeen,
            (std::vector<LoadSeen>{
                {"1/3枚", crHourGlass}, {"2/3枚", crHourGlass}, {"3/3枚", crHourGlass}}));
  EXPECT_EQ(r.w.App().Title(), "Velmora");
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(LastRow, 3);

  // Sums in 1/256 grey levels: 384 p1 + 15360 - (64 p3 - 1 when p3 > 0), plus K = 768, floored
  // to a level and clamped.
  TBitmap& result = *Form2->Image1->Picture().Bitmap();
  ASSERT_EQ(result.Width(), 4);
  ASSERT_EQ(result.Height(), 3);
  // 19968 is exactly 78 levels of 256. 50049 is 195.5 levels and a little more, and 57729 likewise
  // 225.5, so rounding to the nearest level would give 196 and 226 instead of 195 and 225. 71809
  // is about 280 levels and is clamped to 255.
  struct Pixel {
    int x, y, grey;
  };
  const Pixel pixels[] = {
      {0, 0, 78},   // p1 10, p3 0: 3840 + 15360 + 768 = 19968
      {2, 1, 195},  // p1 90, p3 10: 34560 + 15360 - 639 + 768 = 50049
      {1, 2, 225},  // p1 110, p3 10: 42240 + 15360 - 639 + 768 = 57729
      {3, 2, 255},  // p1 150, p3 30: 57600 + 15360 - 1919 + 768 = 71809, over 255
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(result.Pixel(p.x, p.y), static_cast<TColor>(p.grey * 0x010101)) << p.x << "," << p.y;
  }
}

TEST(MainWindowRun, EnterInTheConstantBoxPressesRun) {
  RunWindows r;
  ASSERT_TRUE(r.w.Created());
  r.w.SetRow(1, "1", r.folder.Bmp("a.ttl", GreyImage::Uniform(2, 2, 7)));
  // The edit box does not use Enter itself, so the key goes to the form's default button, which is
  // Run.
  Form1->Edit1->SetFocus();
  Form1->Edit1->DoKeyDown(vkReturn, 0);
  EXPECT_EQ(loadsSeen.size(), 1u);
  EXPECT_TRUE(Form2->Visible());
}

struct EmptyRowOneCase {
  const char* why;
  const char* coefficient;
  bool file;
};

class MainWindowRunNotStarted : public testing::TestWithParam<EmptyRowOneCase> {};

// Row 2 is complete and LastRow covers it, so the gap in row 1 is the one thing that can stop the
// run. Pointer and title get values that a run would replace, which shows that it returned before
// touching either.
TEST_P(MainWindowRunNotStarted, WithoutBothCellsOfRowOneNothingHappensAtAll) {
  RunWindows r;
  ASSERT_TRUE(r.w.Created());
  const EmptyRowOneCase& c = GetParam();
  const std::string file = r.folder.Bmp("a.ttl", GreyImage::Uniform(2, 2, 7));
  r.w.SetRow(1, c.coefficient, c.file ? file : "");
  r.w.SetRow(2, "1", file);
  LastRow = 2;
  Screen().SetCursor(crHandPoint);  // a run would leave crDefault
  r.w.App().SetTitle("before");     // and "Velmora"

  r.Run();
  EXPECT_TRUE(loadsSeen.empty());
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  EXPECT_EQ(r.w.App().Title(), "before");
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Form2->Image1->Picture().Graphic(), nullptr);
  EXPECT_EQ(LastRow, 2) << "not trimmed";
  EXPECT_TRUE(r.w.errorBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(RowOne, MainWindowRunNotStarted,
                         testing::Values(EmptyRowOneCase{"NoCoefficient", "", true},
                                         EmptyRowOneCase{"NoFile", "1", false},
                                         EmptyRowOneCase{"Neither", "", false}),
                         [](const testing::TestParamInfo<EmptyRowOneCase>& info) {
                           return std::string(info.param.why);
                         });

// Prepare is a plain function pointer, so the lambdas below cannot capture anything and get the
// windows and the folder as arguments. The titles list the loads that were reached before the
// error, which tells how far the run came.
struct FailingRunCase {
  const char* why;
  // Fills the table (row 1 is complete in every case) and returns the error box's text.
  std::string (*prepare)(ProgramWindows& w, const TempFolder& folder);
  int lastRowBefore;
  int lastRowAfter;
  std::vector<std::string> titlesAtLoads;
};

// The shared start of the failing cases: one complete row with a flat 3 by 2 picture. The empty
// string makes its signature match prepare; the cases ignore it and return their own message.
std::string RowOneOnly(ProgramWindows& w, const TempFolder& folder) {
  w.SetRow(1, "1", folder.Bmp("one.ttl", GreyImage::Uniform(3, 2, 50)));
  return "";
}

class MainWindowRunFails : public testing::TestWithParam<FailingRunCase> {};

TEST_P(MainWindowRunFails, TheErrorBoxShowsTheEnginesMessageAfterTitleAndPointerAreBack) {
  RunWindows r;
  ASSERT_TRUE(r.w.Created());
  const FailingRunCase& c = GetParam();
  const std::string message = c.prepare(r.w, r.folder);
  // Set after the table is filled, so that the run starts from the case's value whatever the
  // filling did to it.
  LastRow = c.lastRowBefore;

  r.Run();
  ASSERT_EQ(r.w.errorBoxes.size(), 1u);
  const test_support::ErrorBoxSeen& box = r.w.errorBoxes[0];
  EXPECT_EQ(box.text, message);
  EXPECT_EQ(box.caption, "Velmora");
  EXPECT_EQ(box.title, "Velmora") << "the title is back before the box shows";
  EXPECT_EQ(box.cursor, crDefault) << "so is the pointer";
  std::vector<std::string> titles;
  // Loads of "ttl" files are the ones noted. A row that names a .bmp or .xyz file leaves no title
  // here, even though the run reached it.
  for (const LoadSeen& load : loadsSeen) titles.push_back(load.title);
  EXPECT_EQ(titles, c.titlesAtLoads);
  EXPECT_EQ(r.w.App().Title(), "Velmora");
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_FALSE(Form2->Visible()) << "a failed run does not show the result window";
  EXPECT_EQ(LastRow, c.lastRowAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MainWindowRunFails,
    testing::Values(FailingRunCase{"MissingBitmapFile",
                                   [](ProgramWindows& w, const TempFolder& folder) {
                                     // Row 1 loads and is noted as "1/2枚"; row 2 then fails
                                     // because its file does not exist. The message quotes the
                                     // full path as it stands in the cell.
                                     RowOneOnly(w, folder);
                                     const std::string missing = folder.File("missing.bmp");
                                     w.SetRow(2, "1", missing);
                                     return "ファイル " + missing + " は開けません.";
                                   },
                                   2,
                                   2,
                                   {"1/2枚"}},
                    FailingRunCase{
                        "CoefficientNotANumberAfterEmptyRowsWereTrimmed",
                        [](ProgramWindows& w, const TempFolder& folder) {
                          // The run drops incomplete rows from the end: row 5 has no coefficient
                          // and row 4 no file, so LastRow goes from 5 to 3 and the titles count to
                          // 3. The bad coefficient is in row 3, yet "3/3枚" is in the list, so a
                          // row's file is loaded before its coefficient is converted.
                          RowOneOnly(w, folder);
                          w.SetRow(2, "1", folder.Bmp("two.ttl", GreyImage::Uniform(3, 2, 1)));
                          w.SetRow(3, "1,5x", folder.Bmp("three.ttl", GreyImage::Uniform(3, 2, 2)));
                          w.SetRow(4, "1", "");  // rows 4 and 5 each miss a cell
                          w.SetRow(5, "", folder.File("five.ttl"));
                          return std::string("'1,5x' は浮動小数点数ではありません.");
                        },
                        5,
                        3,
                        {"1/3枚", "2/3枚", "3/3枚"}},
                    FailingRunCase{"ConstantNotANumberBeforeAnyLoad",
                                   [](ProgramWindows& w, const TempFolder& folder) {
                                     // The constant is converted before the first file is opened,
                                     // so the list of titles stays empty although row 1 is
                                     // complete.
                                     RowOneOnly(w, folder);
                                     Form1->Edit1->SetText("x1");
                                     return std::string("'x1' は浮動小数点数ではありません.");
                                   },
                                   1,
                                   1,
                                   {}},
                    FailingRunCase{"StretchOfEqualSums",
                                   [](ProgramWindows& w, const TempFolder& folder) {
                                     // With a flat picture the smallest and the largest sum are
                                     // equal, and the brightness stretch divides by their
                                     // difference. The error comes after the load, hence the one
                                     // title.
                                     RowOneOnly(w, folder);
                                     Form1->CheckBox1->SetChecked(true);
                                     return std::string("ゼロによる除算.");
                                   },
                                   1,
                                   1,
                                   {"1/1枚"}},
                    FailingRunCase{"UnregisteredExtension",
                                   [](ProgramWindows& w, const TempFolder& folder) {
                                     // The extension has no registered format, so row 2 fails by
                                     // its name, and whether the file exists does not matter. The
                                     // message shows the extension with its dot.
                                     RowOneOnly(w, folder);
                                     w.SetRow(2, "1", folder.File("picture.xyz"));
                                     return std::string("拡張子 .xyz の画像形式は処理できません.");
                                   },
                                   2,
                                   2,
                                   {"1/2枚"}}),
    [](const testing::TestParamInfo<FailingRunCase>& info) { return std::string(info.param.why); });

// ---- Quit and How to use ---------------------------------------------------------------------

TEST(MainWindowButtons, QuitEndsTheProgram) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  EXPECT_FALSE(w.App().Terminated());
  Form1->BitBtn2->Click();
  EXPECT_TRUE(w.App().Terminated());
  w.App().ProcessMessages();  // the quit request, where there is a queue
}

TEST(MainWindowButtons, HowToUseAsksTheShellOnceToOpenTheHelpPageBesideTheExecutable) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  // In place before the click, so that the request is recorded and can be compared field by field.
  const test_support::ShellRecorder shell;
  Form1->BitBtn5->Click();
  ASSERT_EQ(shell.Requests().size(), 1u);
  const test_support::ShellRequest& request = shell.Requests()[0];
  EXPECT_EQ(request.window, nullptr);
  EXPECT_EQ(request.operation, "open");
  // A full path built from the executable's folder, so the page is found whatever the current
  // directory is.
  EXPECT_EQ(request.file, test_support::ExecutableFolder() + "help.htm");
  EXPECT_EQ(request.parameters, std::nullopt);
  EXPECT_EQ(request.directory, std::nullopt);
  EXPECT_EQ(request.showCommand, SW_SHOW);
  EXPECT_FALSE(request.wide);
}

// ShellExecute reports success by a value above 32 and failure by a small code in the handle it
// returns. The signature has to match TShellExecuteA, calling convention included, for the
// function to be put in its place.
HINSTANCE WINAPI FileNotFound(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) {
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(2));  // SE_ERR_FNF
}

TEST(MainWindowButtons, HowToUseReportsNothingWhenTheShellFindsNoHelpPage) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  // The pointer is a global shared by the whole test program. It is put back straight after the
  // press, before the checks, so that later tests find the function they expect.
  const TShellExecuteA saved = ShellExecuteAFunction;
  ShellExecuteAFunction = &FileNotFound;
  // Pressed through the fixture, where an exception from the handler would appear in errorBoxes.
  // The empty list below therefore means that the failure was passed over silently.
  w.Press(*Form1->BitBtn5);
  ShellExecuteAFunction = saved;
  EXPECT_TRUE(w.errorBoxes.empty());
  EXPECT_FALSE(w.App().Terminated());
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

}  // namespace
