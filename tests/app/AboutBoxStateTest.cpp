// The About box as its stored layout builds it, and its handlers, without
// windows; the start-up order of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/ResultForm.h"
#include "tests/support/UiHelpers.h"

namespace {

using namespace controls;
using namespace vcl;
using namespace velmora;
using test_support::TestApplication;

// The program's two windows, created as the start-up creates them.
struct ProgramWindows {
  TestApplication app;
  // Form1 is created before Form3 because the first form created becomes the main form, and
  // Form3's poMainFormCenter position is worked out from that one. Form2 is left out, so tests
  // using this fixture must not touch it.
  ProgramWindows() {
    app.App().Initialize();
    app.App().CreateForm(Form1);
    app.App().CreateForm(Form3);
    Form1->Show();
  }
  // The cursor belongs to the global Screen(), not to a form, so a test that ends over the link,
  // or stops early at a failed ASSERT, would otherwise hand its cursor to the next test.
  ~ProgramWindows() { Screen().SetCursor(crDefault); }
};

// Typeface and charset are fixed here because every font checked in the About box shares them;
// callers vary only height, colour and style, where style 0 means no style set.
void ExpectWindowFont(const TFont& font, int height, TColor color, TFontStyles style) {
  EXPECT_EQ(font.Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(font.Charset(), kShiftJisCharset);
  EXPECT_EQ(font.Height(), height);
  EXPECT_EQ(font.Color(), color);
  EXPECT_EQ(font.Style(), style);
}

TEST(AboutBoxLayout, WindowSettings) {
  ProgramWindows w;
  EXPECT_EQ(Form3->Caption(), "バージョン情報");
  EXPECT_EQ(Form3->ClientWidth(), 239);
  EXPECT_EQ(Form3->ClientHeight(), 157);
  EXPECT_EQ(Form3->BorderStyle(), bsDialog);
  EXPECT_EQ(Form3->BorderIcons(), biSystemMenu);
  EXPECT_EQ(Form3->FormStyle(), fsStayOnTop);
  EXPECT_EQ(Form3->Position(), poMainFormCenter);
  EXPECT_EQ(Form3->Color(), clBtnFace);
  ExpectWindowFont(Form3->Font(), -12, clWindowText, 0);
  EXPECT_FALSE(Form3->Visible());  // created hidden
}

struct PlaceCase {
  const char* name;
  int left, top, width, height;  // width and height 0: sized by its text
  const char* caption;
};

class AboutBoxPlaces : public testing::TestWithParam<PlaceCase> {};

// Each table row runs as its own test against freshly created windows. The lookup goes through the
// component list by name, so a component that is missing and one that is not a TControl both leave
// the pointer null.
TEST_P(AboutBoxPlaces, ComponentsSitWhereTheLayoutPutsThem) {
  ProgramWindows w;
  const PlaceCase& c = GetParam();
  TControl* control = nullptr;
  for (int i = 0; i < Form3->ComponentCount(); ++i) {
    if (Form3->Components(i)->Name() == c.name)
      control = dynamic_cast<TControl*>(Form3->Components(i));
  }
  // This has to be an ASSERT: the lines below dereference the pointer.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Parent(), Form3);
  test_support::ExpectPlaced(*control, c.left, c.top, c.width, c.height);
  EXPECT_EQ(control->Caption(), c.caption);
}

// The lambda turns the component name into the test name suffix, so names in this table must stay
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Components, AboutBoxPlaces,
    testing::Values(PlaceCase{"Image1", 16, 8, 41, 41, ""},
                    PlaceCase{"Label1", 88, 16, 0, 0, "Velmora"},
                    PlaceCase{"Label2", 152, 40, 0, 0, "Version 1.11"},
                    PlaceCase{"Label3", 80, 80, 0, 0, "Velmora Project"},
                    PlaceCase{"Label4", 32, 64, 0, 0, "複数グレースケール画像相互の加減"},
                    PlaceCase{"LightLabel1", 40, 96, 0, 0, "https://velmora.example.org/"},
                    PlaceCase{"BitBtn1", 88, 120, 65, 25, "OK"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The whole list is compared, so an added or missing component fails here as well as a changed
// order.
TEST(AboutBoxLayout, ComponentsAreCreatedInTheLayoutsOrder) {
  ProgramWindows w;
  std::vector<std::string> names;
  for (int i = 0; i < Form3->ComponentCount(); ++i) names.push_back(Form3->Components(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Image1", "Label1", "Label2", "Label3", "Label4",
                                             "LightLabel1", "BitBtn1"}));
}

TEST(AboutBoxLayout, LabelFonts) {
  ProgramWindows w;
  ExpectWindowFont(Form3->Label1->Font(), -16, clWindowText, 0);
  // Equal values alone could come from a separate copy of the font; ParentFont shows that these
  // three labels take theirs from the form, unlike Label1 with its height of -16.
  for (TLabel* label : {Form3->Label2, Form3->Label3, Form3->Label4}) {
    EXPECT_TRUE(label->ParentFont());
    ExpectWindowFont(label->Font(), -12, clWindowText, 0);
  }
}

TEST(AboutBoxLayout, LinkSettings) {
  ProgramWindows w;
  TLightLabel& link = *Form3->LightLabel1;
  ExpectWindowFont(link.Font(), -12, clBlue, fsUnderline);
  ExpectWindowFont(link.DefaultFont(), -12, clBlue, fsUnderline);
  ExpectWindowFont(link.LightFont(), -12, clRed, fsUnderline);
  ExpectWindowFont(link.ClickFont(), -12, clPurple, fsUnderline);
  // The background is the same in all states, so only the text colour tells them apart: blue, red
  // or purple.
  for (TColor color : {link.Color(), link.LightColor(), link.DefaultColor(), link.ClickColor()}) {
    EXPECT_EQ(color, clBtnFace);
  }
  EXPECT_TRUE(link.LightEnabled());
  EXPECT_TRUE(link.DefaultEnabled());
  EXPECT_TRUE(link.ClickEnabled());
  EXPECT_EQ(link.JumpType(), jtCust);
  EXPECT_EQ(link.JumpTo(), link.Caption());
}

TEST(AboutBoxLayout, OkButtonIsTheDefaultAndOnlyFocusableControl) {
  ProgramWindows w;
  TBitBtn& ok = *Form3->BitBtn1;
  EXPECT_EQ(ok.Kind(), bkOK);
  EXPECT_TRUE(ok.Default());
  EXPECT_FALSE(ok.Glyph().Empty());
  EXPECT_EQ(Form3->CancelButton(), nullptr);
  Form3->Show();
  EXPECT_EQ(Form3->ActiveControl(), &ok);
  // The search for the next control wraps round to the button it started from, which shows that
  // nothing else in the box takes the focus.
  EXPECT_EQ(Form3->FindNextControl(&ok, true), &ok);
}

TEST(AboutBoxLayout, ImageShowsTheIconOnSilverStretched) {
  ProgramWindows w;
  TImage& image = *Form3->Image1;
  EXPECT_TRUE(image.Stretch());
  TBitmap& icon = *image.Picture().Bitmap();
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_EQ(icon.Height(), 16);
  EXPECT_EQ(icon.PixelFormat(), pf4bit);
  EXPECT_EQ(icon.Pixel(15, 0), clSilver);  // beyond the back window: transparent
  EXPECT_EQ(icon.Pixel(0, 0), clBlack);    // the back window's frame
  EXPECT_EQ(icon.Pixel(1, 1), clNavy);     // its title bar
  EXPECT_EQ(icon.Pixel(10, 10), clRed);    // the front window's red mark
  EXPECT_EQ(icon.Pixel(10, 13), clGreen);  // below it the green one
}

// DoKeyDown returns true when the key was left unhandled and false when it was used up. Form3 is
// shown again before each way of closing, which works only because closing hides the form and does
// not destroy it.
TEST(AboutBoxHandlers, OkEnterAndCloseHideItEscapeDoesNot) {
  ProgramWindows w;
  Form3->Show();
  EXPECT_TRUE(Form3->BitBtn1->DoKeyDown(vkEscape, 0));  // not taken: no cancel button
  EXPECT_TRUE(Form3->Visible());
  Form3->BitBtn1->Click();
  EXPECT_FALSE(Form3->Visible());
  Form3->Show();
  EXPECT_FALSE(Form3->BitBtn1->DoKeyDown(vkReturn, 0));
  EXPECT_FALSE(Form3->Visible());
  Form3->Show();
  Form3->Close();
  EXPECT_FALSE(Form3->Visible());
  EXPECT_FALSE(w.app.App().Terminated());
}

// The expected place uses the outer size, which includes the window frame. Were the outer size
// just the client's 239 by 157, Left would be 100 + 172 / 2 = 186 and Top 60 + 147 / 2 = 133, the
// half pixel being dropped.
TEST(AboutBoxHandlers, VersionButtonCentresOverTheMainWindowOnlyTheFirstTime) {
  ProgramWindows w;
  Form1->SetBounds(100, 60, 411, 304);
  Form1->BitBtn4->Click();
  ASSERT_TRUE(Form3->Visible());
  EXPECT_EQ(Form3->Left(), 100 + (411 - Form3->Width()) / 2);
  EXPECT_EQ(Form3->Top(), 60 + (304 - Form3->Height()) / 2);
  // An off-centre place makes any later centring visible, first while the box is shown and then
  // after it was hidden and reopened.
  Form3->SetBounds(5, 7, Form3->Width(), Form3->Height());
  Form1->BitBtn4->Click();  // already shown: nothing moves
  EXPECT_EQ(Form3->Left(), 5);
  Form3->BitBtn1->Click();
  Form1->BitBtn4->Click();
  EXPECT_EQ(Form3->Left(), 5);
  EXPECT_EQ(Form3->Top(), 7);
}

TEST(AboutBoxHandlers, HandCursorOverTheLinkAndTheDefaultAfterIt) {
  ProgramWindows w;
  Form3->Show();
  TLightLabel& link = *Form3->LightLabel1;
  const int x = link.Left() + 2, y = link.Top() + 2;
  Form3->WindowMouseMove(0, x, y);
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  Screen().SetCursor(crDefault);
  Form3->WindowMouseMove(0, x + 1, y);  // every move sets it again
  EXPECT_EQ(Screen().Cursor(), crHandPoint);
  // The point (2, 2) lies outside the link, whose left top corner is at (40, 96), so this move
  // counts as leaving it.
  Form3->WindowMouseMove(0, 2, 2);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(link.Font().Color(), clBlue);
}

TEST(Startup, TitleThenMainWindowThenHiddenResultWindowAndAboutBox) {
  // The form variables are globals that earlier tests may have set; clearing them makes the null
  // checks below prove that this start-up filled them.
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
  TProgram program;
  vcl::TApplication& app = program.Application();
  // An error reported during start-up fails the test with its text.
  app.ErrorBox = [](const String& text, const String&) { ADD_FAILURE() << text; };
  ASSERT_TRUE(program.CreateWindows());
  app.Terminate();  // the message loop ends at once
  program.Run();
  EXPECT_EQ(app.Title(), "Velmora");
  ASSERT_NE(Form1, nullptr);
  ASSERT_NE(Form2, nullptr);
  ASSERT_NE(Form3, nullptr);
  EXPECT_EQ(app.MainForm(), Form1);
  EXPECT_EQ(app.Components(0), Form1);
  EXPECT_EQ(app.Components(1), Form2);
  EXPECT_EQ(app.Components(2), Form3);
  EXPECT_TRUE(Form1->Visible());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Form3->Visible());
  // A quit request left in the thread's queue could end the message loop of a later test in the
  // same process.
  app.ProcessMessages();  // the quit request, where there is a queue
}

}  // namespace
