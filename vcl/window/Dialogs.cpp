/*
 * Copies the dialog's settings into a request, lets the Runner or the system dialog fill it in,
 * and takes the name and filter index back only after a choice, so a cancel leaves both untouched.
 */
#include "vcl/window/Dialogs.h"

#include "vcl/rtl/TextConv.h"

namespace vcl {

std::wstring SystemFilter(const String& filter) {
  std::vector<std::wstring> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(
        Utf8ToWide(filter.substr(start, bar == String::npos ? String::npos : bar - start)));
    if (bar == String::npos) break;
    start = bar + 1;
  }
  // "A|*.a|B" gives three parts and loses the lone "B". An empty filter gives one empty part,
  // dropped here too, so the result stays empty.
  if (parts.size() % 2 != 0) parts.pop_back();
  std::wstring result;
  for (const std::wstring& part : parts) {
    result += part;
    result += L'\0';
  }
  if (!result.empty()) result += L'\0';
  return result;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
  TFileDialogRequest request;
  request.Save = Saving();
  request.Title = title_;
  request.Filter = filter_;
  request.FilterIndex = filterIndex_;
  request.InitialDir = initialDir_;
  request.FileName = fileName_;
  request.DefaultExt = defaultExt_;
  request.Options = options_;
  if (OnShow) OnShow(this);
  bool chosen = false;
  try {
    chosen = Runner ? Runner(request) : RunSystemDialog(request);
  } catch (...) {
    if (OnClose) OnClose(this);
    throw;
  }
  if (OnClose) OnClose(this);
  if (chosen) {
    fileName_ = request.FileName;
    filterIndex_ = request.FilterIndex;
  }
  return chosen;
}

}  // namespace vcl
