/*
 * Gathers rows of coefficients and file names, runs the combination on them and shows or saves the
 * result. Selecting a cell numbers its row and extends the table, or opens the picture dialog in
 * the file column; dropped files go straight into that column. A run trims LastRow and gives
 * CombineRows callbacks for reading cells and reporting progress, together with the two pictures
 * held by Form2. Saving later reads the result from there, so Form2 must exist before either
 * button is clicked, and Form3 before the version button.
 */
#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/DroppedFiles.h"
#include "app/FormLayout.h"
#include "app/Glyphs.h"
#include "app/ResultForm.h"
#include "app/UiFont.h"
#include "combine/CombineRows.h"
#include "combine/ResultFile.h"
#include "controls/ShellOpen.h"

namespace velmora {

using namespace vcl;

TForm1* Form1 = nullptr;
int LastRow = 1;

namespace {

// The hourglass while a handler works; the default pointer again when it
// ends, also by an error (before the error box shows).
class THourGlass {
 public:
  // The destructor sets the default pointer, not the earlier one, so a nested THourGlass would end
  // the outer one's hourglass too soon.
  THourGlass() { Screen().SetCursor(crHourGlass); }
  ~THourGlass() { Screen().SetCursor(crDefault); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};

// A run's progress shows in the application title; "Velmora" again after it.
class TRunTitle {
 public:
  // Changes nothing at the start: the title first changes when the run reports progress.
  TRunTitle() = default;
  ~TRunTitle() { Application().SetTitle(kAppTitle); }
  TRunTitle(const TRunTitle&) = delete;
  TRunTitle& operator=(const TRunTitle&) = delete;
};

void SetGlyph(TBitBtn& button, void (*draw)(TBitmap&)) {
  TBitmap glyph;
  draw(glyph);
  button.SetGlyph(glyph);
}

}  // namespace

String RunProgressTitle(int row, int rowCount) {
  return IntToStr(row) + "/" + IntToStr(rowCount) + "枚";
}

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  LoadLayout([this] {
    SetName("Form1");
    SetCaption(kAppTitle);
    SetClientSize(403, 276);
    SetColor(clBtnFace);
    SetWindowFont(Font(), -12);
    SetPosition(poScreenCenter);

    // In tab order.
    StringGrid1 = Place<TStringGrid>(*this, "StringGrid1", 0, 32, 402, 137,
                                     akLeft | akTop | akRight | akBottom);
    // Columns for the row number, the coefficient and the file name; seven rows are the heading
    // and six to fill in.
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(7);
    StringGrid1->SetDefaultRowHeight(20);
    StringGrid1->Font().SetHeight(-13);
    StringGrid1->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                            goRangeSelect | goColSizing | goEditing);
    StringGrid1->SetScrollBars(ssVertical);
    StringGrid1->OnSelectCell = [this](TObject* sender, int col, int row, bool& canSelect) {
      StringGrid1SelectCell(sender, col, row, canSelect);
    };

    BitBtn1 = PlaceCaptioned<TBitBtn>(*this, "BitBtn1", 24, 224, 81, 33, akLeft | akBottom, "実行");
    BitBtn1->SetKind(bkOK);
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };

    BitBtn2 =
        PlaceCaptioned<TBitBtn>(*this, "BitBtn2", 288, 224, 81, 33, akLeft | akBottom, "終了");
    SetGlyph(*BitBtn2, DrawQuitGlyph);
    BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };

    BitBtn3 =
        PlaceCaptioned<TBitBtn>(*this, "BitBtn3", 160, 224, 81, 33, akLeft | akBottom, "画像保存");
    SetGlyph(*BitBtn3, DrawSaveGlyph);
    BitBtn3->OnClick = [this](TObject* sender) { BitBtn3Click(sender); };

    Edit1 = Place<TEdit>(*this, "Edit1", 104, 184, 65, 25, akLeft | akBottom);
    Edit1->Font().SetHeight(-13);
    // Keeps the height at 25 pixels; with auto-size the edit would follow its font.
    Edit1->SetAutoSize(false);

