// The one-line progress display of velmora-cli on a terminal: "k/N枚 name"
// ("k/N name" in English), each report overwriting the one before; Clear()
// wipes the line before the tool prints anything else or ends. Silent when
// not enabled.
#pragma once

#include <cstddef>
#include <string>

#include "cli/Messages.h"

namespace velmora::cli {

class ProgressLine {
 public:
  ProgressLine(bool enabled, Language language) : enabled_(enabled), language_(language) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(int row, int rowCount, const std::string& fileName);
  void Clear();

  // The text of one report: in Japanese as the program's title shows it, plus
  // the name without its folder.
  static std::string Text(Language language, int row, int rowCount, const std::string& fileName);

 private:
  bool enabled_;
  Language language_;
  std::size_t shown_ = 0;  // bytes on the line, at least its columns
};

}  // namespace velmora::cli
