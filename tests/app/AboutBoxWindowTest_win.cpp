// The About box in real windows under Wine, driven by real mouse and
// keyboard messages: showing, hiding, keys, cursors and the link.
#include <gtest/gtest.h>

#include <string>

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "tests/support/UiHelpers.h"
#include "tests/support/WindowDriver_win.h"

namespace {

using namespace controls;
using namespace vcl;
using namespace velmora;
using test_support::ClickAt;
using test_support::PointAt;
using test_support::PostKey;
using test_support::Pump;
using test_support::ShellRecorder;
using test_support::TestApplication;

RECT WindowRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

// The program's windows as the start-up makes them, the main one shown.
class AboutBoxWindow : public testing::Test {
 protected:
  // The box's form exists from here on, but only the main window is put on screen, so each test
  // begins with AboutShown() false.
  AboutBoxWindow() {
    app_.App().Initialize();
    app_.App().SetTitle("Velmora");
    app_.App().CreateForm(Form1);
    app_.App().CreateForm(Form3);
    test_support::ShowInFront(*Form1);
  }
  // The screen cursor is shared state outside the fixture; a test that ends with the pointer on
  // the link would otherwise hand its hand cursor to the next one.
  ~AboutBoxWindow() override { Screen().SetCursor(crDefault); }

  // The version button pressed with the mouse; the box shows and paints.
  void PressVersionButton() {
    ClickAt(Form1->BitBtn4->Handle(), 10, 10);
    // Visibility alone is not enough, since painting comes later: the wait also needs the
    // button-face colour at (2, 150), near the bottom-left corner of the 239 x 157 client area.
    // The wait's result is dropped, so callers check AboutShown() themselves where it matters.
    test_support::PumpUntil([this] {
      return AboutShown() && test_support::WindowPixel(Form3->Handle(), 2, 150) ==
                                 static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
    });
  }

  bool AboutShown() const {
    // HandleAllocated() goes first so that Handle() is only asked of a form that already has a
    // window; then the system and the form must agree.
    return Form3->HandleAllocated() && IsWindowVisible(Form3->Handle()) && Form3->Visible();
  }

  TestApplication app_;
};

TEST_F(AboutBoxWindow, VersionButtonShowsItCentredAboveTheMainWindow) {
  ASSERT_FALSE(AboutShown());
  PressVersionButton();
  ASSERT_TRUE(AboutShown());
  HWND about = Form3->Handle();
  const RECT main = WindowRect(Form1->Handle()), box = WindowRect(about);
  const int width = box.right - box.left, height = box.bottom - box.top;
  // Half the width difference is added to the main window's left edge: main at 100, 400 wide, and
  // a box 240 wide give 100 + 80 = 180. A negative result, from a narrow main window near the
  // screen edge, becomes 0.
  EXPECT_EQ(box.left, std::max<LONG>(0, main.left + (main.right - main.left - width) / 2));
  EXPECT_EQ(box.top, std::max<LONG>(0, main.top + (main.bottom - main.top - height) / 2));

  RECT client;
  GetClientRect(about, &client);
  EXPECT_EQ(client.right, 239);
  EXPECT_EQ(client.bottom, 157);
  wchar_t caption[64];
  GetWindowTextW(about, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"バージョン情報");

  const LONG style = GetWindowLongW(about, GWL_STYLE);
  EXPECT_NE(style & WS_CAPTION, 0);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(about, GW_OWNER), Form1->Handle());  // stays above the main window
  EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));           // modeless
}

