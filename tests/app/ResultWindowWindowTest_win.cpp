// The result window and saving in real windows under Wine, started as the
// program starts them: where and how the result window shows, its scroll
// bars and picture, hiding it with the close box and showing it again; a
// failing run's system error box; the save dialog and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "combine/CombineRows.h"
#include "tests/app/WindowTestFixture_win.h"
#include "tests/support/WindowDriver_win.h"
#include "vcl/rtl/TextConv.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::DialogDriver;
using test_support::MessageBoxSeen;
using test_support::PressDialogButton;
using test_support::ProgramWindowTest;
using test_support::PumpUntil;
using test_support::TitleOf;
using test_support::WindowPixel;

RECT WindowRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRect(HWND window) {
  RECT rect;
  GetClientRect(window, &rect);
  return rect;
}

bool HasBars(HWND window) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  return (style & WS_HSCROLL) != 0 && (style & WS_VSCROLL) != 0;
}

bool HasNoBars(HWND window) {
  return (GetWindowLongW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == 0;
}

// The grey a run with coefficient 1 makes of a test bitmap's pixel (x, y):
// its red byte.
TColor ResultGrey(int x) { return static_cast<TColor>((x & 0xFF) * 0x010101); }

class ResultWindow : public ProgramWindowTest {
 protected:
  // Row 1 gets coefficient 1 and a test bitmap of that size.
  void FillRowOne(int width, int height) {
    if (Form1->StringGrid1->Cells(kCoefficientColumn, 1).empty()) TypeCoefficients({L"1"});
    DropFiles({WriteBitmap("row1-" + std::to_string(width) + ".bmp", width, height)});
  }
  // Presses Run and waits for the result window to show the result.
  void PressRun() {
    ClickWindow(Form1->BitBtn1->Handle());
    ASSERT_TRUE(PumpUntil([&] { return ResultShown(); }));
    test_support::Settle();  // painted
  }
  HWND Result() { return Form2->Handle(); }
  HWND Area() { return Form2->ScrollBox1->Handle(); }
};

TEST_F(ResultWindow, FirstShownAtItsPlaceWithBarsForALargeResultDrawnOneToOne) {
  FillRowOne(600, 500);
  PressRun();
  EXPECT_TRUE(IsWindowEnabled(Form1->Handle())) << "not modal";
  EXPECT_EQ(WindowRect(Result()).left, 88);
  EXPECT_EQ(WindowRect(Result()).top, 140);
  EXPECT_EQ(ClientRect(Result()).right, 425);
  EXPECT_EQ(ClientRect(Result()).bottom, 305);
  EXPECT_EQ(TitleOf(Result()), "結果画像");
  EXPECT_EQ(Form2->Image1->Width(), 600);
  EXPECT_EQ(Form2->Image1->Height(), 500);
  EXPECT_TRUE(HasBars(Area())) << "600 x 500 does not fit";
  for (const POINT at : {POINT{3, 2}, POINT{200, 150}, POINT{300, 250}}) {
    EXPECT_EQ(WindowPixel(Area(), at.x, at.y), ResultGrey(at.x)) << at.x << "," << at.y;
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(ResultWindow, TheCloseBoxHidesItAndTheNextRunShowsItWhereTheUserLeftIt) {
  FillRowOne(40, 30);
  PressRun();
  HWND result = Result();
  SetWindowPos(result, nullptr, 230, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // the user moves it
  test_support::Settle();
  PostMessageW(result, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(result); }));
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(IsWindow(result)) << "hidden, not destroyed";
  EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
  EXPECT_FALSE(App().Terminated());

  PressRun();
  EXPECT_EQ(Result(), result);
  EXPECT_EQ(WindowRect(result).left, 230);
  EXPECT_EQ(WindowRect(result).top, 170);
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(ResultWindow, ARunWhileItIsOpenKeepsItWhereItIsAndShowsTheNewSize) {
  FillRowOne(600, 500);
  PressRun();
  SetWindowPos(Result(), nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  test_support::Settle();

  FillRowOne(40, 30);
  PressRun();
  EXPECT_EQ(WindowRect(Result()).left, 120);
  EXPECT_EQ(WindowRect(Result()).top, 90);
  EXPECT_EQ(Form2->Image1->Width(), 40);
  EXPECT_EQ(Form2->Image1->Height(), 30);
  EXPECT_TRUE(HasNoBars(Area())) << "40 x 30 fits";
  EXPECT_EQ(WindowPixel(Area(), 39, 29), ResultGrey(39));
  // Beside it nothing of the larger result is left.
  const TColor background = ColorToRGB(Form2->ScrollBox1->Color());
  EXPECT_EQ(WindowPixel(Area(), 45, 10), background);
  EXPECT_EQ(WindowPixel(Area(), 10, 35), background);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// --- A failing run --------------------------------------------------------------------------

TEST_F(ResultWindow, AFailingRunShowsTheSystemErrorBoxAndTheProgramGoesOn) {
  UseSystemErrorBox();
  const std::string missing = PathOf("無い.bmp");
  FillRows({L"1", L"1"}, {WriteBitmap("row1.bmp", 20, 10), missing});
  MessageBoxSeen box;
  std::string titleMeanwhile;
  TCursor cursorMeanwhile = crNone;
  bool resultMeanwhile = true;
  DialogDriver driver([&](HWND dialog) {
    box = test_support::ReadMessageBox(dialog);
    titleMeanwhile = TitleOf(AppWindow());
    cursorMeanwhile = Screen().Cursor();
    // (Its window is not asked for here: this thread would create it.)
    resultMeanwhile = Form2->Visible();
    PressDialogButton(dialog, IDOK);
  });
  ClickWindow(Form1->BitBtn1->Handle());  // the box runs inside the click
  driver.Join();
  ASSERT_TRUE(driver.SawDialog());
  EXPECT_TRUE(driver.ClosedByWork());
  EXPECT_EQ(box.text, "ファイル " + missing + " は開けません.");
  EXPECT_EQ(box.caption, "Velmora");
  EXPECT_TRUE(box.hasOk);
  EXPECT_EQ(titleMeanwhile, "Velmora");
  EXPECT_EQ(cursorMeanwhile, crDefault);
  EXPECT_FALSE(resultMeanwhile);
  EXPECT_FALSE(ResultShown());
  EXPECT_EQ(TitleOf(AppWindow()), "Velmora");

  // After OK the program goes on: with the file there, the run completes.
  FillRows({}, {PathOf("row1.bmp"), WriteBitmap("無い.bmp", 20, 10)});
  PressRun();
  EXPECT_EQ(Form2->Image1->Width(), 20);
}

// --- Saving ---------------------------------------------------------------------------------

class SaveImage : public ResultWindow {
 protected:
  // Presses Save image and types name into the save dialog; then, when asked
  // to, reads the message box that follows and presses its OK.
  void SaveAs(const std::wstring& name, MessageBoxSeen* box = nullptr) {
    DialogDriver driver([&](HWND dialog) {
      cursorInDialog_ = Screen().Cursor();
      test_support::SetDialogFileName(dialog, name);
      PressDialogButton(dialog, IDOK);
      if (box == nullptr) return;
      HWND next = nullptr;
      for (int i = 0; i < 500; ++i) {
        next = test_support::FindProcessDialog();
        if (next != nullptr && next != dialog) break;
        Sleep(10);
      }
      if (next == nullptr || next == dialog) return;
      *box = test_support::ReadMessageBox(next);
      cursorAtBox_ = Screen().Cursor();
      PressDialogButton(next, IDOK);
    });
    ClickWindow(Form1->BitBtn3->Handle());
    driver.Join();
    ASSERT_TRUE(driver.SawDialog());
    EXPECT_TRUE(driver.ClosedByWork());
  }
  TCursor cursorInDialog_ = crNone;
  TCursor cursorAtBox_ = crNone;
};

TEST_F(SaveImage, ANameTypedWithoutExtensionIsWrittenAsABmpFile) {
  FillRowOne(40, 30);
  PressRun();
  SaveAs(Utf8ToWide(PathOf("結果")));
  EXPECT_EQ(cursorInDialog_, crHourGlass);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  std::ifstream file(std::filesystem::path(Utf8ToWide(PathOf("結果.bmp"))), std::ios::binary);
  ASSERT_TRUE(file.good()) << "no 結果.bmp";
  char signature[2] = {};
  file.read(signature, 2);
  EXPECT_EQ(std::string(signature, 2), "BM");
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(SaveImage, AFileThatCannotBeCreatedShowsTheSystemErrorBox) {
  FillRowOne(40, 30);
  PressRun();
  UseSystemErrorBox();
  // A folder that does not exist (a folder without write access is not
  // refused to root under Wine).
  const std::string target = PathOf("無いフォルダ\\結果.bmp");
  MessageBoxSeen box;
  SaveAs(Utf8ToWide(target), &box);
  EXPECT_EQ(cursorInDialog_, crHourGlass);
  EXPECT_EQ(box.text, "ファイル " + target + " を作成できません.");
  EXPECT_EQ(box.caption, "Velmora");
  EXPECT_EQ(cursorAtBox_, crDefault);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Utf8ToWide(target))));
}

}  // namespace
