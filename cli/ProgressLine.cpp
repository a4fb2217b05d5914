#include "cli/ProgressLine.h"

#include "cli/Console.h"
#include "vcl/SysUtils.h"

namespace velmora::cli {

std::string ProgressLine::Text(Language language, int row, int rowCount,
                               const std::string& fileName) {
  return Say(language, msg::kProgress, {row, rowCount, vcl::ExtractFileName(fileName)});
}

void ProgressLine::Show(int row, int rowCount, const std::string& fileName) {
  if (!enabled_) return;
  const std::string text = Text(language_, row, rowCount, fileName);
  // Spaces cover what is left of a longer previous report.
  const std::string padding(shown_ > text.size() ? shown_ - text.size() : 0, ' ');
  WriteText(Stream::kErr, "\r" + text + padding);
  shown_ = text.size();
}

void ProgressLine::Clear() {
  if (!enabled_ || shown_ == 0) return;
  WriteText(Stream::kErr, "\r" + std::string(shown_, ' ') + "\r");
  shown_ = 0;
}

}  // namespace velmora::cli