    BitBtn4 = PlaceCaptioned<TBitBtn>(*this, "BitBtn4", 344, 0, 49, 25, akLeft | akTop, "ﾊﾞｰｼﾞｮﾝ");
    BitBtn4->OnClick = [this](TObject* sender) { BitBtn4Click(sender); };

    BitBtn5 = PlaceCaptioned<TBitBtn>(*this, "BitBtn5", 288, 0, 49, 25, akLeft | akTop, "使い方");
    BitBtn5->OnClick = [this](TObject* sender) { BitBtn5Click(sender); };

    CheckBox1 = PlaceCaptioned<TCheckBox>(*this, "CheckBox1", 256, 192, 97, 17, akLeft | akBottom,
                                          "明度調整");

    Label1 = PlaceCaptioned<TLabel>(*this, "Label1", 0, 8, 256, 12, akLeft | akTop,
                                    " 係数は実数値を入力、ファイル名はクリックで選択");
    Label2 = PlaceCaptioned<TLabel>(*this, "Label2", 64, 192, 36, 12, akLeft | akBottom, "定数項");

    OpenPictureDialog1 = new TOpenPictureDialog(this);
    OpenPictureDialog1->SetName("OpenPictureDialog1");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    SaveDialog1->SetDefaultExt("bmp");
    SaveDialog1->SetFilter("ビットマップ(*.bmp)|*.bmp");

    // Its search and the registration of the plug-in formats run when the
    // layout has been read, before FormCreate.
    SPIs1 = new spi::TSPIs(this);
    SPIs1->SetName("SPIs1");
    // Previews are switched on only while the open-picture dialog is up, in StringGrid1SelectCell.
    SPIs1->SetGraphicPreview(false);
    SPIs1->SetSearchOptions(spi::spsSusieDir | spi::spsAppDir);

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    SetMessageHandler(WM_DROPFILES, [this](TMessage& message) { WMDropFiles(message); });
  });
}

void TForm1::FormCreate(TObject*) {
  // Row 1 gets its number here because the other rows are numbered only when one of their first
  // cells is selected.
  StringGrid1->SetCells(0, 1, " 1");
  LastRow = 1;
  StringGrid1->SetColWidths(0, 24);
  StringGrid1->SetCells(1, 0, "　係　数");
  StringGrid1->SetColWidths(1, 72);
  StringGrid1->SetCells(2, 0, "　　フ ァ イ ル 名");
  // The widths 24, 72 and 274 make 370 of the grid's 402 pixels, which leaves room for the
  // vertical scroll bar; there is no horizontal one.
  StringGrid1->SetColWidths(2, 274);
  // Asks the shell to send WM_DROPFILES to this window; without it, drops would not reach
  // WMDropFiles.
  DragAcceptFiles(Handle(), TRUE);
}

// Cells up to the coefficient column are edited in place, and selecting one may add a row: with 7
// rows, row 6 makes it 8 while row 5 changes nothing. Cells to the right open the dialog instead
// and leave LastRow and the row count alone.
void TForm1::StringGrid1SelectCell(TObject*, int ACol, int ARow, bool& CanSelect) {
  if (ACol <= kCoefficientColumn) {
    StringGrid1->SetCells(0, ARow, " " + IntToStr(ARow));
    // An empty row always follows the last one selected.
    if (ARow > StringGrid1->RowCount() - 2) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    // Only ever raised here: with LastRow at 3, selecting row 5 makes it 5, and going back to row
    // 2 leaves it there.
    if (ARow > LastRow) LastRow = ARow;
    return;
  }
  // Built anew at each opening from the registered graphic classes, so it includes the formats
  // that plug-ins have registered.
  OpenPictureDialog1->SetFilter(GraphicFilter(TGraphic::StaticClass()));
  // The preview pane decodes through the plug-ins' previews.
  SPIs1->SetGraphicPreview(true);
  bool chosen = false;
  try {
    chosen = OpenPictureDialog1->Execute();
  } catch (...) {
    // An error in the dialog must not leave the previews on, so they are switched off before it is
    // passed on.
    SPIs1->SetGraphicPreview(false);
    throw;
  }
  SPIs1->SetGraphicPreview(false);
  if (chosen) {
    // The name is filled in without moving the selection into the cell. After a cancel CanSelect
    // keeps the value it came with, so the cell can still be selected and a name typed.
    CanSelect = false;
    StringGrid1->SetCells(ACol, ARow, OpenPictureDialog1->FileName());
  }
}

