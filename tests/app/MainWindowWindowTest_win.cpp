// The main window in real windows under Wine, started as the program starts
// it: the row table worked with the mouse and keyboard, the open-picture
// dialog run from a file cell, files dropped as the shell drops them, runs
// started with the Run button and Enter, the application title and the
// taskbar button during a run, minimising and restoring.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "combine/CombineRows.h"
#include "spi/SPIs.h"
#include "tests/app/DropFiles.h"
#include "tests/app/WindowTestFixture_win.h"
#include "tests/support/Paths.h"
#include "tests/support/Platform.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriver_win.h"
#include "vcl/rtl/TextConv.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::DialogDriver;
using test_support::PressDialogButton;
using test_support::ProgramWindowTest;
using test_support::Pump;
using test_support::PumpUntil;

// Dark (text) pixels inside a rectangle of a window as it is painted.
int InkIn(HWND window, const TRect& rect) {
  UpdateWindow(window);
  HDC dc = GetDC(window);
  int ink = 0;
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    for (int x = rect.Left; x < rect.Right; ++x) {
      const COLORREF color = GetPixel(dc, x, y);
      if (GetRValue(color) < 0x60 && GetGValue(color) < 0x60 && GetBValue(color) < 0x60) ++ink;
    }
  }
  ReleaseDC(window, dc);
  return ink;
}

// The highest position of a window's vertical scroll bar.
int VerticalScrollLimit(HWND window) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  GetScrollInfo(window, SB_VERT, &info);
  return info.nMax - static_cast<int>(info.nPage) + 1;
}

// --- The row table ----------------------------------------------------------------------------

enum class ReachRowSix { ScrollAndClick, DownKeys };

class RowSix : public ProgramWindowTest, public testing::WithParamInterface<ReachRowSix> {};

TEST_P(RowSix, ItsCoefficientCellLabelsTheRowGrowsTheTableAndTakesATypedCoefficient) {
  TStringGrid& grid = *Form1->StringGrid1;
  // Row 1 complete, so that a run started by mistake would show.
  FillRows({L"1"}, {WriteBitmap("row1.bmp", 4, 4)});
  ASSERT_EQ(grid.RowCount(), 7);
  ASSERT_EQ(LastRow, 1);
  const int scrollLimit = VerticalScrollLimit(Grid());
  if (GetParam() == ReachRowSix::ScrollAndClick) {
    // The user scrolls down with the bar until row 6 is wholly in view.
    for (int i = 0; i < 10 && grid.TopRow() + grid.VisibleRowCount() <= 6; ++i) {
      PostMessageW(Grid(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
      Pump();
    }
    ASSERT_GT(grid.TopRow() + grid.VisibleRowCount(), 6);
    EXPECT_EQ(InkIn(Grid(), grid.CellRect(0, 6)), 0) << "no label yet";
    ClickCell(kCoefficientColumn, 6);
  } else {
    for (int i = 0; i < 5; ++i) test_support::TypeKey(VK_DOWN);
  }
  EXPECT_EQ(grid.Row(), 6);
  EXPECT_EQ(grid.Col(), kCoefficientColumn);
  EXPECT_EQ(grid.Cells(0, 6), " 6");
  EXPECT_GT(InkIn(Grid(), grid.CellRect(0, 6)), 0) << "the label is painted";
  EXPECT_EQ(grid.RowCount(), 8);
  EXPECT_EQ(VerticalScrollLimit(Grid()), scrollLimit + 1) << "the bar reaches the new row";
  EXPECT_EQ(LastRow, 6);

  // Typing starts the in-place editor over the cell; Enter stores the text
  // in the cell (and does not press the default button: no run).
  test_support::TypeText(L"-0.25");
  TInplaceEdit* editor = grid.InplaceEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(editor->Handle()));
  EXPECT_EQ(GetFocus(), editor->Handle());
  EXPECT_EQ(test_support::TitleOf(editor->Handle()), "-0.25");
  test_support::TypeKey(VK_RETURN);
  EXPECT_EQ(grid.Cells(kCoefficientColumn, 6), "-0.25");
  EXPECT_FALSE(IsWindowVisible(editor->Handle()));
  EXPECT_EQ(GetFocus(), Grid());
  EXPECT_EQ(grid.RowCount(), 8);
  EXPECT_EQ(LastRow, 6);
  EXPECT_FALSE(ResultShown());
  EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, RowSix,
                         testing::Values(ReachRowSix::ScrollAndClick, ReachRowSix::DownKeys),
                         [](const testing::TestParamInfo<ReachRowSix>& info) {
                           return std::string(info.param == ReachRowSix::ScrollAndClick
                                                  ? "scroll_and_click"
                                                  : "down_keys");
                         });

// --- File cells and the open-picture dialog ---------------------------------------------------

// The Susie viewer's plug-in folder, holding a copy of the test decoder
// decode_vti.spi, as this process alone sees it: HKEY_CURRENT_USER is mapped
// to a key of its own for the object's lifetime, so the prefix's registry,
// which other test processes read and write, is left alone.
class SusieFolderWithPlugin {
 public:
  SusieFolderWithPlugin()
      : keyName_(L"Software\\VelmoraWindowTest-" + std::to_wstring(GetCurrentProcessId())) {
    folder_.AddPlugin("decode_vti");
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyName_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, key_) != ERROR_SUCCESS) {
      throw std::runtime_error("cannot give the process a registry of its own");
    }
    test_support::SetRegistryString(spi::SusiePluginRegistryKey(), "Path",
                                    test_support::Utf8Of(folder_.Native()), REG_SZ);
  }
  ~SusieFolderWithPlugin() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, keyName_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, keyName_.c_str());
  }
  SusieFolderWithPlugin(const SusieFolderWithPlugin&) = delete;
  SusieFolderWithPlugin& operator=(const SusieFolderWithPlugin&) = delete;

 private:
  test_support::TempFolder folder_{"velmora-susie-"};
  std::wstring keyName_;
  HKEY key_ = nullptr;
};

