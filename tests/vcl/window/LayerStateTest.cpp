// The window layer's portable behaviour without windows: clicks and pointer
// routing, anchors, parent font and colour, stored layouts, dialog keys,
// closing and placing forms, and the application's error box.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/UiHelpers.h"
#include "vcl/window/Buttons.h"
#include "vcl/window/Forms.h"
#include "vcl/window/StdCtrls.h"

namespace {

using namespace vcl;
using test_support::TestApplication;

// A label that logs its input hooks.
class LoggingLabel : public TLabel {
 public:
  using TLabel::TLabel;
  std::vector<std::string> log;

 protected:
  // The hooks log and do not call TLabel's versions, so a log shows just which hooks ran, in which
  // order and with which coordinates.
  void MouseDown(TMouseButton, TShiftState, int x, int y) override {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseUp(TMouseButton, TShiftState, int x, int y) override {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseMove(TShiftState, int x, int y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void Click() override { log.push_back("click"); }
  void MouseEnter() override { log.push_back("enter"); }
  void MouseLeave() override { log.push_back("leave"); }
};

// Member order matters: the application is built before the form and destroyed after it. The label
// gets the form as its owner and is not deleted here.
struct FormWithLabel {
  TestApplication app;
  TForm form{nullptr};
  LoggingLabel* label = new LoggingLabel(&form);
  FormWithLabel() {
    form.SetClientSize(200, 100);
    // Automatic size goes off before the bounds are set, so that the label stays 30 x 10 and the
    // points used below hit or miss it as intended.
    label->SetAutoSize(false);
    label->SetParent(&form);
    label->SetBounds(50, 40, 30, 10);
  }
};

TEST(PointerRouting, ClickComesBetweenPressAndReleaseInLabelCoordinates) {
  FormWithLabel f;
  f.form.WindowMouseDown(mbLeft, ssLeft, 55, 42);
  f.form.WindowMouseUp(mbLeft, 0, 56, 43);
  // The label starts at 50, 40, so the press at 55, 42 arrives as 5, 2. A press is preceded by
  // enter and move even when no mouse move came first, and the release is followed by another
  // move.
  EXPECT_EQ(f.label->log, (std::vector<std::string>{"enter", "move 5,2", "down 5,2", "click",
                                                    "up 6,3", "move 6,3"}));
}

TEST(PointerRouting, PressedControlKeepsTheInputOutsideAndGetsNoClick) {
  FormWithLabel f;
  f.form.WindowMouseDown(mbLeft, ssLeft, 55, 42);
  // Drops the entries of the press, so that the comparison below covers the move and the release
  // alone.
  f.label->log.clear();
  f.form.WindowMouseMove(ssLeft, 150, 90);
  f.form.WindowMouseUp(mbLeft, 0, 150, 90);
  // The press captures the pointer: the label still gets move and up, although 150, 90 lies
  // outside it, as 150 - 50 = 100 and 90 - 40 = 50. The leave comes once, and no click or closing
  // move follows the release.
  EXPECT_EQ(f.label->log, (std::vector<std::string>{"leave", "move 100,50", "up 100,50"}));
}

TEST(PointerRouting, OnlyTheLeftButtonClicks) {
  FormWithLabel f;
  f.form.WindowMouseDown(mbRight, ssRight, 55, 42);
  f.form.WindowMouseUp(mbRight, 0, 55, 42);
  for (const std::string& entry : f.label->log) EXPECT_NE(entry, "click");
}

TEST(PointerRouting, HiddenAndDisabledControlsLetThePointerThrough) {
  FormWithLabel f;
  f.label->SetEnabled(false);
  EXPECT_EQ(f.form.ControlAtPos(55, 42), nullptr);
  f.label->SetEnabled(true);
  EXPECT_EQ(f.form.ControlAtPos(55, 42), f.label);
  f.label->Hide();
  EXPECT_EQ(f.form.ControlAtPos(55, 42), nullptr);
}

TEST(PointerRouting, LeavingTheWindowLeavesTheControl) {
  FormWithLabel f;
  f.form.WindowMouseMove(0, 55, 42);
  EXPECT_TRUE(f.label->MouseInControl());
  f.form.WindowMouseLeave();
  EXPECT_FALSE(f.label->MouseInControl());
}

TEST(PointerRouting, TheControlUnderThePointerChoosesTheCursor) {
  FormWithLabel f;
  f.label->SetCursor(crHandPoint);
  f.form.SetCursor(crCross);
  EXPECT_EQ(f.form.CursorAt(55, 42), crHandPoint);
  // No child lies at 5, 5, so the form's own cursor applies there.
  EXPECT_EQ(f.form.CursorAt(5, 5), crCross);
}

struct AnchorCase {
  const char* name;
  TAnchors anchors;
  TRect expected;  // after the client area grew from 200 x 100 to 260 x 140
};

class Anchors : public testing::TestWithParam<AnchorCase> {};

// An edit box at 20, 30 (100 x 40) on a client area of 200 x 100.
struct AnchoredChild {
  // The members below are initialized before this body runs. The bounds are set while the client
  // area is 200 x 100, which leaves 80 to the right of the child and 30 below it; these are the
  // distances that right and bottom anchors have to keep.
  explicit AnchoredChild(TAnchors anchors) {
    form.SetClientSize(200, 100);
    child->SetParent(&form);
    child->SetAutoSize(false);
    child->SetBounds(20, 30, 100, 40);
    child->SetAnchors(anchors);
  }
  TestApplication app;
  TForm form{nullptr};
  TEdit* child = new TEdit(&form);
};

TEST_P(Anchors, ChildrenFollowTheParentsClientArea) {
  AnchoredChild f(GetParam().anchors);
  f.form.SetClientSize(260, 140);
  EXPECT_EQ(f.child->BoundsRect(), GetParam().expected);
  f.form.SetClientSize(200, 100);  // and back, without losing the original place
  EXPECT_EQ(f.child->BoundsRect(), (TRect{20, 30, 120, 70}));
}

// The client area grows by 60 and 40. With both opposite sides anchored the child stretches (right
// 120 + 60 = 180); with the far side alone it moves (left 20 + 60 = 80); with neither it moves by
// half the growth, 30 and 20, to 50, 50.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Anchors,
    testing::Values(AnchorCase{"left_top", akLeft | akTop, {20, 30, 120, 70}},
                    AnchorCase{
                        "all_sides", akLeft | akTop | akRight | akBottom, {20, 30, 180, 110}},
                    AnchorCase{"left_bottom", akLeft | akBottom, {20, 70, 120, 110}},
                    AnchorCase{"right_only", akRight | akTop, {80, 30, 180, 70}},
                    AnchorCase{"neither_side_stays_centred", 0, {50, 50, 150, 90}}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST(Anchors, ShrinkingBelowZeroAndGrowingBackRestoresTheSize) {
  AnchoredChild f(akLeft | akTop | akRight | akBottom);
  // The width would become 100 - 150 = -50 and is cut off at 0. Growing back must still give 100,
  // so the new bounds cannot be worked out from the cut-off ones.
  f.form.SetClientSize(50, 50);
  EXPECT_EQ(f.child->Width(), 0);
  f.form.SetClientSize(200, 100);
  EXPECT_EQ(f.child->BoundsRect(), (TRect{20, 30, 120, 70}));
}

TEST(ParentProperties, ChildrenTakeTheFormsFontAndColourUntilTheyGetTheirOwn) {
  TestApplication app;
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  form.Font().SetName("ＭＳ Ｐゴシック");
  form.Font().SetHeight(-12);
  form.SetColor(clGreen);
  EXPECT_TRUE(label->Font().SameAs(form.Font()));
  EXPECT_EQ(label->Color(), clGreen);
  EXPECT_TRUE(label->ParentFont());

  // Changing the label's font in one respect detaches it as a whole: ParentFont turns false, and
  // the name it had taken from the form stays even when the form's name changes next.
  label->Font().SetHeight(-16);
  EXPECT_FALSE(label->ParentFont());
  form.Font().SetName("Arial");
  EXPECT_EQ(label->Font().Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(label->Font().Height(), -16);
}

TEST(LabelAutoSize, FollowsTheCaptionInItsFontButNotWhileALayoutIsRead) {
  TestApplication app;
  TForm form(nullptr);
  TLabel* label = nullptr;
  ReadLayout(form, [&] {
    label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(8, 8, 64, 16);
    label->SetCaption("Version 1.11");
    EXPECT_EQ(label->Width(), 64);  // the stored size while reading
  });
  // Once ReadLayout has returned, the postponed automatic size takes effect: the stored 64 x 16
  // gives way to the measured text, with the top left corner kept at 8, 8.
  const TTextExtent text = TextExtentOf(label->Font(), "Version 1.11");
  EXPECT_EQ(label->BoundsRect(), (TRect{8, 8, 8 + text.Width, 8 + text.Height}));
  label->SetCaption("Version 1.11 and more");
  EXPECT_EQ(label->Width(), TextExtentOf(label->Font(), "Version 1.11 and more").Width);
  EXPECT_GT(label->Width(), text.Width);
  label->SetCaption("");
  EXPECT_EQ(label->Height(), text.Height);  // an empty caption keeps a line's height
}

// A form whose stored layout logs the creation, Loaded and OnCreate order.
class LoggingForm : public TForm {
 public:
  // A label that reports its creation and its Loaded call. It keeps a reference to the caller's
  // log, so the log must outlive the part.
  class Part : public TLabel {
   public:
    Part(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TLabel(owner), log_(log), name_(std::move(name)) {
      log_.push_back("create " + name_);
    }
    void Loaded() override {
      TLabel::Loaded();
      log_.push_back("loaded " + name_);
    }

   private:
    std::vector<std::string>& log_;
    std::string name_;
  };

  explicit LoggingForm(TComponent* owner, std::vector<std::string>& log) : TForm(owner) {
    // The handler has to be in place before LoadLayout, because OnCreate is fired from within that
    // call, after the parts' Loaded.
    OnCreate = [&log](TObject*) { log.push_back("OnCreate"); };
    LoadLayout([&] {
      // The pointers are not kept: passing the form as owner is enough for the parts to get their
      // Loaded call, and no parent is set.
      new Part(this, log, "first");
      new Part(this, log, "second");
    });
  }
};

TEST(StoredLayout, CreatesInOrderThenLoadedForEachThenOnCreate) {
  TestApplication app;
  std::vector<std::string> log;
  // The log is declared before the form so that it is destroyed after the parts that refer to it.
  LoggingForm form(nullptr, log);
  EXPECT_EQ(log, (std::vector<std::string>{"create first", "create second", "loaded first",
                                           "loaded second", "OnCreate"}));
}

// A shown form with four tab stops. The click handlers capture this, so a DialogForm must stay
// where it was built and not be copied.
struct DialogForm {
  TestApplication app;
  TForm form{nullptr};
  TEdit* edit = new TEdit(&form);
  TBitBtn* ok = new TBitBtn(&form);
  TButton* other = new TButton(&form);
  TCheckBox* box = new TCheckBox(&form);
  std::vector<std::string> pressed;
  DialogForm() {
    // Creation and parenting both run in the order edit, ok, other, box; the tab order and the
    // first focused control in the tests below follow it.
    for (TWinControl* c : std::vector<TWinControl*>{edit, ok, other, box}) c->SetParent(&form);
    ok->SetKind(bkOK);
    ok->OnClick = [this](TObject*) { pressed.push_back("ok"); };
    other->OnClick = [this](TObject*) { pressed.push_back("other"); };
    form.Show();
  }
};

TEST(DialogKeys, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
  DialogForm f;
  EXPECT_EQ(f.form.ActiveControl(), f.edit);  // the first tab stop on showing
  // DoKeyDown returns false when the form has used the key up as a dialog key, and true when the
  // key is left to the control.
  EXPECT_FALSE(f.edit->DoKeyDown(vkReturn, 0));
  f.other->SetFocus();
  EXPECT_FALSE(f.other->DoKeyDown(vkReturn, 0));
  // A check box does not count as a button for Enter, so the key goes to the default button again
  // and "ok" is logged a second time.
  f.box->SetFocus();
  EXPECT_FALSE(f.box->DoKeyDown(vkReturn, 0));
  EXPECT_EQ(f.pressed, (std::vector<std::string>{"ok", "other", "ok"}));
}

TEST(DialogKeys, EscapeWithoutACancelButtonIsLeftToTheControl) {
  DialogForm f;
  EXPECT_TRUE(f.edit->DoKeyDown(vkEscape, 0));
  // The edit still has the focus; making the other button the cancel button is enough for Escape
  // to press it from there.
  f.other->SetCancel(true);
  EXPECT_FALSE(f.edit->DoKeyDown(vkEscape, 0));
  EXPECT_EQ(f.pressed, (std::vector<std::string>{"other"}));
}

TEST(DialogKeys, DisabledDefaultButtonAndShiftedEnterPressNothing) {
  DialogForm f;
  // With Ctrl held, Enter is no dialog key and goes through to the edit although the default
  // button is enabled.
  EXPECT_TRUE(f.edit->DoKeyDown(vkReturn, ssCtrl));
  f.ok->SetEnabled(false);
  EXPECT_TRUE(f.edit->DoKeyDown(vkReturn, 0));
  EXPECT_TRUE(f.pressed.empty());
}

TEST(DialogKeys, TabMovesThroughTheTabStopsInTabOrder) {
  DialogForm f;
  // Moving the box to the front makes the order box, edit, ok, other. Four Tabs from the box
  // therefore wrap round and end on it, and Shift+Tab from there wraps back to the last stop,
  // other.
  f.box->SetTabOrder(0);
  f.form.SetActiveControl(f.box);
  std::vector<TWinControl*> visited;
  for (int i = 0; i < 4; ++i) {
    f.form.ActiveControl()->DoKeyDown(vkTab, 0);
    visited.push_back(f.form.ActiveControl());
  }
  EXPECT_EQ(visited, (std::vector<TWinControl*>{f.edit, f.ok, f.other, f.box}));
  f.form.ActiveControl()->DoKeyDown(vkTab, ssShift);
  EXPECT_EQ(f.form.ActiveControl(), f.other);
}

TEST(DialogKeys, TheEditKeepsItsArrowKeys) {
  DialogForm f;
  EXPECT_TRUE(f.edit->DoKeyDown(vkRight, 0));
  EXPECT_EQ(f.form.ActiveControl(), f.edit);
}

TEST(BitBtnKind, OkGivesCaptionGlyphAndDefaultButStoredCaptionStays) {
  TestApplication app;
  TForm form(nullptr);
  auto* plain = new TBitBtn(&form);
  // Outside a layout, setting the kind fills in the caption, the glyph and the default flag.
  plain->SetKind(bkOK);
  EXPECT_EQ(plain->Caption(), "OK");
  EXPECT_TRUE(plain->Default());
  EXPECT_EQ(plain->Glyph().Image().Width, 18);
  EXPECT_EQ(plain->Glyph().PixelFormat(), pf4bit);
  TBitBtn* stored = nullptr;
  ReadLayout(form, [&] {
    stored = new TBitBtn(&form);
    // The stored caption comes before the kind here, so SetKind must not overwrite it while the
    // layout is being read; the default flag is still set.
    stored->SetCaption("実行");
    stored->SetKind(bkOK);
  });
  EXPECT_EQ(stored->Caption(), "実行");
  EXPECT_TRUE(stored->Default());
}

TEST(CheckBox, ChangingCheckedFiresOnClick) {
  TestApplication app;
  TForm form(nullptr);
  auto* box = new TCheckBox(&form);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  box->SetChecked(true);
  // Setting the same state again fires nothing. The first SetChecked and the Toggle, which unticks
  // the box, make the two clicks.
  box->SetChecked(true);
  box->Toggle();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 2);
}

TEST(FormClose, MainFormEndsTheProgramOthersAreHidden) {
  TestApplication app;
  TForm* main = nullptr;
  TForm* other = nullptr;
  // The first form made by CreateForm becomes the main form, so the order of these two calls
  // decides which one ends the program when closed.
  app.App().CreateForm(main);
  app.App().CreateForm(other);
  EXPECT_EQ(app.App().MainForm(), main);
  other->Show();
  other->Close();
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(app.App().Terminated());
  other->Show();
  // The handler can overrule the closing through its reference parameter: with caNone the form
  // stays visible.
  other->OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
  other->Close();
  EXPECT_TRUE(other->Visible());
  main->Close();
  EXPECT_TRUE(app.App().Terminated());
}

TEST(FormPosition, MainFormCentreOnlyOnTheFirstShowingAndNeverNegative) {
  TestApplication app;
  TForm* main = nullptr;
  TForm* about = nullptr;
  app.App().CreateForm(main);
  app.App().CreateForm(about);
  main->SetBounds(100, 50, 411, 304);
  about->SetBounds(0, 0, 245, 183);
  about->SetPosition(poMainFormCenter);
  about->Show();
  // Left is 100 + 166 / 2 = 183 and top is 50 + 121 / 2 = 110, with the half pixel dropped.
  EXPECT_EQ(about->Left(), 100 + (411 - 245) / 2);
  EXPECT_EQ(about->Top(), 50 + (304 - 183) / 2);
  // Placing the form resets its position to poDesigned. That is why the second Show keeps the left
  // edge of 7 instead of centring again.
  EXPECT_EQ(about->Position(), poDesigned);
  about->SetLeft(7);
  about->Hide();
  about->Show();
  EXPECT_EQ(about->Left(), 7);

  TForm* wide = nullptr;
  app.App().CreateForm(wide);
  main->SetBounds(-40, 10, 100, 100);
  wide->SetBounds(0, 0, 300, 300);
  wide->SetPosition(poMainFormCenter);
  wide->Show();
  // Centring would give -40 + (100 - 300) / 2 = -140 and 10 - 100 = -90; both are raised to 0.
  EXPECT_EQ(wide->Left(), 0);
  EXPECT_EQ(wide->Top(), 0);
}

TEST(FormPosition, ScreenCentre) {
  TestApplication app;
  TForm form(nullptr);
  form.SetBounds(0, 0, 411, 304);
  form.SetPosition(poScreenCenter);
  form.Show();
  EXPECT_EQ(form.Left(), (Screen().Width() - 411) / 2);
  EXPECT_EQ(form.Top(), (Screen().Height() - 304) / 2);
}

TEST(FormFrame, ClientSizeSurvivesAChangeOfBorderStyle) {
  TestApplication app;
  TForm form(nullptr);
  form.SetClientSize(239, 157);
  form.SetBorderStyle(bsDialog);
  // The new border changes the outer size, and the client area keeps its 239 x 157; the frame is
  // added around it.
  EXPECT_EQ(form.ClientWidth(), 239);
  EXPECT_EQ(form.ClientHeight(), 157);
  EXPECT_GT(form.Width(), 239);
}

TEST(FormMessages, HandlersRunByMessageNumber) {
  TestApplication app;
  TForm form(nullptr);
  std::vector<UINT> seen;
  form.SetMessageHandler(0x0233, [&](TMessage& m) { seen.push_back(m.Msg); });
  TMessage drop{0x0233, 0, 0, 0};
  TMessage other{0x0234, 0, 0, 0};
  EXPECT_TRUE(form.DispatchMessageHandler(drop));
  EXPECT_FALSE(form.DispatchMessageHandler(other));
  // A null handler removes the entry, so the same message now reports false and adds nothing to
  // the list.
  form.SetMessageHandler(0x0233, nullptr);
  EXPECT_FALSE(form.DispatchMessageHandler(drop));
  EXPECT_EQ(seen, std::vector<UINT>{0x0233});
}

struct ErrorTextCase {
  const char* message;
  const char* shown;
};

class ErrorBoxText : public testing::TestWithParam<ErrorTextCase> {};

// The last character decides: a period is added if it sorts after '.'. So "sure?" gets one and
// "end!" does not, a Japanese full stop is still followed by one, and an empty message stays
// empty.
TEST_P(ErrorBoxText, AppendsAPeriodAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(TApplication::ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxText,
                         testing::Values(ErrorTextCase{"abc", "abc."},
                                         ErrorTextCase{"abc.", "abc."}, ErrorTextCase{"", ""},
                                         ErrorTextCase{"100", "100."},
                                         ErrorTextCase{"a/", "a/."},  // '/' sorts just after '.'
                                         ErrorTextCase{"a-", "a-"},   // '-' just before
                                         ErrorTextCase{"end!", "end!"}, ErrorTextCase{"(x)", "(x)"},
                                         ErrorTextCase{"sure?", "sure?."},
                                         ErrorTextCase{"ファイル C:\\a.bmp を作成できません",
                                                       "ファイル C:\\a.bmp を作成できません."},
                                         ErrorTextCase{"終了。", "終了。."}));

TEST(TopLevelHandler, ShowsTheMessageCaptionedWithTheTitleAndGoesOn) {
  TestApplication app;
  app.App().SetTitle("Velmora");
  // Four failures give three boxes, because EAbort is swallowed silently. Running them in one loop
  // also shows that CallHandled lets no exception out. The bad_alloc gets a message of its own.
  const std::vector<std::function<void()>> failures{
      [] { throw EConvertError("'x' は浮動小数点数ではありません"); },
      [] { throw EAbort("silent"); },
      [] { throw std::runtime_error("plain"); },
      [] { throw std::bad_alloc(); },
  };
  for (const auto& failure : failures) CallHandled(nullptr, failure);
  ASSERT_EQ(app.errorBoxes.size(), 3u);
  EXPECT_EQ(app.errorBoxes[0].text, "'x' は浮動小数点数ではありません.");
  EXPECT_EQ(app.errorBoxes[0].caption, "Velmora");
  EXPECT_EQ(app.errorBoxes[1].text, "plain.");
  EXPECT_EQ(app.errorBoxes[2].text, "メモリが足りません.");
}

TEST(Screen, CursorIsApplicationWide) {
  TestApplication app;
  Screen().SetCursor(crHourGlass);
  EXPECT_EQ(Screen().Cursor(), -11);
  // The cursor belongs to the shared Screen object, so it is put back to the default and does not
  // carry over into later tests.
  Screen().SetCursor(crDefault);
  EXPECT_EQ(Screen().Cursor(), 0);
}

}  // namespace
