// The window layer in real windows under Wine: the error box, typing and
// clicking in the standard controls, pointer enter and leave on a label,
// anchors when the user resizes, message handlers, cursors and fonts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/UiHelpers.h"
#include "tests/support/WindowDriver_win.h"
#include "vcl/rtl/TextConv.h"
#include "vcl/window/Buttons.h"
#include "vcl/window/Forms.h"
#include "vcl/window/StdCtrls.h"
#include "vcl/window/WindowBackend_win.h"

namespace {

using namespace vcl;
using test_support::ClickAt;
using test_support::PointAt;
using test_support::PostChars;
using test_support::Pump;

// The tests put form and control objects into real windows, send them input or messages, and
// compare the control's state with what Win32 itself reports. ShownForm supplies a 300 by 200 form
// in a Japanese font, and Place puts a control on it and returns a pointer that the test keeps.
// Where input is posted, Pump has to run before the checks, since the handlers run while the queue
// is being emptied. Handlers capture locals of the test by reference, so those locals must outlive
// the last message.
template <typename Control>
Control* Place(TForm& form, int left, int top, int width, int height) {
  auto* control = new Control(&form);
  control->SetParent(&form);
  control->SetBounds(left, top, width, height);
  return control;
}

// A shown form in the program's font.
struct ShownForm {
  // The constructor prepares the form but does not show it, so a test can place controls and set
  // handlers first and call Show afterwards. Initialize comes before CreateForm, which fills in
  // the form pointer that the following lines use.
  explicit ShownForm(TApplication& app) {
    app.Initialize();
    app.CreateForm(form);
    form->SetClientSize(300, 200);
    form->Font().SetName("ＭＳ Ｐゴシック");
    form->Font().SetCharset(kShiftJisCharset);
    // A negative height asks for a character height of 12 pixels without internal leading. The
    // label and window font tests below compare against the same -12.
    form->Font().SetHeight(-12);
  }
  void Show() { test_support::ShowInFront(*form); }
  // This is a plain pointer; ShownForm has no destructor and does not delete the form.
  TForm* form = nullptr;
};

TEST(ErrorBox, AnExceptionInAHandlerShowsTheSystemBoxAndTheProgramGoesOn) {
  TApplication app;  // the platform's own error box
  app.SetTitle("Velmora");
  ShownForm f(app);
  auto* button = Place<TButton>(*f.form, 10, 10, 75, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    // Only the first click throws. The second returns normally, which lets the end of the test
    // tell whether clicks still arrive after the error box.
    if (++clicks == 1) throw EFCreateError("ファイル C:\\out.bmp を作成できません");
  };
  f.Show();

  std::string text, caption;
  // Both flags start with the value that fails the checks, so a callback that never ran cannot
  // pass as a correct box.
  bool hasOk = false, hasCancel = true;
  HICON icon = nullptr;
  test_support::DialogDriver driver([&](HWND box) {
    text = test_support::WindowTextOf(GetDlgItem(box, 0xFFFF));
    caption = test_support::WindowTextOf(box);
    hasOk = GetDlgItem(box, IDOK) != nullptr;
    hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
    // Every direct child is asked for an icon, because the code does not rely on a fixed ID for
    // the icon control. A null answer leaves the icon found so far in place.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (HICON shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0))) {
        icon = shown;
      }
    }
    test_support::PressDialogButton(box, IDOK);
  });
  ClickAt(button->Handle(), 20, 10);
  Pump();  // the box runs inside the click until the driver presses OK
  // Join comes before the checks because the callback writes the locals that they read.
  driver.Join();
  EXPECT_TRUE(driver.ClosedByWork());
  // The full stop at the end is not part of the thrown message; the error box adds it.
  EXPECT_EQ(text, "ファイル C:\\out.bmp を作成できません.");
  EXPECT_EQ(caption, "Velmora");
  EXPECT_TRUE(hasOk);
  EXPECT_FALSE(hasCancel);
  // System icons loaded with a null instance are shared, so equal handles mean the same icon and
  // nothing has to be destroyed.
  EXPECT_EQ(icon, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR)));

  ClickAt(button->Handle(), 20, 10);
  Pump();
  EXPECT_EQ(clicks, 2);  // the program went on
}

