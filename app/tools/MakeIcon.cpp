// Writes the program's icon file from the picture in AppIcon.cpp:
//   velmora_make_icon app/velmora.ico
// The file is committed; a test checks that it matches the picture.
#include <cstdio>
#include <fstream>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.ico>\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> bytes = velmora::AppIconFile();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
