/*
 * Gathers a run's inputs through chained setters, hands them to the engine as one request and
 * keeps the results for the test to read. Streaming is tried first when threads are set, and the
 * same request goes to CombineRows when StreamRows declines. A completed run stores the returned
 * last row over the input one, so a repeated run starts from that value.
 */
#include "tests/support/EngineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace test_support {

EngineRun& EngineRun::Row(int row, std::string coefficient, std::string file) {
  cells_[{velmora::kCoefficientColumn, row}] = std::move(coefficient);
  cells_[{velmora::kFileColumn, row}] = std::move(file);
  // Rows may come in any order: 5, then 2, leaves 5. An explicit LastRow wins whether it is called
  // before or after.
  if (!lastRowSet_) lastRow_ = std::max(lastRow_, row);
  return *this;
}

EngineRun& EngineRun::LastRow(int lastRow) {
  lastRow_ = lastRow;
  lastRowSet_ = true;
  return *this;
}

EngineRun& EngineRun::Constant(std::string text) {
  constant_ = std::move(text);
  return *this;
}

EngineRun& EngineRun::Stretch() {
  stretch_ = true;
  return *this;
}

EngineRun& EngineRun::Streaming(int threads) {
  threads_ = threads;
  return *this;
}

EngineRun& EngineRun::StreamingInto(int threads, std::string output) {
  threads_ = threads;
  output_ = std::move(output);
  return *this;
}

void EngineRun::Run() {
  progress_.clear();
  streamed_ = false;
  const velmora::CombineRequest request{
      .cells =
          [this](int column, int row) {
            const auto cell = cells_.find({column, row});
            // Cells never set read as empty text, so the table may have gaps.
            return cell == cells_.end() ? std::string() : cell->second;
          },
      .lastRow = lastRow_,
      .constantText = constant_,
      .stretch = stretch_,
      .result = result_,
      .loadBuffer = loadBuffer_,
      .progress =
          [this](int row, int rowCount) {
            progress_.push_back({row, rowCount, result_.Width(), loadBuffer_.Width()});
          },
  };
  if (threads_ > 0) {
    streamed_ = true;  // also when it stops on an error
    std::optional<velmora::ResultBitmapFile> file;
    if (!output_.empty()) file.emplace(output_);
    if (const std::optional<int> lastRow =
            velmora::StreamRows(request, threads_, file ? &*file : nullptr)) {
      // Reached only when StreamRows returned a row; if it declines or throws, the file object is
      // destroyed without Commit.
      if (file) file->Commit();
      lastRow_ = *lastRow;
      return;
    }
    // Declined: the rows are combined into result_, even when an output file was named.
    streamed_ = false;
  }
  lastRow_ = velmora::CombineRows(request);
}

std::string EngineRun::RunExpectingError() {
  try {
    Run();
  } catch (const vcl::Exception& error) {
    // Other exception types pass through to the test.
    return error.Message();
  }
  return "";
}

int EngineRun::Grey(int x, int y) {
  const vcl::TColor colour = result_.Bitmap()->Pixel(x, y);
  // The low byte repeated in all three channels must give the colour back: 0x40 gives 0x404040.
  const int grey = colour & 0xFF;
  EXPECT_EQ(colour, grey * 0x010101) << "pixel (" << x << ", " << y << ") is no grey";
  return grey;
}

std::vector<int> EngineRun::Greys() {
  std::vector<int> greys;
  vcl::TBitmap& bitmap = *result_.Bitmap();
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) greys.push_back(Grey(x, y));
  }
  return greys;
}

}  // namespace test_support
