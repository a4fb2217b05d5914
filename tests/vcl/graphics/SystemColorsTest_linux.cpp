/*
 * Checks that system colours on Linux resolve to fixed values, written blue first: 0x800000 for
 * clHighlight is dark blue.
 */
#include <gtest/gtest.h>

#include "vcl/graphics/Graphics.h"

namespace {

TEST(SystemColorsLinux, ResolveToTheClassicWindowsScheme) {
  struct Case {
    vcl::TColor system;
    vcl::TColor rgb;
  };
  // The last case is an index without a named colour, which gives black.
  const Case cases[] = {
      {vcl::clBtnFace, 0xC0C0C0},       {vcl::clWindow, 0xFFFFFF},
      {vcl::clWindowText, 0x000000},    {vcl::clHighlight, 0x800000},
      {vcl::clHighlightText, 0xFFFFFF}, {vcl::clBtnShadow, 0x808080},
      {vcl::clBtnText, 0x000000},       {static_cast<vcl::TColor>(0x800000FF), 0x000000},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::ColorToRGB(c.system), c.rgb) << std::hex << c.system;
}

}  // namespace