// The entries of a combo box as shown.
std::vector<std::string> ComboEntries(HWND combo) {
  std::vector<std::string> entries;
  const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    entries.push_back(WideToUtf8(text));
  }
  return entries;
}

// The plug-in is installed in the Susie viewer's folder before the program starts.
class FileCell : public ProgramWindowTest {
 protected:
  SusieFolderWithPlugin susie_;
};

TEST_F(FileCell, AClickOpensTheDialogWithEveryFormatAndTheChosenPathGoesIntoTheCell) {
  TStringGrid& grid = *Form1->StringGrid1;
  const std::string picture = WriteBitmap("選択.bmp", 8, 6);
  std::vector<std::string> filter;
  bool previewWhileOpen = false;
  DialogDriver choosing([&](HWND dialog) {
    filter = ComboEntries(test_support::FindDescendant(dialog, cmb1));
    previewWhileOpen = Form1->SPIs1->GraphicPreview();
    test_support::SetDialogFileName(dialog, Utf8ToWide(picture));
    PressDialogButton(dialog, IDOK);
  });
  ClickCell(kFileColumn, 3);
  choosing.Join();
  ASSERT_TRUE(choosing.SawDialog());
  EXPECT_TRUE(choosing.ClosedByWork());
  EXPECT_EQ(filter, (std::vector<std::string>{
                        "すべて (*.bmp;*.ico;*.wmf;*.emf;*.vti)",
                        "ビットマップ (*.bmp)",
                        "アイコン (*.ico)",
                        "メタファイル (*.wmf)",
                        "拡張メタファイル (*.emf)",
                        "Velmora test image (*.vti)",
                    }));
  EXPECT_TRUE(previewWhileOpen);
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview());
  EXPECT_TRUE(SameText(grid.Cells(kFileColumn, 3), picture)) << grid.Cells(kFileColumn, 3);
  EXPECT_EQ(grid.Col(), kCoefficientColumn) << "the current cell stays";
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Cells(0, 3), "");
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(LastRow, 1);
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(FileCell, CancellingMakesTheFileCellCurrentAndANameCanBeTypedThere) {
  TStringGrid& grid = *Form1->StringGrid1;
  bool previewWhileOpen = false;
  DialogDriver cancelling([&](HWND dialog) {
    previewWhileOpen = Form1->SPIs1->GraphicPreview();
    PressDialogButton(dialog, IDCANCEL);
  });
  ClickCell(kFileColumn, 4);
  cancelling.Join();
  ASSERT_TRUE(cancelling.SawDialog());
  EXPECT_TRUE(previewWhileOpen);
  EXPECT_FALSE(Form1->SPIs1->GraphicPreview());
  EXPECT_EQ(grid.Col(), kFileColumn);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.Cells(kFileColumn, 4), "");

  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Grid(); })) << "the table has the keys again";
  test_support::TypeText(L"C:\\画像\\手入力.bmp");
  test_support::TypeKey(VK_RETURN);
  EXPECT_EQ(grid.Cells(kFileColumn, 4), "C:\\画像\\手入力.bmp");
  EXPECT_EQ(grid.Cells(0, 4), "");
  EXPECT_EQ(LastRow, 1);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// --- Files dropped from the shell --------------------------------------------------------------

