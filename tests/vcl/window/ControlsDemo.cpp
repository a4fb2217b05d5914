// Shows the test form with sample content for a person to look at (the
// screenshot script takes its picture): the row table with headings, row
// labels, coefficients, Japanese file names and a selected range, and the
// scroll box with a picture larger than its view.
//   ui_controls_demo.exe [form|dialog] [seconds]
// "dialog" opens the open-picture dialog over the form with a picture
// highlighted in its list, so that the preview shows. The program ends by
// itself after the given seconds (default 10).
#include <cstdlib>
#include <string>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriver_win.h"
#include "tests/vcl/window/ControlsForm.h"

namespace {

using namespace vcl;
using namespace test_support;

void FillGrid(TStringGrid& grid) {
  grid.SetCells(1, 0, "　係　数");
  grid.SetCells(2, 0, "　　フ ァ イ ル 名");
  const char* coefficients[] = {"0.5", "-1.25", "2"};
  const char* files[] = {"C:\\画像\\夜景1.bmp", "C:\\画像\\夜景2.bmp", "C:\\画像\\暗い背景.bmp"};
  for (int row = 1; row <= 3; ++row) {
    grid.SetCells(0, row, " " + IntToStr(row));
    grid.SetCells(1, row, coefficients[row - 1]);
    grid.SetCells(2, row, files[row - 1]);
  }
  grid.SetCells(0, 4, " 4");
  // A selected range: rows 2 and 3 of both columns, the current cell in it.
  grid.SetCurrent(1, 2);
  grid.DoKeyDown(vkRight, ssShift);
  grid.DoKeyDown(vkDown, ssShift);
}

UINT_PTR endTimer = 0;

void CALLBACK EndDemo(HWND, UINT, UINT_PTR, DWORD) { Application().Terminate(); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string mode = __argc > 1 ? __argv[1] : "form";
  const int seconds = __argc > 2 ? std::atoi(__argv[2]) : 10;
  TApplication app;
  app.Initialize();
  app.SetTitle("Velmora");
  TControlsForm* form = nullptr;
  app.CreateForm(form);
  test_support::TempFolder dir;
  const std::string picture = dir.File("夜景.bmp");
  WriteTestBitmap(picture, 250, 200);  // larger than the view, no colour wrapping
  FillGrid(*form->StringGrid1);
  form->Image1->Picture().LoadFromFile(picture);
  endTimer = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &EndDemo);
  if (mode == "dialog") {
    form->Show();
    Pump();
    TOpenPictureDialog& dialog = *form->OpenPictureDialog1;
    dialog.SetInitialDir(ExtractFilePath(picture));
    DialogDriver driver(
        [&](HWND window) {
          HighlightFirstFile(window);
          Sleep(static_cast<DWORD>(seconds * 1000));
          PressDialogButton(window, IDCANCEL);
        },
        static_cast<int>(seconds * 1000));
    dialog.Execute();
    return 0;
  }
  app.Run();
  return 0;
}