TEST(StandardControls, TypingClickingAndTheirEvents) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  auto* edit = Place<TEdit>(*f.form, 10, 10, 120, 25);
  auto* box = Place<TCheckBox>(*f.form, 10, 50, 120, 17);
  box->SetCaption("明度調整");
  std::vector<std::string> changes;
  edit->OnChange = [&](TObject*) { changes.push_back(edit->Text()); };
  int boxClicks = 0;
  box->OnClick = [&](TObject*) { ++boxClicks; };
  f.Show();

  PostChars(edit->Handle(), L"1.5");
  Pump();
  EXPECT_EQ(edit->Text(), "1.5");
  // Just the last entry is compared, so the test does not fix how many change events the three
  // characters cause.
  EXPECT_EQ(changes.back(), "1.5");
  edit->SetText("定数");
  wchar_t shown[16];
  // Reading back through the wide API shows that the narrow text given to SetText reached the
  // window as the right characters.
  GetWindowTextW(edit->Handle(), shown, 16);
  EXPECT_EQ(std::wstring(shown), L"定数");

  ClickAt(box->Handle(), 5, 8);
  Pump();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  box->SetChecked(false);
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // The mouse click counts once and SetChecked(false) counts once more, so a change made by code
  // fires OnClick too.
  EXPECT_EQ(boxClicks, 2);
}

TEST(GraphicControls, LabelGetsEnterLeaveAndItsOwnCoordinates) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  // The label is placed with no size of its own and must grow with its caption, or the points used
  // below would miss it.
  auto* label = Place<TLabel>(*f.form, 40, 30, 0, 0);
  label->SetCaption("バージョン");
  std::vector<std::string> log;
  label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  label->OnClick = [&](TObject*) { log.push_back("click"); };
  f.Show();
  HWND window = f.form->Handle();
  PointAt(window, 42, 33);
  Pump();
  EXPECT_TRUE(label->MouseInControl());
  // The mouse goes to the form's window in client coordinates. With the label's corner at 40,30,
  // the point 43,34 has to reach the handler as 3,4.
  ClickAt(window, 43, 34);
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"down 3,4", "click"}));
  // The leave message is addressed to the form as well, and the form has to pass it on to the
  // label that held the pointer.
  PostMessageW(window, WM_MOUSELEAVE, 0, 0);
  Pump();
  EXPECT_FALSE(label->MouseInControl());
}

TEST(GraphicControls, LabelSizesItselfToItsTextInTheScreenFont) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  auto* label = Place<TLabel>(*f.form, 10, 10, 0, 0);
  // The form is never shown in this test, so the label has to measure its text without a visible
  // window.
  label->SetCaption("複数グレースケール画像相互の加減");
  // The same text measured here with a font of the same attributes.
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                           L"ＭＳ Ｐゴシック");
  HGDIOBJ previous = SelectObject(dc, font);
  const std::wstring text = L"複数グレースケール画像相互の加減";
  SIZE size;
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The font must be out of the device context before it is deleted, and the context is released
  // last.
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(label->Width(), size.cx);
  EXPECT_EQ(label->Height(), size.cy);
  // The text has 16 characters, so a width above 96 pixels means more than 6 pixels per character
  // on average.
  EXPECT_GT(size.cx, 12 * 8);  // Japanese glyphs, not boxes of a Latin font
}

