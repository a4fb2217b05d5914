// The progress line's text: the row, "/", the row count and, in Japanese, "枚", as the
// program's title shows them, then the file's name without its folder.
#include <gtest/gtest.h>

#include "cli/ProgressLine.h"

namespace velmora::cli {
namespace {

TEST(ProgressLineTest, TextIsRowOfCountAndTheFileName) {
  const Language ja = Language::kJapanese, en = Language::kEnglish;
  EXPECT_EQ(ProgressLine::Text(ja, 1, 3, "/data/frames/light.bmp"), "1/3枚 light.bmp");
  EXPECT_EQ(ProgressLine::Text(ja, 12, 120, "C:\\data\\b.bmp"), "12/120枚 b.bmp");
  EXPECT_EQ(ProgressLine::Text(ja, 2, 2, ""), "2/2枚 ");
  EXPECT_EQ(ProgressLine::Text(en, 12, 120, "C:\\data\\b.png"), "12/120 b.png");
}

}  // namespace
}  // namespace velmora::cli
