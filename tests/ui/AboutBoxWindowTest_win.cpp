// The About box in real windows under Wine, driven by real mouse and
// keyboard messages: showing, hiding, keys, cursors and the link.
#include <gtest/gtest.h>

#include <string>

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "tests/ui-controls/WindowDriver.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using namespace vcl;
using namespace velmora;
using ui_controls::PostClick;
using ui_controls::PostKey;
using ui_controls::PostMove;
using ui_controls::Pump;
using ui_test::ShellRecorder;
using ui_test::TestApplication;

RECT WindowRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

// The program's windows as the start-up makes them, the main one shown.
class AboutBoxWindow : public testing::Test {
 protected:
  // The members are used in order: the application is initialised before the forms are created in
  // it, and the main form is shown and its messages handled before a test begins. Form3 is created
  // but not shown, which the first test checks before it presses the button.
  AboutBoxWindow() {
    app_.App().Initialize();
    app_.App().SetTitle("Velmora");
    app_.App().CreateForm(Form1);
    app_.App().CreateForm(Form3);
    Form1->Show();
    Pump();
  }
  // The cursor belongs to the global Screen, not to the fixture, so a test that ends over the link
  // would otherwise pass its hand cursor on to the next.
  ~AboutBoxWindow() override { Screen().SetCursor(crDefault); }

  // The version button pressed with the mouse.
  void PressVersionButton() {
    PostClick(Form1->BitBtn4->Handle(), 10, 10);
    Pump();
  }

  bool AboutShown() const {
    // HandleAllocated is tested first, so Handle is asked only of a form that already has a
    // window. The system's visibility and the form's own Visible must then agree.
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
  // With the main window from 100 to 700 and a box 240 wide, the left edge is 100 + (600 - 240) /
  // 2 = 280. The maximum with 0 keeps the box on the screen when the main window lies near its
  // left or top edge.
  EXPECT_EQ(box.left, std::max<LONG>(0, main.left + (main.right - main.left - width) / 2));
  EXPECT_EQ(box.top, std::max<LONG>(0, main.top + (main.bottom - main.top - height) / 2));

  RECT client;
  GetClientRect(about, &client);
  // The client rectangle starts at (0, 0), so right and bottom are the width and height without
  // caption and frame.
  EXPECT_EQ(client.right, 239);
  EXPECT_EQ(client.bottom, 157);
  wchar_t caption[64];
  GetWindowTextW(about, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"バージョン情報");

  const LONG style = GetWindowLongW(about, GWL_STYLE);
  EXPECT_NE(style & WS_CAPTION, 0);
  EXPECT_NE(style & WS_SYSMENU, 0);
  // No sizing frame and no minimise or maximise button: a single bit of these would make the
  // result nonzero.
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindow(about, GW_OWNER), Form1->Handle());  // stays above the main window
  EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));           // modeless
}