struct DropCase {
  const char* name;
  std::vector<std::string> files;
};

class Drop : public ProgramWindowTest, public testing::WithParamInterface<DropCase> {};

TEST_P(Drop, TheNamesFillTheFileColumnFromRowOneAndTheDropIsReleased) {
  TStringGrid& grid = *Form1->StringGrid1;
  TypeCoefficients({L"2"});
  const std::vector<std::string>& files = GetParam().files;
  HDROP drop = test_support::CreateDrop(files);
  ASSERT_NE(GlobalSize(drop), 0u);
  ASSERT_EQ(test_support::LiveDropCount(), 1u);
  PostMessageW(Form1->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  Pump();
  // DragFinish freed the block: its handle names nothing any more.
  EXPECT_EQ(GlobalSize(drop), 0u);
  EXPECT_EQ(test_support::LiveDropCount(), 0u);
  EXPECT_EQ(Screen().Cursor(), crDefault);

  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(grid.Cells(kFileColumn, static_cast<int>(i) + 1), files[i]) << "row " << i + 1;
  }
  EXPECT_EQ(grid.Cells(kFileColumn, static_cast<int>(files.size()) + 1), "");
  EXPECT_EQ(grid.Cells(kCoefficientColumn, 1), "2");
  EXPECT_EQ(grid.Cells(kCoefficientColumn, 2), "");
  EXPECT_EQ(grid.Cells(0, 2), "");
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(LastRow, 1);
  EXPECT_TRUE(ErrorBoxes().empty());

  // Rows beyond the table's seven appear as the user goes down and it grows.
  const int last = static_cast<int>(files.size());
  while (grid.Row() < last) test_support::TypeKey(VK_DOWN);
  EXPECT_GT(InkIn(Grid(), grid.CellRect(kFileColumn, last)), 0) << "row " << last << "'s name";
}

