// The hyperlink label without windows: looks, property writes, event order
// and jump targets, driven through its form's pointer routing as the window
// backend drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/LtLabel.h"
#include "tests/support/UiHelpers.h"

namespace {

using namespace controls;
using namespace vcl;
using test_support::ShellRecorder;
using test_support::TestApplication;

// No two looks share a background or a text colour, so either half of a look identifies it, and a
// label showing the colour of one look with the text of another cannot pass for a complete look.
constexpr TColor kLightColor = 0x00FFFF, kDefaultColor = 0xFFFFFF, kClickColor = 0x808080;
constexpr TColor kLightText = clRed, kDefaultText = clBlue, kClickText = clPurple;

// Mixed stands for any pair of shown colours that matches none of the three configured looks, such
// as a new background under the old text colour.
enum class Look { Default, Light, Click, Mixed };

const char* Name(Look look) {
  switch (look) {
    case Look::Default:
      return "default";
    case Look::Light:
      return "light";
    case Look::Click:
      return "click";
    default:
      return "mixed";
  }
}

// A form with one light label whose three looks differ in colour and text colour.
struct LabelOnForm {
  // Members are built in declaration order and destroyed in reverse, so the application object
  // exists before the form and outlives it. The label's initializer takes the form's address, so
  // it has to stay below the form.
  TestApplication app;
  TForm form{nullptr};
  // The form is passed as owner and the fixture itself never deletes this pointer.
  TLightLabel* label = new TLightLabel(&form);

  static constexpr int kX = 11, kY = 22;  // on the label (even an empty one), in form coordinates

  // The label ends up in the default look without any pointer event, because writing the default
  // colour and font shows them at once while the default look is enabled, as it is after
  // construction. The light and click values are only stored until their look is applied.
  LabelOnForm() {
    form.SetClientSize(300, 200);
    label->SetParent(&form);
    label->SetCaption("https://velmora.example.org/");
    // This only moves the label, since its current width and height are passed back. With the
    // corner at (10, 20), the point (kX, kY) lies 1 pixel right of and 2 below it.
    label->SetBounds(10, 20, label->Width(), label->Height());
    label->SetLightColor(kLightColor);
    label->LightFont().SetColor(kLightText);
    label->SetDefaultColor(kDefaultColor);
    TFont defaultFont;
    defaultFont.SetColor(kDefaultText);
    label->SetDefaultFont(defaultFont);
    label->SetClickColor(kClickColor);
    label->ClickFont().SetColor(kClickText);
  }

  // The look is worked out from what the label currently displays, not from any state it reports.
  // Background and text must both match, so a write that changes just one of them while another
  // look is shown gives Mixed.
  Look CurrentLook() const {
    const TColor color = label->Color(), text = label->Font().Color();
    if (color == kLightColor && text == kLightText) return Look::Light;
    if (color == kDefaultColor && text == kDefaultText) return Look::Default;
    if (color == kClickColor && text == kClickText) return Look::Click;
    return Look::Mixed;
  }

