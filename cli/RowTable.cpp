/*
 * Builds the engine's rows from argument pairs or from a table's text, both through AddRow.
 * ReadRowTable loads the bytes and passes the table's own folder to ParseRowTable, which splits
 * lines at the first tab. Incomplete rows are kept, so row numbers match line numbers.
 */
#include "cli/RowTable.h"

#include "combine/CombineRows.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora::cli {
namespace {

// A name starting at a separator or with a drive ("C:") names its own place.
bool IsRelative(const std::string& name) {
  if (name.empty()) return false;
  // On every platform both separators and a drive count, so "C:a.bmp" is left as it is.
  if (name[0] == '/' || name[0] == '\\') return false;
  return !(name.size() >= 2 && name[1] == ':');
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // A final line feed adds no row, but a blank line inside does: "a\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

void RowTable::AddRow(std::string coefficient, std::string file) {
  rows_.emplace_back(std::move(coefficient), std::move(file));
}

std::string RowTable::Cell(int column, int row) const {
  // Checked before the subtraction, as row 0 would index far outside the vector.
  if (row < 1 || row > RowCount()) return {};
  const auto& cells = rows_[static_cast<std::size_t>(row - 1)];
  if (column == kCoefficientColumn) return cells.first;
  if (column == kFileColumn) return cells.second;
  return {};
}

bool RowTable::RowComplete(int row) const {
  return !Cell(kCoefficientColumn, row).empty() && !Cell(kFileColumn, row).empty();
}

RowTable RowsFromPairs(const std::vector<std::string>& pairs) {
  RowTable table;
  // Comparing i + 1 avoids size() - 1, which would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) table.AddRow(pairs[i], pairs[i + 1]);
  return table;
}

RowTable ParseRowTable(const std::string& text, const std::string& folder) {
  RowTable table;
  for (const std::string& line : Lines(text)) {
    const std::size_t tab = line.find('\t');
    // Without a tab, npos makes this the whole line.
    std::string coefficient = line.substr(0, tab);
    std::string file = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    // An empty name is not relative, so it stays empty and RowComplete still sees the gap.
    if (IsRelative(file)) file = folder + file;
    table.AddRow(std::move(coefficient), std::move(file));
  }
  return table;
}

RowTable ReadRowTable(const std::string& fileName) {
  vcl::TMemoryStream stream;
  stream.LoadFromFile(fileName);
  const auto* bytes = static_cast<const char*>(stream.Memory());
  const std::string text(bytes, bytes + stream.Size());
  return ParseRowTable(text, vcl::ExtractFilePath(fileName));
}

}  // namespace velmora::cli
