// Fuzz target of the combination engine over BMP files of any layout. The input holds a flag
// byte (bit 0: stretch; bits 1-2: one to three rows), a byte of coefficient choices (two bits a
// row) and the rows' files, each but the last preceded by its length (two bytes, little-endian).
// The coefficients are 1, -1, 0.5 and 2 and the constant is 0, so every product is a whole
// number of 1/256 grey levels and the result can be computed here exactly, from the pixels as
// TBitmap::Pixel reads them: it must match pixel for pixel. (Rounding adds 0.5 and truncates
// toward zero, which moves a negative whole product of a later row one unit toward zero; row 1's
// products carry an offset that keeps them non-negative, so they stay as they are.) A file that
// does not load must stop the run with an exception. The streaming engine, on one thread and on
// three, must stop with the same message or give the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combine/CombineRows.h"
#include "combine/ResultFile.h"
#include "combine/StreamRows.h"
#include "tests/fuzz/FuzzOutcome.h"
#include "tests/support/TempFolder.h"
#include "vcl/graphics/Graphics.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Larger images would spend the run on copying; a side of 0 counts as 1, as in the readers'
// limit, or a bitmap of no columns and 2^27 rows takes 40 s through the four engine runs.
constexpr std::int64_t kMaxPixels = 1 << 16;
constexpr const char* kCoefficients[] = {"1", "-1", "0.5", "2"};
constexpr std::int64_t kUnits[] = {256, -256, 128, 512};  // 256 x the coefficients

// The rows' files, in a folder of this process that goes when the fuzzer ends.
std::string FileInFolder(const std::string& name) {
  static const test_support::TempFolder folder("velmora-fuzz-combine-");
  return (folder.Native() / name).string();
}

struct Row {
  std::vector<std::uint8_t> file;
  std::unique_ptr<vcl::TBitmap> image;  // null when the file does not load
  std::int64_t units = 0;
  std::string path;
};

std::unique_ptr<vcl::TBitmap> Load(const std::vector<std::uint8_t>& file) {
  vcl::TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  stream.SetPosition(0);
  auto bitmap = std::make_unique<vcl::TBitmap>();
  try {
    bitmap->LoadFromStream(stream);
  } catch (const vcl::EInvalidGraphic&) {
    return nullptr;
  }
  return bitmap;
}

std::vector<std::uint8_t> SavedBytes(vcl::TPicture& picture) {
  vcl::TMemoryStream stream;
  picture.Bitmap()->SaveToStream(stream);
  const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
  return {bytes, bytes + stream.Size()};
}

