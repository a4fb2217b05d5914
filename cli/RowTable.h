// The rows of a command-line run, as the cells the engine reads: column 1
// the coefficient text, column 2 the file name, rows from 1. Every row given
// counts, so LastRow is the row count and the engine's trimming decides N.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora::cli {

class RowTable {
 public:
  void AddRow(std::string coefficient, std::string file);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // "" for any cell outside the table.
  std::string Cell(int column, int row) const;
  bool RowComplete(int row) const;

 private:
  std::vector<std::pair<std::string, std::string>> rows_;
};

// COEF FILE COEF FILE ... (an even count).
RowTable RowsFromPairs(const std::vector<std::string>& pairs);

// One row per line: the coefficient, a tab, the file name (the rest of the
// line). A line without a tab is a coefficient alone. CR LF ends a line too,
// a UTF-8 byte-order mark at the start is skipped, and relative file names
// are taken from `folder` (with its trailing separator; "" for none).
RowTable ParseRowTable(const std::string& text, const std::string& folder);
// Reads the file (EFOpenError when it cannot be opened).
RowTable ReadRowTable(const std::string& fileName);

}  // namespace velmora::cli
