// The main window's two labels size themselves to their texts. The Linux stand-in measures a text
// as half the font's pixel height per ASCII character and the full height per other character,
// one line high, so the sizes are known here without asking the routine the labels use.
#include <gtest/gtest.h>

#include "tests/app/ProgramFixture.h"

namespace {

using namespace velmora;

TEST(MainWindowLayout, LabelsTakeTheSizeOfTheirTextsUnderTheStandInsMetrics) {
  test_support::ProgramWindows w;
  ASSERT_TRUE(w.Created());
  struct Case {
    const vcl::TControl* label;
    int width, height;
    const char* why;
  };
  const Case cases[] = {
      {Form1->Label1, 282, 12, "a space of 6 pixels and 23 Japanese characters of 12"},
      {Form1->Label2, 36, 12, "3 Japanese characters of 12 pixels, as designed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.label->Width(), c.width) << c.label->Name() << ": " << c.why;
    EXPECT_EQ(c.label->Height(), c.height) << c.label->Name() << ": " << c.why;
  }
}

}  // namespace
