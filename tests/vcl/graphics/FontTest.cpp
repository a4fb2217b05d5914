/*
 * Checks the defaults of TFont, its change notification and its copying, and that ColorToRGB
 * returns plain colours as they are. The tests count calls of OnChange, so the point at which a
 * handler is attached decides which changes are counted. A setter must notify once when the value
 * differs and stay silent when it does not, and Assign must notify once for the whole copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vcl/graphics/Graphics.h"

namespace {

TEST(Font, StartsWithTheDefaultGuiFont) {
  const vcl::TFont font;
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Charset(), vcl::kDefaultCharset);
  EXPECT_EQ(font.Color(), vcl::clWindowText);
  EXPECT_EQ(font.Style(), 0);
}

TEST(Font, EachChangeFiresOnChange) {
  // Pairs a setter call with the check that the value arrived; the new value must differ from the
  // default, or no change would fire.
  struct Case {
    const char* what;
    std::function<void(vcl::TFont&)> change;
    std::function<bool(const vcl::TFont&)> took;
  };
  const Case cases[] = {
      {"name", [](vcl::TFont& f) { f.SetName("ＭＳ Ｐゴシック"); },
       [](const vcl::TFont& f) { return f.Name() == "ＭＳ Ｐゴシック"; }},
      {"height", [](vcl::TFont& f) { f.SetHeight(-12); },
       [](const vcl::TFont& f) { return f.Height() == -12; }},
      {"charset", [](vcl::TFont& f) { f.SetCharset(vcl::kShiftJisCharset); },
       [](const vcl::TFont& f) { return f.Charset() == vcl::kShiftJisCharset; }},
      {"color", [](vcl::TFont& f) { f.SetColor(vcl::clBlue); },
       [](const vcl::TFont& f) { return f.Color() == vcl::clBlue; }},
      {"style", [](vcl::TFont& f) { f.SetStyle(vcl::fsUnderline | vcl::fsBold); },
       [](const vcl::TFont& f) { return f.Style() == (vcl::fsUnderline | vcl::fsBold); }},
  };
  for (const Case& c : cases) {
    // A new font for each case keeps the counter and the starting values independent of the cases
    // before it.
    vcl::TFont font;
    int changes = 0;
    vcl::TObject* sender = nullptr;
    font.OnChange = [&](vcl::TObject* s) {
      ++changes;
      sender = s;
    };
    c.change(font);
    EXPECT_TRUE(c.took(font)) << c.what;
    EXPECT_EQ(changes, 1) << c.what;
    EXPECT_EQ(sender, &font) << c.what;
    c.change(font);
    EXPECT_EQ(changes, 1) << c.what << ": setting the same value again is no change";
  }
}

// Ignoring means both that the old name stays and that no notification is sent.
TEST(Font, AnEmptyNameIsIgnored) {
  vcl::TFont font;
  int changes = 0;
  font.OnChange = [&](vcl::TObject*) { ++changes; };
  font.SetName("");
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(changes, 0);
}

TEST(Font, AssignCopiesEveryAttributeButNotTheHandler) {
  vcl::TFont source;
  source.SetName("ＭＳ Ｐゴシック");
  source.SetHeight(-12);
  source.SetCharset(vcl::kShiftJisCharset);
  source.SetColor(vcl::clPurple);
  source.SetStyle(vcl::fsItalic | vcl::fsStrikeOut);
  int sourceChanges = 0;
  // Attached after the setters above, so the counter shows only what happens to the source during
  // and after Assign.
  source.OnChange = [&](vcl::TObject*) { ++sourceChanges; };

  vcl::TFont target;
  int changes = 0;
  target.OnChange = [&](vcl::TObject*) { ++changes; };
  EXPECT_FALSE(target.SameAs(source));
  target.Assign(source);
  EXPECT_TRUE(target.SameAs(source));
  EXPECT_EQ(target.Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(target.Height(), -12);
  EXPECT_EQ(target.Charset(), vcl::kShiftJisCharset);
  EXPECT_EQ(target.Color(), vcl::clPurple);
  EXPECT_EQ(target.Style(), vcl::fsItalic | vcl::fsStrikeOut);
  // Five attributes change but the handler runs once. It is also still the target's own handler:
  // had Assign copied the source's, sourceChanges would have risen instead.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sourceChanges, 0);
  target.SetColor(vcl::clRed);
  EXPECT_EQ(source.Color(), vcl::clPurple) << "the copy is independent";
}

// clNone is in the list too: it is passed through as a value and not turned into a real colour.
TEST(SystemColors, PlainColoursPassUnchanged) {
  for (vcl::TColor color :
       {vcl::clBlack, vcl::clRed, vcl::clBlue, vcl::clWhite, 0x123456, vcl::clNone}) {
    EXPECT_EQ(vcl::ColorToRGB(color), color);
  }
}

}  // namespace