TEST(Anchors, ChildWindowsFollowWhenTheUserResizesTheForm) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  auto* edit = Place<TEdit>(*f.form, 10, 10, 200, 25);
  edit->SetAutoSize(false);
  edit->SetAnchors(akLeft | akTop | akRight);
  auto* button = Place<TButton>(*f.form, 200, 160, 75, 25);
  // The button's right edge is at 275 and its bottom at 185, which leaves margins of 25 and 15 in
  // the 300 by 200 client area. At 340 by 230 that gives left 340 - 25 - 75 = 240 and top 230 - 15
  // - 25 = 190. The edit keeps both side margins and widens from 200 to 240.
  button->SetAnchors(akRight | akBottom);
  f.Show();
  RECT outer;
  GetWindowRect(f.form->Handle(), &outer);
  // The outer size grows by 40 and 30, and as the frame stays the same the client area grows by
  // the same amounts. The flags make the call ignore the zero position and the null window order.
  SetWindowPos(f.form->Handle(), nullptr, 0, 0, outer.right - outer.left + 40,
               outer.bottom - outer.top + 30, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(f.form->ClientWidth(), 340);
  EXPECT_EQ(f.form->ClientHeight(), 230);
  EXPECT_EQ(edit->Width(), 240);
  EXPECT_EQ(button->Left(), 240);
  EXPECT_EQ(button->Top(), 190);
  RECT rect;
  GetWindowRect(button->Handle(), &rect);
  // GetWindowRect answers in screen coordinates, so both corners are mapped to the form's client
  // area. This checks the real window and not just the numbers the control keeps.
  MapWindowPoints(nullptr, f.form->Handle(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 240);
  EXPECT_EQ(rect.top, 190);
}

TEST(FormMessages, RegisteredHandlerTakesTheWindowMessage) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  std::vector<WPARAM> drops;
  f.form->SetMessageHandler(WM_DROPFILES, [&](TMessage& m) { drops.push_back(m.WParam); });
  f.Show();
  // SendMessageW returns after the window has handled the message, so no Pump is needed. 1234 is a
  // mere marker that the handler records and does not use as a drop handle.
  SendMessageW(f.form->Handle(), WM_DROPFILES, 1234, 0);
  EXPECT_EQ(drops, std::vector<WPARAM>{1234});
}

TEST(Cursors, TheScreenCursorGoesOverEveryWindowOfTheProgram) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  auto* edit = Place<TEdit>(*f.form, 10, 10, 120, 25);
  f.Show();
  Screen().SetCursor(crHourGlass);
  // The new cursor has to show at once, before any window is asked for one.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  // This is the question Windows asks when the mouse moves over a client area. An edit would
  // normally answer with the I-beam, so the hourglass proves that the screen cursor takes
  // precedence.
  SendMessageW(edit->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(edit->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  Screen().SetCursor(crDefault);
  SendMessageW(edit->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(edit->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM)));
}

TEST(Fonts, TheJapaneseFaceIsUsedWhereItExistsAndReplacedWhereItDoesNot) {
  TFont font;
  font.SetName("ＭＳ Ｐゴシック");
  font.SetCharset(kShiftJisCharset);
  EXPECT_EQ(ResolvedFaceName(font), L"ＭＳ Ｐゴシック");  // the test prefix maps it
  font.SetName("No Such Gothic");
  // With the Shift-JIS charset a missing face must be replaced by another name; with the default
  // charset the same missing name comes back unchanged.
  const std::wstring fallback = ResolvedFaceName(font);
  EXPECT_NE(fallback, L"No Such Gothic");
  EXPECT_FALSE(fallback.empty());
  font.SetCharset(kDefaultCharset);
  EXPECT_EQ(ResolvedFaceName(font), L"No Such Gothic");  // left to the system's own mapping
}

TEST(Fonts, AWindowGetsTheFontOfItsControl) {
  test_support::TestApplication test;
  ShownForm f(test.App());
  auto* button = Place<TBitBtn>(*f.form, 10, 10, 75, 25);
  f.Show();
  LOGFONTW logFont{};
  // The button's own font is never set, so these values must come from the form. The handle still
  // belongs to the control, so the test copies its attributes and does not delete it.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button->Handle(), WM_GETFONT, 0, 0)),
             sizeof logFont, &logFont);
  EXPECT_EQ(std::wstring(logFont.lfFaceName), L"ＭＳ Ｐゴシック");
  EXPECT_EQ(logFont.lfHeight, -12);
  EXPECT_EQ(logFont.lfCharSet, SHIFTJIS_CHARSET);
}

}  // namespace
