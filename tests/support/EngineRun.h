// A combination run as the tests set it up: a sparse row table, LastRow,
// the constant, the stretch flag and the two pictures, with every progress
// report recorded together with what the pictures held at that moment.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "combine/CombineRows.h"
#include "combine/ResultFile.h"
#include "combine/StreamRows.h"
#include "vcl/graphics/Graphics.h"

namespace test_support {

struct ProgressReport {
  int Row;
  int RowCount;
  int ResultWidth;  // of the result picture when the report came
  int BufferWidth;  // of the load buffer
  bool operator==(const ProgressReport&) const = default;
};

class EngineRun {
 public:
  EngineRun& Row(int row, std::string coefficient, std::string file);
  EngineRun& LastRow(int lastRow);
  EngineRun& Constant(std::string text);
  EngineRun& Stretch();
  // Through StreamRows on that many threads, and CombineRows where it
  // declines, as velmora-cli runs.
  EngineRun& Streaming(int threads);
  // The same, the streamed result going straight into the BMP file `output`
  // (as velmora-cli writes a BMP) instead of Result().
  EngineRun& StreamingInto(int threads, std::string output);

  // Runs; the rows given set LastRow unless LastRow() was called.
  void Run();
  // Runs and returns the message of the error that stopped it ("" if none).
  std::string RunExpectingError();

  // The trimmed last row that the last run which completed returned.
  int LastRowAfter() const { return lastRow_; }
  bool Streamed() const { return streamed_; }
  const std::vector<ProgressReport>& Progress() const { return progress_; }
  vcl::TPicture& Result() { return result_; }
  vcl::TPicture& LoadBuffer() { return loadBuffer_; }
  // Grey level of a result pixel; fails the test unless it is g x 0x010101.
  int Grey(int x, int y);
  std::vector<int> Greys();  // row by row

 private:
  std::map<std::pair<int, int>, std::string> cells_;
  int lastRow_ = 0;
  bool lastRowSet_ = false;
  std::string constant_;
  bool stretch_ = false;
  int threads_ = 0;     // 0: row by row
  std::string output_;  // "": streamed into result_
  bool streamed_ = false;
  vcl::TPicture result_;
  vcl::TPicture loadBuffer_;
  std::vector<ProgressReport> progress_;
};

}  // namespace test_support
