/*
 * Turns the manifest into a list of test images with their expected pixels. Each non-empty line is
 * split at its tabs, the PPM it names is read at once, and paths are made complete with the image
 * folder. A malformed PPM or an unknown name throws, so a broken image set does not pass
 * unnoticed.
 */
#include "tests/formats/FormatImages.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace test_support {
namespace {

// The PPMs make_images.py writes: "P6\n<w> <h>\n255\n" and the samples.
ExpectedPixels ReadPpm(const std::string& file) {
  const std::vector<std::uint8_t> bytes = ReadBytes(PathOf(file));
  std::istringstream header(std::string(bytes.begin(), bytes.end()));
  std::string magic;
  ExpectedPixels pixels;
  int maxval = 0;
  header >> magic >> pixels.Width >> pixels.Height >> maxval;
  // Reading maxval stops before the newline that ends the header, and the + 1 steps over it: for
  // "P6\n37 23\n255\n" the samples start at 13.
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t size = std::size_t(3) * std::size_t(pixels.Width * pixels.Height);
  // The exact size refuses both a cut file and one with extra bytes.
  if (magic != "P6" || maxval != 255 || bytes.size() != start + size)
    throw std::runtime_error("not an expected-pixels file: " + file);
  pixels.Rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
  return pixels;
}

FormatImage FromLine(const std::string& line) {
  std::istringstream fields(line);
  std::string file, expected, comparison, features;
  std::getline(fields, file, '\t');
  std::getline(fields, expected, '\t');
  std::getline(fields, comparison, '\t');
  std::getline(fields, features, '\t');
  // A line without a fourth field leaves features empty, which means no separate planes.
  return {FormatImageFolder() + file, ReadPpm(FormatImageFolder() + expected), features == "planes",
          comparison == "jpeg"};
}

}  // namespace

std::string FormatImageFolder() { return VELMORA_FORMAT_IMAGES VELMORA_TEST_DIR_SEPARATOR; }

std::vector<FormatImage> FormatImages() {
  const std::vector<std::uint8_t> manifest =
      ReadBytes(PathOf(FormatImageFolder() + "manifest.tsv"));
  std::istringstream lines(std::string(manifest.begin(), manifest.end()));
  std::vector<FormatImage> images;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) images.push_back(FromLine(line));
  return images;
}

FormatImage FormatImageNamed(const std::string& name) {
  for (FormatImage& image : FormatImages())
    if (image.File == FormatImageFolder() + name) return image;
  throw std::runtime_error("no test image " + name);
}

}  // namespace test_support
