// The committed glyph files are the drawings of Glyphs.cpp: regenerate them
// with velmora_make_glyphs app/glyphs when a drawing changes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Glyphs.h"

TEST(GlyphFiles, CommittedFilesMatchTheDrawings) {
  for (const velmora::TGlyphFile& glyph : velmora::GlyphFiles()) {
    const std::string path = std::string(VELMORA_SOURCE_DIR "/app/glyphs/") + glyph.Name;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, velmora::GlyphFile(glyph.Draw)) << path;
  }
}