TEST_F(AboutBoxWindow, ComponentWindowsAndFocus) {
  PressVersionButton();
  HWND ok = Form3->BitBtn1->Handle();
  RECT rect = WindowRect(ok);
  // The rectangle is passed as two points, its top left and bottom right corners, and is converted
  // from screen coordinates to the form's client coordinates.
  MapWindowPoints(nullptr, Form3->Handle(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 88);
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(rect.right - rect.left, 65);
  EXPECT_EQ(rect.bottom - rect.top, 25);
  EXPECT_EQ(GetFocus(), ok);
  PostKey(ok, VK_TAB);
  Pump();
  EXPECT_EQ(GetFocus(), ok);  // the only control that takes the focus
}

enum class HideBy { OkButton, EnterKey, CloseBox };

// Each value of HideBy runs the whole test below with a fresh fixture.
class AboutBoxHiding : public AboutBoxWindow, public testing::WithParamInterface<HideBy> {};

TEST_P(AboutBoxHiding, HidesTheSameWindowWhichShowsAgainWhereItWas) {
  PressVersionButton();
  HWND about = Form3->Handle();
  // The flags make the zero size and the null order ignored, so only the position changes. A fixed
  // spot away from the centred one shows later whether the box is centred again.
  SetWindowPos(about, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // the user moves it
  Pump();
  switch (GetParam()) {
    case HideBy::OkButton:
      PostClick(Form3->BitBtn1->Handle(), 30, 12);
      break;
    case HideBy::EnterKey:
      PostKey(GetFocus(), VK_RETURN);
      break;
    case HideBy::CloseBox:
      // This is the command the system itself issues for a click on the close box, so no frame
      // coordinates are needed.
      PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  Pump();
  EXPECT_FALSE(AboutShown());
  // Hiding must keep the window alive and the program running; the same handle after the second
  // press shows that it was not recreated.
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
                           // These names become part of the test names, where only letters, digits
                           // and underscores are allowed.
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
  // The key goes to the focused control and to the form itself, so neither path may close the box.
  PostKey(GetFocus(), VK_ESCAPE);
  PostKey(Form3->Handle(), VK_ESCAPE);
  Pump();
  EXPECT_TRUE(AboutShown());
}

TEST_F(AboutBoxWindow, MainWindowStillTakesInputAndTheBoxStaysWhereItIs) {
  PressVersionButton();
  const RECT before = WindowRect(Form3->Handle());
  int versionClicks = 0;
  // The replaced handler only counts, so this click cannot show or move the box by the program's
  // own handler. A count of 1 proves that the main window took the input.
  Form1->BitBtn4->OnClick = [&](TObject*) { ++versionClicks; };
  PostClick(Form1->BitBtn4->Handle(), 10, 10);
  Pump();
  EXPECT_EQ(versionClicks, 1);
  EXPECT_TRUE(AboutShown());
  EXPECT_EQ(WindowRect(Form3->Handle()).left, before.left);
}

TEST_F(AboutBoxWindow, HandCursorOverTheLinkDefaultAfterIt) {
  PressVersionButton();
  HWND about = Form3->Handle();
  const TLightLabel& link = *Form3->LightLabel1;
  // The move is posted to the form's window at a point 3 pixels inside the label, so it is the
  // form that has to find the link under the pointer.
  PostMove(about, link.Left() + 3, link.Top() + 3);
  Pump();
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
  EXPECT_EQ(link.Font().Color(), clRed);

  // This point lies inside the 239 x 157 client area but off the link.
  PostMove(about, 5, 150);
  Pump();
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  EXPECT_EQ(link.Font().Color(), clBlue);

  PostMove(about, link.Left() + 3, link.Top() + 3);
  // No move off the link comes before this message, so the leave alone has to restore the cursor
  // and the colour.
  PostMessageW(about, WM_MOUSELEAVE, 0, 0);  // the pointer leaves the window from the link
  Pump();
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(link.Font().Color(), clBlue);
}

TEST_F(AboutBoxWindow, ClickingTheLinkShowsPurpleOpensTheHomePageThenShowsRed) {
  PressVersionButton();
  HWND about = Form3->Handle();
  const TLightLabel& link = *Form3->LightLabel1;
  const LPARAM at = MAKELPARAM(link.Left() + 3, link.Top() + 3);
  // Must be in place before the button is released, or the click would reach the real shell.
  ShellRecorder shell;
  PostMove(about, link.Left() + 3, link.Top() + 3);
  PostMessageW(about, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
  EXPECT_EQ(link.Font().Color(), clPurple);
  // Pressing only changes the colour; the request may come no earlier than the release.
  EXPECT_TRUE(shell.Requests().empty());
  PostMessageW(about, WM_LBUTTONUP, 0, at);
  Pump();
  ASSERT_EQ(shell.Requests().size(), 1u);
  const ui_test::ShellRequest& request = shell.Requests()[0];
  EXPECT_EQ(request.file, kHomePage);
  EXPECT_EQ(request.operation, "Open");
  // Null, not an empty string: the recorder keeps the two apart.
  EXPECT_EQ(request.parameters, std::nullopt);
  EXPECT_EQ(request.showCommand, SW_SHOW);
  // The request names the application's window as its parent, not the About form.
  EXPECT_EQ(request.window, app_.App().Handle());
  EXPECT_EQ(request.directory, ExtractFilePath(app_.App().ExeName()));
  // False means the request came through the ANSI function.
  EXPECT_FALSE(request.wide);
  // Red again rather than blue, because the pointer is still over the link.
  EXPECT_EQ(link.Font().Color(), clRed);
}

}  // namespace
