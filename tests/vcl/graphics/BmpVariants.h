// The valid BMP variants that the reading, round-trip and cross-check tests
// share: each a file built in code with the pixels and format it must give.
#pragma once

#include <string>
#include <vector>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace test_support {

struct BmpVariant {
  std::string name;
  std::vector<std::uint8_t> file;
  Pixels expected;  // colour values, rows from the top
  vcl::TPixelFormat format;
};

std::vector<BmpVariant> ValidVariants();

}  // namespace test_support
