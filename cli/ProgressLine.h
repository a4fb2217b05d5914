// The one-line progress display of velmora-cli on a terminal: "k/N枚 name",
// each report overwriting the one before; Clear() wipes the line before the
// tool prints anything else or ends. Silent when not enabled.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::cli {

class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(int row, int rowCount, const std::string& fileName);
  void Clear();

  // The text of one report, as the program's title shows it plus the name.
  static std::string Text(int row, int rowCount, const std::string& fileName);

 private:
  bool enabled_;
  std::size_t shown_ = 0;  // bytes on the line, at least its columns
};

}  // namespace velmora::cli
