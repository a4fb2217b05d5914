// velmora-cli with the common formats, run as a user runs it (under Wine for the Windows
// build): inputs of each format combined against their expected pixels, hostile inputs of each
// format stopping the run with the row, the file and the format's message and no output, and a
// plug-in that claims ".png" taking it over from the built-in format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/formats/FormatImages.h"
#include "tests/plugins/decode_format.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace test_support {
namespace {

using Arguments = std::vector<std::string>;
// The tests compare English message text, so the child's language must not depend on the machine
// that runs them.
const Environment kEnglish = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C"}};

// Runs the tool in a child process and reads back what it wrote. Inputs and outputs go to one
// folder and the folder handed to RunChild is another, so that FolderEntries lists just the files
// the test or the tool put beside the inputs.
class ToolFormatsTest : public ::testing::Test {
 protected:
  ChildResult Run(const Arguments& arguments) {
    return RunChild(VELMORA_CLI_EXECUTABLE, arguments, Utf8Of(scratch_.Path()), kEnglish);
  }
  // The greys of a BMP result, rows top-down.
  std::vector<int> ResultGreys(const std::string& file) {
    const BmpFile result = DecodeResultBmp(ReadBytes(PathOf(file)));
    std::vector<int> greys;
    // Takes the lowest byte as the grey; the other channels of the result are not compared.
    for (const std::uint32_t pixel : result.Pixels) greys.push_back(static_cast<int>(pixel & 0xFF));
    return greys;
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      names.push_back(Utf8Of(entry.path().filename()));
    // The order of a directory iterator is unspecified, and two listings are compared as vectors.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  TempFolder scratch_;
};

// Every third sample from the first: the tool's results are checked against the red channel of the
// expected pixels.
std::vector<int> Reds(const ExpectedPixels& pixels) {
  std::vector<int> reds;
  for (std::size_t i = 0; i < pixels.Rgb.size(); i += 3) reds.push_back(pixels.Rgb[i]);
  return reds;
}

TEST_F(ToolFormatsTest, EachFormatCombinesWithTheRedOfItsPixels) {
  const char* files[] = {"png-rgb16.png",         "png-palette-trns.png", "tiff-rgb8-lzw.tif",
                         "tiff-min-is-white.tif", "gif-interlaced.gif",   "jpeg-grey.jpg"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const FormatImage image = FormatImageNamed(name);
    const std::string output = folder_.File("r.bmp");
    // With one row of weight 1 the result should be the red channel itself, so it can be compared
    // directly, with a tolerance for JPEG.
    const ChildResult result = Run({"-o", output, "1", image.File});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::vector<int> greys = ResultGreys(output);
    const std::vector<int> reds = Reds(image.Expected);
    // An ASSERT, because the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(greys.size(), reds.size());
    int wrong = 0;
    for (std::size_t i = 0; i < greys.size(); ++i)
      wrong += std::abs(greys[i] - reds[i]) > (image.Lossy ? 8 : 0);
    EXPECT_EQ(wrong, 0);
  }
  // Half of each of two formats: floor((a + b) / 2), the sums held in 1/256 grey levels.
  const FormatImage png = FormatImageNamed("png-grey8.png");
  const FormatImage tiff = FormatImageNamed("tiff-rgb16.tif");
  const std::string output = folder_.File("half.bmp");
  const ChildResult result = Run({"-o", output, "0.5", png.File, "0.5", tiff.File});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  const std::vector<int> a = Reds(png.Expected), b = Reds(tiff.Expected);
  std::vector<int> expected;
  // Integer division gives the floor: 77 and 80 make 78. b is indexed by a's size, so the two
  // images must have equal dimensions.
  for (std::size_t i = 0; i < a.size(); ++i) expected.push_back((a[i] + b[i]) / 2);
  EXPECT_EQ(ResultGreys(output), expected);
}

TEST_F(ToolFormatsTest, HostileInputsStopTheRunNamingTheRowAndFileAndWriteNothing) {
  const std::pair<const char*, const char*> files[] = {
      {"png-rgb8.png", "invalid PNG image: "},
      {"jpeg-rgb-420.jpg", "invalid JPEG image: "},
      {"tiff-rgb8-lzw.tif", "invalid TIFF image: "},
      {"gif-grey.gif", "invalid GIF image: "},
  };
  // A good first row, so that the message has to name row 2 and not simply the first one.
  const std::string row1 = FormatImageNamed("png-grey8.png").File;
  for (const auto& [name, message] : files) {
    const std::vector<std::uint8_t> bytes = ReadBytes(PathOf(FormatImageFolder() + name));
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    std::vector<std::uint8_t> damaged = bytes;
    // Changes the first byte of the signature, so the content no longer matches the format that
    // its extension names.
    damaged[0] ^= 0x5A;
    for (const auto& [why, content] : {std::pair{"cut", cut}, std::pair{"damaged", damaged}}) {
      SCOPED_TRACE(std::string(name) + " " + why);
      const std::string input = folder_.Write(std::string(why) + "-" + name, content);
      // Taken after the input is written, so that the input is part of both listings and a new
      // entry can come only from the run.
      const std::vector<std::string> before = FolderEntries();
      // The output's format should make no difference: the bad input has to stop the run before a
      // file of any of these kinds is left behind.
      for (const char* output : {"r.png", "r.tif", "r.bmp"}) {
        const ChildResult result = Run({"-o", folder_.File(output), "1", row1, "1", input});
        EXPECT_EQ(result.ExitCode, 1);
        const std::string start = "velmora-cli: row 2 (" + input + "): " + message;
        EXPECT_EQ(result.Err.substr(0, start.size()), start) << result.Err;
        // One newline means one message: the error is neither repeated nor followed by further
        // lines.
        EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
        EXPECT_EQ(FolderEntries(), before) << "no output, no temporary file";
      }
    }
  }
}

// A grey picture in the decoding test plug-in's format: 24 bits, rows top-down.
std::vector<std::uint8_t> VtiFile(int width, int height, int grey) {
  const std::string_view magic = DECODE_MAGIC;
  std::vector<std::uint8_t> file(magic.begin(), magic.begin() + 4);
  // Appends the low `bytes` bytes of the value, lowest first: put(24, 2) adds 24 and 0.
  const auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(24, 2);
  put(0, 2);
  put(0, 4);
  // Rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12, the last
  // three being zero.
  const int stride = (width * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < stride; ++x)
      file.push_back(x < width * 3 ? static_cast<std::uint8_t>(grey) : 0);
  return file;
}

TEST_F(ToolFormatsTest, APluginThatClaimsPngTakesItOver) {
  const std::filesystem::path plugins = folder_.Native() / "plugins";
  std::filesystem::create_directory(plugins);
  std::filesystem::copy_file(PathOf(VELMORA_PNG_PLUGIN), plugins / "decode_png.spi");
  // The name says PNG but the content is in the plug-in's own format, so the outcome shows which
  // decoder was given the file.
  const std::string input = folder_.Write("picture.png", VtiFile(3, 2, 77));
  const std::string output = folder_.File("r.bmp");

  // Without the plug-in folder the built-in PNG reader gets the file and refuses it; this proves
  // that the success below is the plug-in's doing.
  ChildResult result = Run({"-o", output, "1", input});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Err.find("invalid PNG image"), std::string::npos) << result.Err;

  result = Run({"-o", output, "-p", Utf8Of(plugins), "1", input});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // 3 x 2 pixels, each of grey 77; row padding that leaked into the picture would show up as
  // zeros.
  EXPECT_EQ(ResultGreys(output), std::vector<int>(6, 77));
}

}  // namespace
}  // namespace test_support
