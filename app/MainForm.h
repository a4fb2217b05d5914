// The main window TForm1: the row table of coefficients and image files, the
// constant term, the brightness-adjustment box and the buttons Run, Save
// image, Quit, Version and How to use. It owns the plug-in set SPIs1, whose
// search runs while the layout is read; it lets the user choose files in the
// open-picture dialog or drop them from the shell, runs the combination and
// shows the result in Form2. Its one instance Form1 is the application's
// main form; closing it ends the program.
#pragma once

#include "spi/SPIs.h"
#include "vcl/window/Buttons.h"
#include "vcl/window/Dialogs.h"
#include "vcl/window/ExtDlgs.h"
#include "vcl/window/Forms.h"
#include "vcl/window/Grids.h"
#include "vcl/window/StdCtrls.h"

namespace velmora {

// The last table row that a run considers: set by FormCreate, raised by
// StringGrid1SelectCell, trimmed by each run.
extern int LastRow;

inline constexpr const char* kAppTitle = "Velmora";
inline constexpr const char* kHelpFileName = "help.htm";

// The application title during a run: "k/N枚".
vcl::String RunProgressTitle(int row, int rowCount);

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* owner);

  vcl::TStringGrid* StringGrid1 = nullptr;
  vcl::TBitBtn* BitBtn1 = nullptr;      // 実行 (Run)
  vcl::TBitBtn* BitBtn2 = nullptr;      // 終了 (Quit)
  vcl::TBitBtn* BitBtn3 = nullptr;      // 画像保存 (Save image)
  vcl::TEdit* Edit1 = nullptr;          // the constant term
  vcl::TBitBtn* BitBtn4 = nullptr;      // ﾊﾞｰｼﾞｮﾝ (Version)
  vcl::TBitBtn* BitBtn5 = nullptr;      // 使い方 (How to use)
  vcl::TCheckBox* CheckBox1 = nullptr;  // 明度調整 (brightness adjustment)
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TOpenPictureDialog* OpenPictureDialog1 = nullptr;
  vcl::TSaveDialog* SaveDialog1 = nullptr;
  spi::TSPIs* SPIs1 = nullptr;

  void FormCreate(vcl::TObject* sender);
  void StringGrid1SelectCell(vcl::TObject* sender, int ACol, int ARow, bool& CanSelect);
  void BitBtn1Click(vcl::TObject* sender);
  void BitBtn2Click(vcl::TObject* sender);
  void BitBtn3Click(vcl::TObject* sender);
  void BitBtn4Click(vcl::TObject* sender);
  void BitBtn5Click(vcl::TObject* sender);
  // WM_DROPFILES: the dropped names fill the file column from row 1 down.
  void WMDropFiles(vcl::TMessage& message);
};

extern TForm1* Form1;

}  // namespace velmora