TEST_F(AboutBoxWindow, ComponentWindowsAndFocus) {
  PressVersionButton();
  HWND ok = Form3->BitBtn1->Handle();
  RECT rect = WindowRect(ok);
  // Treats the RECT as two points and turns screen into client coordinates, so the expected
  // numbers hold wherever the box stands.
  MapWindowPoints(nullptr, Form3->Handle(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 88);
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(rect.right - rect.left, 65);
  EXPECT_EQ(rect.bottom - rect.top, 25);
  // Activated, the box hands the focus to its only control, which keeps it on Tab.
  SetForegroundWindow(Form3->Handle());
  EXPECT_TRUE(test_support::PumpUntil([&] { return GetFocus() == ok; }));
  EXPECT_EQ(Form3->ActiveControl(), Form3->BitBtn1);
  PostKey(ok, VK_TAB);
  Pump();
  EXPECT_EQ(GetFocus(), ok);
}

enum class HideBy { OkButton, EnterKey, CloseBox };

class AboutBoxHiding : public AboutBoxWindow, public testing::WithParamInterface<HideBy> {};

TEST_P(AboutBoxHiding, HidesTheSameWindowWhichShowsAgainWhereItWas) {
  PressVersionButton();
  HWND about = Form3->Handle();
  // SWP_NOSIZE makes the two zeros ignored. The new place must differ from the centred one, or the
  // last checks could not tell a kept position from a fresh centring.
  SetWindowPos(about, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // the user moves it
  test_support::PumpUntil([about] {
    const RECT rect = WindowRect(about);
    return rect.left == 30 && rect.top == 40;
  });
  switch (GetParam()) {
    case HideBy::OkButton:
      ClickAt(Form3->BitBtn1->Handle(), 30, 12);
      break;
    case HideBy::EnterKey:
      PostKey(Form3->BitBtn1->Handle(), VK_RETURN);  // the focused window
      break;
    case HideBy::CloseBox:
      // The command a title bar's close box sends, so closing takes the window's own route.
      PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  Pump();
  EXPECT_FALSE(AboutShown());
  // Hidden, not destroyed: the handle stays valid, and closing the box does not end the
  // application.
  EXPECT_TRUE(IsWindow(about));
  EXPECT_FALSE(app_.App().Terminated());

  PressVersionButton();
  EXPECT_TRUE(AboutShown());
  EXPECT_EQ(Form3->Handle(), about);
  EXPECT_EQ(WindowRect(about).left, 30);
  EXPECT_EQ(WindowRect(about).top, 40);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxHiding,
                         testing::Values(HideBy::OkButton, HideBy::EnterKey, HideBy::CloseBox),
                         [](const testing::TestParamInfo<HideBy>& info) {
                           switch (info.param) {
                             case HideBy::OkButton:
                               return std::string("ok_button");
                             case HideBy::EnterKey:
                               return std::string("enter_key");
                             default:
                               return std::string("close_box");
                           }
                         });

TEST_F(AboutBoxWindow, EscapeDoesNothing) {
  PressVersionButton();
  // Sent to the button and to the form, so that neither a key handler on the control nor one on
  // the form can go unnoticed.
  PostKey(Form3->BitBtn1->Handle(), VK_ESCAPE);
  PostKey(Form3->Handle(), VK_ESCAPE);
  Pump();
  EXPECT_TRUE(AboutShown());
}

TEST_F(AboutBoxWindow, MainWindowStillTakesInputAndTheBoxStaysWhereItIs) {
  PressVersionButton();
  const RECT before = WindowRect(Form3->Handle());
  int versionClicks = 0;
  // Replaces the form's own handler, so the second click only counts and cannot itself show or
  // move the box.
  Form1->BitBtn4->OnClick = [&](TObject*) { ++versionClicks; };
  ClickAt(Form1->BitBtn4->Handle(), 10, 10);
  Pump();
  EXPECT_EQ(versionClicks, 1);
  EXPECT_TRUE(AboutShown());
  EXPECT_EQ(WindowRect(Form3->Handle()).left, before.left);
}

TEST_F(AboutBoxWindow, HandCursorOverTheLinkDefaultAfterIt) {
  PressVersionButton();
  HWND about = Form3->Handle();
  const TLightLabel& link = *Form3->LightLabel1;
  // The label's position is in the box's client area, and the box's window gets the mouse; 3
  // pixels in from the corner lies on the link.
  PointAt(about, link.Left() + 3, link.Top() + 3);
  Pump();
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  // The Screen property and the cursor the system really shows are checked separately, as one
  // could change without the other.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
  EXPECT_EQ(link.Font().Color(), clRed);

  PointAt(about, 5, 150);
  Pump();
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  EXPECT_EQ(link.Font().Color(), clBlue);

  // From the link straight out of the box: the window's leave notice ends the hand.
  PointAt(about, link.Left() + 3, link.Top() + 3);
  Pump();
  ASSERT_EQ(Screen().Cursor(), crHandPoint);
  const RECT box = WindowRect(about);
  // Only the pointer moves here and nothing is posted to the box, so the change is waited for
  // instead of expected after one Pump().
  SetCursorPos(box.left - 20, box.top + 40);
  EXPECT_TRUE(test_support::PumpUntil([] { return Screen().Cursor() == crDefault; }));
  EXPECT_EQ(link.Font().Color(), clBlue);
}

TEST_F(AboutBoxWindow, ClickingTheLinkShowsPurpleOpensTheHomePageThenShowsRed) {
  PressVersionButton();
  HWND about = Form3->Handle();
  const TLightLabel& link = *Form3->LightLabel1;
  // Client x in the low word, y in the high one: (13, 23) would give 0x0017000D.
  const LPARAM at = MAKELPARAM(link.Left() + 3, link.Top() + 3);
  ShellRecorder shell;
  PointAt(about, link.Left() + 3, link.Top() + 3);
  PostMessageW(about, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
  EXPECT_EQ(link.Font().Color(), clPurple);
  // Pressing only recolours the link; the page opens on release.
  EXPECT_TRUE(shell.Requests().empty());
  PostMessageW(about, WM_LBUTTONUP, 0, at);
  Pump();
  ASSERT_EQ(shell.Requests().size(), 1u);
  const test_support::ShellRequest& request = shell.Requests()[0];
  EXPECT_EQ(request.file, kHomePage);
  EXPECT_EQ(request.operation, "Open");
  // No parameters at all, which is distinct from an empty string.
  EXPECT_EQ(request.parameters, std::nullopt);
  EXPECT_EQ(request.showCommand, SW_SHOW);
  EXPECT_EQ(request.window, app_.App().Handle());
  EXPECT_EQ(request.directory, ExtractFilePath(app_.App().ExeName()));
  EXPECT_FALSE(request.wide);
  // Red, not blue, because the pointer is still over the link.
  EXPECT_EQ(link.Font().Color(), clRed);
}

}  // namespace
