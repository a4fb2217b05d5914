// The progress line's text: the row, "/", the row count and "枚", as the
// program's title shows them, then the file's name without its folder.
#include <gtest/gtest.h>

#include "cli/ProgressLine.h"

namespace velmora::cli {
namespace {

TEST(ProgressLineTest, TextIsRowOfCountAndTheFileName) {
  EXPECT_EQ(ProgressLine::Text(1, 3, "/data/frames/light.bmp"), "1/3枚 light.bmp");
  EXPECT_EQ(ProgressLine::Text(12, 120, "C:\\data\\b.bmp"), "12/120枚 b.bmp");
  EXPECT_EQ(ProgressLine::Text(2, 2, ""), "2/2枚 ");
}

}  // namespace
}  // namespace velmora::cli
