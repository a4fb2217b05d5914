/*
 * Compares system colours 0 to 30 with GetSysColor, whose index sits in the bits below 0x80000000.
 */
#include <gtest/gtest.h>

#include "vcl/graphics/Graphics.h"
#include "win32/Win32.h"

namespace {

TEST(SystemColorsWindows, ResolveThroughGetSysColor) {
  for (int index = 0; index <= 30; ++index) {
    EXPECT_EQ(vcl::ColorToRGB(static_cast<vcl::TColor>(0x80000000u | index)),
              static_cast<vcl::TColor>(GetSysColor(index)))
        << index;
  }
}

}  // namespace
