// Writes the button glyphs' bitmap files from the drawings in Glyphs.cpp:
//   velmora_make_glyphs app/glyphs
// The files are committed; a test checks that they match the drawings.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/Glyphs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const velmora::TGlyphFile& glyph : velmora::GlyphFiles()) {
    const std::string path = std::string(argv[1]) + "/" + glyph.Name;
    const std::vector<std::uint8_t> bytes = velmora::GlyphFile(glyph.Draw);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