std::vector<std::string> TenFiles() {
  std::vector<std::string> files;
  for (int i = 1; i <= 10; ++i) files.push_back("C:\\drop\\image" + std::to_string(i) + ".bmp");
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Drop,
    testing::Values(
        // Thai has no form in code page 932 (nor in 1252): the name must come through whole.
        DropCase{"three", {"C:\\drop\\a.bmp", "C:\\ドロップ\\画像.bmp", "C:\\drop\\ภาพถ่าย.bmp"}},
        DropCase{"ten_on_seven_rows", TenFiles()}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// --- Runs ------------------------------------------------------------------------------------

// What the user sees of the program at a moment of a run.
struct RunMoment {
  std::string appTitle, mainCaption;
  std::vector<HWND> taskbar;
};

std::vector<RunMoment> runMoments;

// The bitmap class of the test extension "ttl": as each row's file loads it
// notes what the user sees then.
class TMomentBitmap : public TBitmap {
  VCL_GRAPHIC_CLASS(TMomentBitmap, TBitmap)
 public:
  void LoadFromFile(const String& fileName) override {
    runMoments.push_back({test_support::TitleOf(Application().Handle()),
                          test_support::TitleOf(Form1->Handle()), test_support::TaskbarWindows()});
    TBitmap::LoadFromFile(fileName);
  }
};

class Run : public ProgramWindowTest {
 protected:
  Run() {
    runMoments.clear();
    TPicture::RegisterFileFormat("ttl", "run moments", TMomentBitmap::StaticClass());
  }
  ~Run() override { TPicture::UnregisterGraphicClass(TMomentBitmap::StaticClass()); }
};

struct IncompleteRowOne {
  const char* name;
  const wchar_t* coefficient;  // typed when not null
  bool file;                   // a file dropped
};

class RunWithoutRowOne : public Run, public testing::WithParamInterface<IncompleteRowOne> {};

TEST_P(RunWithoutRowOne, DoesNothingAtAll) {
  if (GetParam().coefficient != nullptr) TypeCoefficients({GetParam().coefficient});
  if (GetParam().file) DropFiles({WriteBitmap("row1.ttl", 4, 4)});
  const std::vector<HWND> before = test_support::VisibleWindows();
  ClickWindow(Form1->BitBtn1->Handle());
  test_support::Settle();
  EXPECT_TRUE(runMoments.empty()) << "no file was loaded";
  EXPECT_EQ(test_support::VisibleWindows(), before) << "no window opened or closed";
  EXPECT_FALSE(ResultShown());
  EXPECT_EQ(test_support::TitleOf(AppWindow()), "Velmora");
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cells, RunWithoutRowOne,
                         testing::Values(IncompleteRowOne{"empty", nullptr, false},
                                         IncompleteRowOne{"no_coefficient", nullptr, true},
                                         IncompleteRowOne{"no_file", L"1", false}),
                         [](const testing::TestParamInfo<IncompleteRowOne>& info) {
                           return std::string(info.param.name);
                         });

enum class StartRun { RunButton, EnterKey };

class ThreeRowRun : public Run, public testing::WithParamInterface<StartRun> {};

TEST_P(ThreeRowRun, TheTaskbarButtonShowsTheProgressAndTheResultWindowOpens) {
  HWND app = AppWindow();
  // The taskbar design: the application window stands for the program; the
  // main window belongs to it, the other windows to the main window.
  EXPECT_EQ(GetWindow(Form1->Handle(), GW_OWNER), app);
  EXPECT_EQ(GetWindow(Form3->Handle(), GW_OWNER), Form1->Handle());
  EXPECT_EQ(test_support::TaskbarWindows(), std::vector<HWND>{app});

  FillRows({L"0.5", L"0.25", L"0.25"},
           {WriteBitmap("row1.ttl", 30, 20), WriteBitmap("row2.ttl", 30, 20),
            WriteBitmap("row3.ttl", 30, 20)});
  ASSERT_EQ(LastRow, 3);
  ASSERT_EQ(GetFocus(), Grid());
  if (GetParam() == StartRun::RunButton) {
    ClickWindow(Form1->BitBtn1->Handle());
  } else {
    test_support::TypeKey(VK_RETURN);  // the default button takes it from the table
  }
  ASSERT_TRUE(PumpUntil([&] { return ResultShown(); }));

  ASSERT_EQ(runMoments.size(), 3u);
  const char* const progress[] = {"1/3枚", "2/3枚", "3/3枚"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(runMoments[k].appTitle, progress[k]);
    EXPECT_EQ(runMoments[k].mainCaption, "Velmora");
    EXPECT_EQ(runMoments[k].taskbar, std::vector<HWND>{app}) << "while row " << k + 1 << " loads";
  }
  EXPECT_EQ(test_support::TitleOf(app), "Velmora");
  EXPECT_EQ(App().Title(), "Velmora");
  EXPECT_EQ(test_support::TitleOf(Form1->Handle()), "Velmora");
  EXPECT_EQ(GetWindow(Form2->Handle(), GW_OWNER), Form1->Handle());
  EXPECT_EQ(test_support::TaskbarWindows(), std::vector<HWND>{app}) << "the result window too";
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ThreeRowRun,
                         testing::Values(StartRun::RunButton, StartRun::EnterKey),
                         [](const testing::TestParamInfo<StartRun>& info) {
                           return std::string(info.param == StartRun::RunButton ? "run_button"
                                                                                : "enter_key");
                         });

// --- Minimising ------------------------------------------------------------------------------

enum class Restore { SystemCommand, ShowWindow };

class MinimiseAndRestore : public ProgramWindowTest, public testing::WithParamInterface<Restore> {};

TEST_P(MinimiseAndRestore, TheProgramsWindowsGoDownWithTheApplicationWindowAndComeBackWithIt) {
  HWND app = AppWindow();
  HWND main = Form1->Handle();
  ClickWindow(Form1->BitBtn4->Handle());  // the About box, which the main window owns
  HWND about = Form3->Handle();
  ASSERT_TRUE(IsWindowVisible(about));
  // The main window's minimise box.
  PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(app) != FALSE; }));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(main) && !IsWindowVisible(about); }))
      << "hidden with the application window: main " << IsWindowVisible(main) << ", About box "
      << IsWindowVisible(about);
  EXPECT_TRUE(IsWindowVisible(app)) << "the taskbar button stays";
  EXPECT_FALSE(IsIconic(main));

  // The taskbar button restores the application window.
  if (GetParam() == Restore::SystemCommand) {
    PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else {
    ShowWindow(app, SW_RESTORE);
  }
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(app) == FALSE; }));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) && IsWindowVisible(about); }))
      << "shown again: main " << IsWindowVisible(main) << ", About box " << IsWindowVisible(about);
  EXPECT_TRUE(Form1->Visible());
  EXPECT_TRUE(Form3->Visible());
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(test_support::TaskbarWindows(), std::vector<HWND>{app});
}

INSTANTIATE_TEST_SUITE_P(Ways, MinimiseAndRestore,
                         testing::Values(Restore::SystemCommand, Restore::ShowWindow),
                         [](const testing::TestParamInfo<Restore>& info) {
                           return std::string(info.param == Restore::SystemCommand
                                                  ? "system_command"
                                                  : "show_window");
                         });

}  // namespace