// Sum of pixel (x, y) in 1/256 grey levels.
std::int64_t ExpectedSum(const std::vector<Row>& rows, int x, int y) {
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    if (x >= row.image->Width() || y >= row.image->Height()) continue;
    const std::int64_t product = row.units * (row.image->Pixel(x, y) & 0xFF);
    sum += k > 0 && product < 0 ? product + 1 : product;
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Refused until the rows have combined: the run stopped with an error, or the harness
  // left an input it cannot check (too short, images too large).
  velmora::fuzz::Report(velmora::fuzz::Outcome::kRefused);
  if (size < 2) return 0;
  const bool stretch = data[0] & 1;
  const int rowCount = 1 + (data[0] >> 1) % 3;
  std::vector<Row> rows(static_cast<std::size_t>(rowCount));
  std::size_t at = 2;
  for (int i = 0; i < rowCount; ++i) {
    std::size_t length = size - at;
    if (i + 1 < rowCount) {
      if (size - at < 2) return 0;
      length = std::min<std::size_t>(data[at] | data[at + 1] << 8, size - at - 2);
      at += 2;
    }
    Row& row = rows[static_cast<std::size_t>(i)];
    row.file.assign(data + at, data + at + length);
    at += length;
    row.units = kUnits[(data[1] >> (2 * i)) & 3];
    row.image = Load(row.file);
    if (row.image &&
        std::int64_t{std::max(row.image->Width(), 1)} * std::max(row.image->Height(), 1) >
            kMaxPixels)
      return 0;
    row.path = FileInFolder("row" + std::to_string(i + 1) + ".bmp");
    std::ofstream(row.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(row.file.data()),
               static_cast<std::streamsize>(row.file.size()));
  }

  vcl::TPicture result;
  vcl::TPicture loadBuffer;
  const auto request = [&](vcl::TPicture& into) {
    return velmora::CombineRequest{
        .cells = [&](int column, int row) -> vcl::String {
          if (row < 1 || row > rowCount) return "";
          const Row& r = rows[static_cast<std::size_t>(row - 1)];
          return column == velmora::kCoefficientColumn
                     ? kCoefficients[(data[1] >> (2 * (row - 1))) & 3]
                     : r.path;
        },
        .lastRow = rowCount,
        .constantText = "",
        .stretch = stretch,
        .result = into,
        .loadBuffer = loadBuffer,
        .progress = [](int, int) {},
    };
  };
  int lastRow = 0;
  bool failed = false;
  std::string message;
  try {
    lastRow = velmora::CombineRows(request(result));
  } catch (const vcl::Exception& error) {
    failed = true;
    message = error.Message();
  }
  for (const int threads : {1, 3}) {
    vcl::TPicture streamed;
    std::optional<int> streamedLastRow;
    std::string streamedMessage;
    try {
      streamedLastRow = velmora::StreamRows(request(streamed), threads);
    } catch (const vcl::Exception& error) {
      streamedMessage = error.Message();
      Check(failed && streamedMessage == message);
    }
    if (!streamedLastRow) continue;
    Check(!failed && *streamedLastRow == lastRow);
    Check(SavedBytes(streamed) == SavedBytes(result));
    // And straight into a BMP file, as velmora-cli writes one.
    const std::string output = FileInFolder("streamed.bmp");
    velmora::ResultBitmapFile file(output);
    Check(velmora::StreamRows(request(streamed), threads, &file) == lastRow);
    file.Commit();
    std::ifstream written(output, std::ios::binary);
    Check(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(written), {}) ==
          SavedBytes(result));
  }
  const bool allLoad =
      std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.image != nullptr; });
  if (!allLoad) {
    Check(failed);
    return 0;
  }

  const int width = rows[0].image->Width();
  const int height = rows[0].image->Height();
  std::int64_t lo = 0, hi = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int64_t sum = ExpectedSum(rows, x, y);
      if (x == 0 && y == 0) lo = hi = sum;
      lo = std::min(lo, sum);
      hi = std::max(hi, sum);
    }
  }
  if (stretch && width > 0 && height > 0 && lo == hi) {
    Check(failed);  // every sum equal: division by zero (an image without pixels has none)
    return 0;
  }
  Check(!failed);
  vcl::TBitmap* bitmap = result.Bitmap();
  Check(bitmap->Width() == width && bitmap->Height() == height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int64_t sum = ExpectedSum(rows, x, y);
      // Clamp: floor(S / 256), limited to 0..255.
      const std::int64_t level = stretch
                                     ? 255 * (sum - lo) / (hi - lo)
                                     : std::clamp<std::int64_t>(sum >= 0 ? sum / 256 : -1, 0, 255);
      const vcl::TColor got = bitmap->Pixel(x, y);
      if (got != static_cast<vcl::TColor>(level * 0x010101)) {
        std::fprintf(
            stderr,
            "pixel (%d, %d) sum %lld of %lld..%lld: level %lld expected, colour %06X written\n", x,
            y, static_cast<long long>(sum), static_cast<long long>(lo), static_cast<long long>(hi),
            static_cast<long long>(level), static_cast<unsigned>(got));
        __builtin_trap();
      }
    }
  }
  velmora::fuzz::Report(velmora::fuzz::Outcome::kAccepted);
  return 0;
}
