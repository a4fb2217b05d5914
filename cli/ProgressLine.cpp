#include "cli/ProgressLine.h"

#include "cli/Console.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora::cli {

std::string ProgressLine::Text(Language language, int row, int rowCount,
                               const std::string& fileName) {
  return Say(language, msg::kProgress, {row, rowCount, vcl::ExtractFileName(fileName)});
}

void ProgressLine::Show(int row, int rowCount, const std::string& fileName) {
  if (!enabled_) return;
  const std::string text = Text(language_, row, rowCount, fileName);
  // Spaces cover what is left of a longer previous report. Built by appending: GCC 12 at -O3
  // warns falsely (-Wrestrict) about "\r" + text + padding.
  std::string line(1, '\r');
  line += text;
  if (shown_ > text.size()) line.append(shown_ - text.size(), ' ');
  WriteText(Stream::kErr, line);
  shown_ = text.size();
}

void ProgressLine::Clear() {
  if (!enabled_ || shown_ == 0) return;
  std::string blank(shown_ + 2, ' ');
  blank.front() = blank.back() = '\r';
  WriteText(Stream::kErr, blank);
  shown_ = 0;
}

}  // namespace velmora::cli
