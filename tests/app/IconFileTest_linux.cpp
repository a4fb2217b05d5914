// The committed icon resource is the picture drawn in code: regenerate it
// with velmora_make_icon app/velmora.ico when the picture changes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "app/AppIcon.h"

TEST(IconFile, CommittedIconMatchesThePicture) {
  std::ifstream in(VELMORA_SOURCE_DIR "/app/velmora.ico", std::ios::binary);
  ASSERT_TRUE(in) << "app/velmora.ico is missing";
  const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
  EXPECT_EQ(committed, velmora::AppIconFile());
}
