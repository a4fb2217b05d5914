// The system's file dialogs under Wine, worked from a second thread while
// the test's thread runs them: the open-picture dialog's preview of the
// highlighted file, the chosen name, the save dialog's default extension,
// the name kept between uses and no question before replacing a file.
#include <gtest/gtest.h>

#include <string>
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

constexpr int kPreviewCaptionId = 0x0501;
constexpr int kPreviewPaneId = 0x0502;

struct DialogsOnForm {
  TApplication app;
  TControlsForm* form = nullptr;
  test_support::TempFolder dir;
  std::vector<std::string> events;

  DialogsOnForm() {
    app.Initialize();
    app.CreateForm(form);
    form->Show();
    BringToFront(form->Handle());
  }
  // The folder of the temporary files, without the separator at the end.
  std::string Folder() const {
    const std::string file = dir.File("x");
    return file.substr(0, file.size() - 2);
  }
};

// Polls until the window's text is expected (or the time is up); the text last seen.
std::string WaitForText(HWND window, const std::string& expected) {
  std::string text;
  WaitUntil([&] { return (text = WindowTextOf(window)) == expected; });
  return text;
}

// Polls until the centre pixel of the window's client area, painted now, is expected (or the
// time is up); the colour last seen.
TColor WaitForCentrePixel(HWND window, TColor expected) {
  TColor seen = clNone;
  WaitUntil([&] {
    RECT rect;
    GetClientRect(window, &rect);
    UpdateWindow(window);
    seen = WindowPixel(window, rect.right / 2, rect.bottom / 2);
    return seen == expected;
  });
  return seen;
}

TEST(OpenPictureDialogWindow, PreviewsTheHighlightedFileAndReturnsTheChosenOne) {
  DialogsOnForm f;
  const std::string picture = f.dir.File("画像.bmp");
  WriteTestBitmap(picture, 40, 30);
  TOpenPictureDialog& dialog = *f.form->OpenPictureDialog1;
  dialog.SetInitialDir(f.Folder());
  dialog.OnShow = [&](TObject*) { f.events.push_back("show"); };
  dialog.OnClose = [&](TObject*) { f.events.push_back("close"); };

  std::string captionBefore, captionAfter;
  TColor paneCentre = clNone;
  DialogDriver driver([&](HWND window) {
    HWND caption = FindDescendant(window, kPreviewCaptionId);
    HWND pane = FindDescendant(window, kPreviewPaneId);
    if (caption == nullptr || pane == nullptr) return;
    captionBefore = WindowTextOf(caption);
    if (!HighlightFirstFile(window)) return;
    captionAfter = WaitForText(caption, "40 x 30");
    // The picture fits: drawn 1:1 in the pane's centre.
    paneCentre = WaitForCentrePixel(pane, TestBitmapPixel(20, 15));
    PressDialogButton(window, IDOK);
  });
  const bool chosen = dialog.Execute();
  driver.Join();
  ASSERT_TRUE(driver.SawDialog());
  EXPECT_TRUE(driver.ClosedByWork());
  EXPECT_EQ(captionBefore, "(なし)");
  EXPECT_EQ(captionAfter, "40 x 30");
  EXPECT_EQ(paneCentre, TestBitmapPixel(20, 15));
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(SameText(dialog.FileName(), picture)) << dialog.FileName();
  EXPECT_EQ(ExtractFileName(dialog.FileName()), "画像.bmp") << "Unicode names come back as UTF-8";
  EXPECT_EQ(f.events, (std::vector<std::string>{"show", "close"}));
  EXPECT_EQ(dialog.Preview().Picture(), nullptr) << "the preview goes with the dialog";
}

