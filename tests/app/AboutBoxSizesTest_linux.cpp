// The About box's labels size themselves to their texts; the Linux stand-in measures a text as
// half the font's pixel height per ASCII character and the full height per other character,
// one line high, so the sizes are known here without asking the routine the labels use.
#include <gtest/gtest.h>

#include "app/AboutForm.h"
#include "tests/support/UiHelpers.h"

namespace {

using namespace velmora;

TEST(AboutBoxLayout, LabelsTakeTheSizeOfTheirTextsUnderTheStandInsMetrics) {
  test_support::TestApplication app;
  app.App().Initialize();
  app.App().CreateForm(Form3);
  struct Case {
    const vcl::TControl* label;
    int width, height;
    const char* why;
  };
  const Case cases[] = {
      {Form3->Label1, 56, 16, "7 ASCII characters of 8 pixels, font height -16"},
      {Form3->Label2, 72, 12, "12 ASCII characters of 6 pixels"},
      {Form3->Label3, 90, 12, "15 ASCII characters of 6 pixels"},
      {Form3->Label4, 192, 12, "16 Japanese characters of 12 pixels (3 UTF-8 bytes each)"},
      {Form3->LightLabel1, 168, 12, "28 ASCII characters of 6 pixels"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.label->Width(), c.width) << c.label->Name() << ": " << c.why;
    EXPECT_EQ(c.label->Height(), c.height) << c.label->Name() << ": " << c.why;
  }
}

}  // namespace