void TForm1::BitBtn1Click(TObject*) {
  // A run needs both cells of row 1. If either is empty the click does nothing, and neither the
  // title nor the pointer changes.
  if (StringGrid1->Cells(kCoefficientColumn, 1).empty() ||
      StringGrid1->Cells(kFileColumn, 1).empty()) {
    return;
  }
  // Declared before the hourglass, so it is destroyed after it: the pointer comes back first, then
  // the title.
  const TRunTitle title;
  const THourGlass hourGlass;
  // The column comes first, then the row, as in the grid's own Cells.
  const CellAccessor cells = [this](int column, int row) {
    return StringGrid1->Cells(column, row);
  };
  const RowProgress showInTitle = [](int row, int rowCount) {
    Application().SetTitle(RunProgressTitle(row, rowCount));
  };
  // Lowered before the run, so that it stays lowered when the run stops on an error.
  LastRow = TrimmedLastRow(cells, LastRow);
  // Form2's Image1 receives the result directly and its Image2 is the load buffer, so a run works
  // on the picture that may already be on screen.
  CombineRows({
      .cells = cells,
      .lastRow = LastRow,
      .constantText = Edit1->Text(),
      .stretch = CheckBox1->Checked(),
      .result = Form2->Image1->Picture(),
      .loadBuffer = Form2->Image2->Picture(),
      .progress = showInTitle,
  });
  // Reached only when CombineRows returns; an exception skips it, so Form2 is then neither resized
  // nor shown.
  Form2->ShowResult();
}

void TForm1::BitBtn2Click(TObject*) { Close(); }

void TForm1::BitBtn3Click(TObject*) {
  // Covers the dialog as well as the writing, and ends on each of the early returns.
  const THourGlass hourGlass;
  if (!SaveDialog1->Execute()) return;
  TPicture& result = Form2->Image1->Picture();
  // Before the first run there is nothing to write.
  if (result.Graphic() == nullptr || result.Graphic()->Empty()) return;
  SaveResult(result, SaveDialog1->FileName());
}

void TForm1::BitBtn4Click(TObject*) { Form3->SetVisible(true); }

void TForm1::BitBtn5Click(TObject*) {
  // The help page is looked for beside the program, not in the current directory. ExtractFilePath
  // keeps the final separator, so the name can be appended directly.
  controls::ShellOpen(nullptr, "open", ExtractFilePath(Application().ExeName()) + kHelpFileName, "",
                      SW_SHOW);
}

// Touches only the file column: coefficients stay, old names in the rows reached are overwritten,
// and those further down remain. LastRow is not changed.
void TForm1::WMDropFiles(TMessage& message) {
  const THourGlass hourGlass;
  const HDROP drop = reinterpret_cast<HDROP>(message.WParam);
  // Released however the handler ends.
  struct TDropRelease {
    // DragFinish frees the shell's memory for the drop, so the handle must not be used after this
    // object is gone.
    HDROP drop;
    ~TDropRelease() { DragFinish(drop); }
  } release{drop};
  const UINT count = DroppedFileCount(drop);
  for (UINT i = 0; i < count; ++i) {
    // File 0 goes to row 1, because row 0 holds the headings.
    StringGrid1->SetCells(kFileColumn, static_cast<int>(i) + 1, DroppedFileName(drop, i));
  }
}

}  // namespace velmora