TEST(OpenPictureDialogWindow, StaysOnTheScreenWhenItsOwnerIsNearTheEdge) {
  DialogsOnForm f;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The owner's corner close to the right edge: placed there the
  // dialog, widened by its preview pane, would reach past it.
  SetWindowPos(f.form->Handle(), nullptr, work.right - 660, work.top + 50, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  PumpUntil([&] {
    RECT owner;
    GetWindowRect(f.form->Handle(), &owner);
    return owner.left == work.right - 660 && owner.top == work.top + 50;
  });
  RECT placed{};
  DialogDriver driver([&](HWND window) {
    // Placed for good: widened by the pane, which lies within it, and inside the work area.
    WaitUntil([&] {
      GetWindowRect(window, &placed);
      RECT pane{};
      HWND paneWindow = FindDescendant(window, kPreviewPaneId);
      return paneWindow != nullptr && GetWindowRect(paneWindow, &pane) &&
             pane.right <= placed.right && placed.left >= work.left && placed.top >= work.top &&
             placed.right <= work.right && placed.bottom <= work.bottom;
    });
    PressDialogButton(window, IDCANCEL);
  });
  f.form->OpenPictureDialog1->Execute();
  driver.Join();
  ASSERT_TRUE(driver.SawDialog());
  EXPECT_GT(placed.right - placed.left, 200) << "the dialog was measured";
  EXPECT_GE(placed.left, work.left);
  EXPECT_GE(placed.top, work.top);
  EXPECT_LE(placed.right, work.right);
  EXPECT_LE(placed.bottom, work.bottom);
}

TEST(SaveDialogWindow, ANameTypedWithoutExtensionGetsBmpAndTheNameIsKept) {
  DialogsOnForm f;
  TSaveDialog& dialog = *f.form->SaveDialog1;
  dialog.SetInitialDir(f.Folder());
  DialogDriver typing([](HWND window) {
    SetDialogFileName(window, L"結果");
    PressDialogButton(window, IDOK);
  });
  ASSERT_TRUE(dialog.Execute());
  typing.Join();
  EXPECT_TRUE(typing.ClosedByWork());
  EXPECT_TRUE(SameText(dialog.FileName(), f.dir.File("結果.bmp"))) << dialog.FileName();

  // The next use starts in that folder with that name; cancelling keeps it.
  dialog.SetInitialDir("");
  std::wstring shownName, shownFolder;
  DialogDriver looking([&](HWND window) {
    wchar_t text[MAX_PATH] = {};
    SendMessageW(window, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(text));
    shownName = text;
    SendMessageW(window, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(text));
    shownFolder = text;
    PressDialogButton(window, IDCANCEL);
  });
  EXPECT_FALSE(dialog.Execute());
  looking.Join();
  EXPECT_EQ(WideToUtf8(shownName), "結果.bmp");
  EXPECT_TRUE(SameText(IncludeTrailingPathDelimiter(WideToUtf8(shownFolder)),
                       ExtractFilePath(f.dir.File("結果.bmp"))))
      << WideToUtf8(shownFolder);
  EXPECT_TRUE(SameText(dialog.FileName(), f.dir.File("結果.bmp")));
}

TEST(SaveDialogWindow, AnExistingFileIsChosenWithoutAQuestion) {
  DialogsOnForm f;
  const std::string existing = f.dir.File("existing.bmp");
  WriteTestBitmap(existing, 2, 2);
  TSaveDialog& dialog = *f.form->SaveDialog1;
  dialog.SetInitialDir(f.Folder());
  DialogDriver typing([](HWND window) {
    SetDialogFileName(window, L"existing");
    PressDialogButton(window, IDOK);
  });
  const bool chosen = dialog.Execute();
  typing.Join();
  EXPECT_TRUE(typing.ClosedByWork()) << "no question was left open";
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(SameText(dialog.FileName(), existing)) << dialog.FileName();
}

// The main window's way with the file column: a click on a file cell runs
// the dialog from OnSelectCell; a chosen file goes into the cell and the
// current cell stays, a cancelled dialog lets the cell become current.
TEST(OpenPictureDialogWindow, RunsFromAClickOnAGridCellThroughOnSelectCell) {
  DialogsOnForm f;
  const std::string picture = f.dir.File("a.bmp");
  WriteTestBitmap(picture, 4, 4);
  TStringGrid& grid = *f.form->StringGrid1;
  TOpenPictureDialog& dialog = *f.form->OpenPictureDialog1;
  dialog.SetInitialDir(f.Folder());
  grid.OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
    if (col < 2) return;
    if (dialog.Execute()) {
      canSelect = false;
      grid.SetCells(col, row, dialog.FileName());
    }
  };
  const auto clickFileCell = [&](int row) {
    const TRect rect = grid.CellRect(2, row);
    PostClick(grid.Handle(), (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    Pump();
  };
  {
    DialogDriver choosing([](HWND window) {
      HighlightFirstFile(window);
      // OK takes the name in the file name box, where the highlighted file goes.
      WaitUntil([&] {
        wchar_t name[MAX_PATH] = {};
        SendMessageW(window, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(name));
        return std::wstring(name) == L"a.bmp";
      });
      PressDialogButton(window, IDOK);
    });
    clickFileCell(3);
    choosing.Join();
    EXPECT_TRUE(choosing.ClosedByWork());
  }
  EXPECT_TRUE(SameText(grid.Cells(2, 3), picture)) << grid.Cells(2, 3);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1) << "a chosen file keeps the current cell";
  {
    DialogDriver cancelling([](HWND window) { PressDialogButton(window, IDCANCEL); });
    clickFileCell(4);
    cancelling.Join();
  }
  EXPECT_EQ(grid.Cells(2, 4), "");
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.Row(), 4) << "cancelled: the cell becomes current";
  EXPECT_TRUE(SameText(dialog.FileName(), picture)) << "the name is kept";
}

}  // namespace