  // Entering and leaving have no call of their own: the label learns of them from the move
  // positions the form receives.
  void Enter() { form.WindowMouseMove(0, kX, kY); }
  // The point (250, 150) is still within the 300 by 200 client area, so the form keeps receiving
  // the move. Pass the held button in shift to imitate a drag.
  void MoveOff(TShiftState shift = 0) { form.WindowMouseMove(shift, 250, 150); }
  // The shift state of a press already includes the button going down, while the release below
  // passes 0 because no button is held any more.
  void Press(TMouseButton button) { form.WindowMouseDown(button, Held(button), kX, kY); }
  void Release(TMouseButton button, int x = kX, int y = kY) { form.WindowMouseUp(button, 0, x, y); }
  // No move is sent first, so tests that need the pointer inside call Enter beforehand.
  void ClickAt() {
    Press(mbLeft);
    Release(mbLeft);
  }
  static TShiftState Held(TMouseButton button) {
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  }
};

enum class Step { Enter, Leave, LeftDown, LeftUp, RightDown, RightUp, LeftUpOutside };

// The three flags are set before the first step, and look and inside are compared once, after the
// last one. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
struct LookCase {
  const char* name;
  bool lightEnabled, defaultEnabled, clickEnabled;
  std::vector<Step> steps;
  Look look;
  // Checked apart from the look because the two can disagree: with the light look disabled,
  // entering leaves the default look on show although the pointer is inside.
  bool inside;
};

class LightLabelLooks : public testing::TestWithParam<LookCase> {};

TEST_P(LightLabelLooks, FollowTheTable) {
  const LookCase& c = GetParam();
  LabelOnForm f;
  // The flags are written after the fixture has already shown the default look, so every row
  // starts from that look, even one with defaultEnabled false.
  f.label->SetLightEnabled(c.lightEnabled);
  f.label->SetDefaultEnabled(c.defaultEnabled);
  f.label->SetClickEnabled(c.clickEnabled);
  for (const Step step : c.steps) {
    switch (step) {
      case Step::Enter:
        f.Enter();
        break;
      case Step::Leave:
        f.MoveOff();
        break;
      case Step::LeftDown:
        f.Press(mbLeft);
        break;
      case Step::LeftUp:
        f.Release(mbLeft);
        break;
      case Step::RightDown:
        f.Press(mbRight);
        break;
      case Step::RightUp:
        f.Release(mbRight);
        break;
      case Step::LeftUpOutside:
        f.Release(mbLeft, 250, 150);
        break;
    }
  }
  // Comparing names instead of enum values makes a failure print the looks as words.
  EXPECT_STREQ(Name(f.CurrentLook()), Name(c.look));
  EXPECT_EQ(f.label->MouseInside(), c.inside);
}

using S = Step;
// The rows establish that enter, leave and press each respect the flag of their look, and that a
// disabled look leaves the previous one on show. A release ignores the flags: inside it gives the
// light look, outside the default look. Hence enter, press and release with light disabled goes
// default, click, light. Left and right buttons change the look alike.
INSTANTIATE_TEST_SUITE_P(
    States, LightLabelLooks,
    testing::Values(
        LookCase{"after_construction", true, true, true, {}, Look::Default, false},
        LookCase{"enter_light_enabled", true, true, true, {S::Enter}, Look::Light, true},
        LookCase{"enter_light_disabled", false, true, true, {S::Enter}, Look::Default, true},
        LookCase{
            "leave_default_enabled", true, true, true, {S::Enter, S::Leave}, Look::Default, false},
        LookCase{
            "leave_default_disabled", true, false, true, {S::Enter, S::Leave}, Look::Light, false},
        LookCase{
            "press_click_enabled", true, true, true, {S::Enter, S::LeftDown}, Look::Click, true},
        LookCase{
            "press_click_disabled", true, true, false, {S::Enter, S::LeftDown}, Look::Light, true},
        LookCase{"right_press_shows_click_look",
                 true,
                 true,
                 true,
                 {S::Enter, S::RightDown},
                 Look::Click,
                 true},
        LookCase{"release_inside_is_light_even_with_light_disabled",
                 false,
                 true,
                 true,
                 {S::Enter, S::LeftDown, S::LeftUp},
                 Look::Light,
                 true},
        LookCase{"right_release_inside_is_light",
                 true,
                 true,
                 true,
                 {S::Enter, S::RightDown, S::RightUp},
                 Look::Light,
                 true},
        LookCase{"click_disabled_release_still_applies_light",
                 false,
                 true,
                 false,
                 {S::Enter, S::LeftDown, S::LeftUp},
                 Look::Light,
                 true},
        LookCase{"leave_while_held_shows_default",
                 true,
                 true,
                 true,
                 {S::Enter, S::LeftDown, S::Leave},
                 Look::Default,
                 false},
        LookCase{"leave_while_held_default_disabled_keeps_click",
                 true,
                 false,
                 true,
                 {S::Enter, S::LeftDown, S::Leave},
                 Look::Click,
                 false},
        LookCase{"release_outside_is_default_even_with_default_disabled",
                 true,
                 false,
                 true,
                 {S::Enter, S::LeftDown, S::Leave, S::LeftUpOutside},
                 Look::Default,
                 false}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(LightLabelConstruction, StartsWithTheDocumentedValues) {
  TestApplication app;
  // Built with neither owner nor parent, so these values must come from the constructor alone.
  TLightLabel label(nullptr);
  // An untouched font serves as the baseline, so the expected font name is not tied to one
  // platform.
  const TFont platform;
  EXPECT_EQ(label.JumpType(), jtCust);
  EXPECT_TRUE(label.LightEnabled());
  EXPECT_TRUE(label.DefaultEnabled());
  EXPECT_TRUE(label.ClickEnabled());
  EXPECT_EQ(label.LightColor(), clBtnFace);
  EXPECT_EQ(label.DefaultColor(), clBtnFace);
  EXPECT_EQ(label.ClickColor(), clBtnFace);
  EXPECT_EQ(label.Color(), clBtnFace);
  EXPECT_EQ(label.LightFont().Color(), clBlue);
  EXPECT_EQ(label.LightFont().Style(), fsUnderline);
  EXPECT_EQ(label.LightFont().Name(), platform.Name());
  EXPECT_EQ(label.DefaultFont().Color(), clBlue);
  EXPECT_EQ(label.DefaultFont().Style(), 0);
  EXPECT_TRUE(label.Font().SameAs(label.DefaultFont()));
  EXPECT_EQ(label.ClickFont().Color(), clRed);
  EXPECT_EQ(label.ClickFont().Style(), 0);
  EXPECT_EQ(label.ClickFont().Height(), label.Font().Height());
  EXPECT_TRUE(label.JumpTo().empty());
  EXPECT_FALSE(label.MouseInside());
}

// The steps build on each other. Rewriting the stored white is ignored, so the light background
// stays; green differs and replaces it even though the pointer is inside; once the default look is
// disabled, navy is stored but green remains visible.
TEST(LightLabelWrites, DefaultColorShowsAtOnceOnlyWhenEnabledAndChanged) {
  LabelOnForm f;
  f.Enter();
  f.label->SetDefaultColor(kDefaultColor);  // the stored value: nothing happens
  EXPECT_EQ(f.label->Color(), kLightColor);
  f.label->SetDefaultColor(clGreen);
  EXPECT_EQ(f.label->Color(), clGreen);
  f.label->SetDefaultEnabled(false);
  f.label->SetDefaultColor(clNavy);
  EXPECT_EQ(f.label->Color(), clGreen);
  EXPECT_EQ(f.label->DefaultColor(), clNavy);
}

TEST(LightLabelWrites, DefaultFontShowsAtOnceWhileInTheLightLook) {
  LabelOnForm f;
  f.Enter();
  TFont font;
  font.SetName("Courier New");
  font.SetColor(clMaroon);
  f.label->SetDefaultFont(font);
  EXPECT_EQ(f.label->Font().Name(), "Courier New");
  EXPECT_EQ(f.label->Font().Color(), clMaroon);
  EXPECT_EQ(f.label->Color(), kLightColor);  // only the font part of the default look

  // Disabling the default look does not repaint anything, so the maroon font from the first write
  // stays visible while navy reaches only the stored font.
  f.label->SetDefaultEnabled(false);
  font.SetColor(clNavy);
  f.label->SetDefaultFont(font);
  EXPECT_EQ(f.label->Font().Color(), clMaroon);
  EXPECT_EQ(f.label->DefaultFont().Color(), clNavy);
}

TEST(LightLabelWrites, OwnDefaultFontWrittenBackChangesNothing) {
  LabelOnForm f;
  f.Enter();
  // The argument refers to the label's own stored font. If this write were applied like a changed
  // one, the default text colour would appear over the light background and the look would read
  // Mixed.
  f.label->SetDefaultFont(f.label->DefaultFont());
  EXPECT_EQ(f.CurrentLook(), Look::Light);
}

TEST(LightLabelWrites, LightAndClickFontsShowOnlyWhenTheirLookIsAppliedAgain) {
  LabelOnForm f;
  f.Enter();
  TFont font;
  font.SetColor(clGreen);
  f.label->SetLightFont(font);
  EXPECT_EQ(f.label->Font().Color(), kLightText);
  // Leaving and entering again is what applies the light look anew and brings the green font into
  // view.
  f.MoveOff();
  f.Enter();
  EXPECT_EQ(f.label->Font().Color(), clGreen);

  f.Press(mbLeft);
  font.SetColor(clNavy);
  f.label->SetClickFont(font);
  EXPECT_EQ(f.label->Font().Color(), kClickText);
  // The release puts the label back in the light look, so the second press applies the click look
  // afresh, this time with the navy font.
  f.Release(mbLeft);
  f.Press(mbLeft);
  EXPECT_EQ(f.label->Font().Color(), clNavy);
}

// All of these writes happen while the light look is showing. Even disabling that look does not
// withdraw it, because the flag is consulted only when the pointer next enters.
TEST(LightLabelWrites, PlainStoresLeaveTheLookAlone) {
  LabelOnForm f;
  f.Enter();
  f.label->SetLightColor(clGreen);
  f.label->SetClickColor(clGreen);
  f.label->SetLightEnabled(false);
  f.label->SetClickEnabled(false);
  f.label->SetJumpType(jtMail);
  f.label->SetJumpTo("x@example.org");
  EXPECT_EQ(f.CurrentLook(), Look::Light);
}

TEST(LightLabelWrites, FontsAreCopiedNotTakenOver) {
  LabelOnForm f;
  TFont font;
  font.SetColor(clGreen);
  f.label->SetLightFont(font);
  f.label->SetClickFont(font);
  f.label->SetDefaultFont(font);
  // Changing the source after the three writes would show through in any font the label merely
  // referred to. Such a reference would also dangle, since this local font is destroyed before the
  // fixture.
  font.SetColor(clNavy);
  EXPECT_EQ(f.label->LightFont().Color(), clGreen);
  EXPECT_EQ(f.label->ClickFont().Color(), clGreen);
  EXPECT_EQ(f.label->DefaultFont().Color(), clGreen);
  EXPECT_NE(&f.label->LightFont(), &font);
}

TEST(LightLabelEvents, EnterAndLeaveHandlersRunAfterTheLookChanged) {
  LabelOnForm f;
  std::vector<std::string> log;
  // The handler records the look at the moment it runs, so "enter:light" can only appear if the
  // light look was applied before the call.
  f.label->OnMouseEnter = [&](TObject* sender) {
    EXPECT_EQ(sender, f.label);
    log.push_back(std::string("enter:") + Name(f.CurrentLook()));
  };
  f.label->OnMouseLeave = [&](TObject* sender) {
    EXPECT_EQ(sender, f.label);
    log.push_back(std::string("leave:") + Name(f.CurrentLook()));
  };
  f.Enter();
  f.MoveOff();
  EXPECT_EQ(log, (std::vector<std::string>{"enter:light", "leave:default"}));
}

// Each log entry pairs an event with the look visible at that moment. "down:light" shows that
// OnMouseDown runs before the click look is applied, and "up:click" that OnMouseUp still sees the
// click look, which gives way to the light look only afterwards.
TEST(LightLabelEvents, LeftClickRunsPressThenJumpThenOnClickThenReleaseThenLightLook) {
  LabelOnForm f;
  ShellRecorder shell;
  f.label->SetJumpTo("https://velmora.example.org/");
  std::vector<std::string> log;
  f.label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    log.push_back(std::string("down:") + Name(f.CurrentLook()));
  };
  f.label->OnClick = [&](TObject*) {
    // The number of shell requests made so far is appended, so the 1 in "click:click:1" proves
    // that the jump was made before OnClick ran.
    log.push_back(std::string("click:") + Name(f.CurrentLook()) + ":" +
                  std::to_string(shell.Requests().size()));
  };
  f.label->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    log.push_back(std::string("up:") + Name(f.CurrentLook()));
  };
  f.Enter();
  f.Press(mbLeft);
  log.push_back(std::string("held:") + Name(f.CurrentLook()));
  f.Release(mbLeft);
  log.push_back(std::string("after:") + Name(f.CurrentLook()));
  EXPECT_EQ(log, (std::vector<std::string>{"down:light", "held:click", "click:click:1", "up:click",
                                           "after:light"}));
}

TEST(LightLabelEvents, RightClickAndReleaseOutsideOpenNothing) {
  LabelOnForm f;
  ShellRecorder shell;
  // A real target is set so that a wrongly triggered jump would be recorded instead of being
  // dropped as empty.
  f.label->SetJumpTo("https://velmora.example.org/");
  int clicks = 0;
  f.label->OnClick = [&](TObject*) { ++clicks; };
  f.Enter();
  f.Press(mbRight);
  f.Release(mbRight);
  f.Press(mbLeft);
  // The move carries ssLeft, as in a drag with the button still down, so the press began on the
  // label but ends outside it and does not count as a click.
  f.MoveOff(ssLeft);
  f.Release(mbLeft, 250, 150);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(shell.Requests().empty());
}

struct JumpCase {
  const char* name;
  TJumpType type;
  const char* jumpTo;
  const char* caption;
  // The exact strings handed to the shell, in order; an empty list means that no request may be
  // made.
  std::vector<std::string> opened;
};

class LightLabelJumps : public testing::TestWithParam<JumpCase> {};

TEST_P(LightLabelJumps, OpenTheTargetOfTheJumpType) {
  const JumpCase& c = GetParam();
  LabelOnForm f;
  f.label->SetCaption(c.caption);
  f.label->SetJumpType(c.type);
  f.label->SetJumpTo(c.jumpTo);
  int clicks = 0;
  f.label->OnClick = [&](TObject*) { ++clicks; };
  // The recorder is created before the click, so it is in place when the jump happens.
  ShellRecorder shell;
  f.Enter();
  f.ClickAt();
  EXPECT_EQ(shell.Files(), c.opened);
  EXPECT_EQ(clicks, 1);  // OnClick fires whether or not anything opened
}

INSTANTIATE_TEST_SUITE_P(
    Types, LightLabelJumps,
    testing::Values(
        JumpCase{"none", jtNone, "https://a.example/", "link", {}},
        JumpCase{"cust", jtCust, "https://a.example/", "link", {"https://a.example/"}},
        JumpCase{"home", jtHome, "https://a.example/", "link", {"https://a.example/"}},
        JumpCase{"mail", jtMail, "someone@example.org", "link", {"mailto:someone@example.org"}},
        JumpCase{"file_keeps_backslashes",
                 jtFile,
                 "C:\\My Files\\a b.txt",
                 "link",
                 {"file:///C:\\My Files\\a b.txt"}},
        JumpCase{"caption_ignores_jump_to",
                 jtCaption,
                 "https://ignored.example/",
                 "https://caption.example/",
                 {"https://caption.example/"}},
        JumpCase{"caption_with_empty_jump_to",
                 jtCaption,
                 "",
                 "https://caption.example/",
                 {"https://caption.example/"}},
        JumpCase{"empty_caption_opens_nothing", jtCaption, "https://a.example/", "", {}},
        JumpCase{"cust_empty_target", jtCust, "", "link", {}},
        JumpCase{"mail_empty_target", jtMail, "", "link", {}},
        JumpCase{"file_empty_target", jtFile, "", "link", {}},
        JumpCase{"target_is_not_trimmed",
                 jtCust,
                 " https://a.example/ x ",
                 "link",
                 {" https://a.example/ x "}}),
    [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST(LightLabelJump, AsksTheShellToOpenWithTheProgramsFolder) {
  LabelOnForm f;
  f.app.App().Initialize();
  f.label->SetJumpTo("https://velmora.example.org/");
  ShellRecorder shell;
  f.Enter();
  f.ClickAt();
  ASSERT_EQ(shell.Requests().size(), 1u);
  const test_support::ShellRequest& request = shell.Requests()[0];
  EXPECT_EQ(request.window, Application().Handle());
  EXPECT_EQ(request.operation, "Open");
  // No parameters at all are expected, which is distinct from an empty parameter string.
  EXPECT_EQ(request.parameters, std::nullopt);
  EXPECT_EQ(request.showCommand, 5);
  EXPECT_FALSE(request.wide);
  // The executable's own folder with its trailing separator.
  const String exe = ExecutableFileName();
  ASSERT_TRUE(request.directory.has_value());
  const String& directory = *request.directory;
  // An empty folder has to be ruled out first, because it would count as a prefix of any path in
  // the comparison below.
  ASSERT_FALSE(directory.empty());
  // A result of 0 means that the executable's path begins with the folder.
  EXPECT_EQ(exe.compare(0, directory.size(), directory), 0) << exe << " vs " << directory;
  EXPECT_EQ(exe.substr(directory.size()).find_first_of("\\/"), String::npos);
  EXPECT_EQ(ExtractFileName(exe), exe.substr(directory.size()));
}

}  // namespace
