#include "app/DroppedFiles.h"
#include "vcl/rtl/TextConv.h"

namespace velmora {

vcl::String DroppedFileName(HDROP drop, UINT index) {
  wchar_t wide[kDropNameBufferSize] = {};
  const UINT wideLength = DragQueryFileW(drop, index, wide, kDropNameBufferSize);
  const vcl::String name = vcl::WideToUtf8(std::wstring(wide, wideLength));
  // A name without an ANSI form would come back with '?' in place of its
  // letters, naming another file or none.
  if (!vcl::Utf8ToAnsi(name)) return name;
  char ansi[kDropNameBufferSize] = {};
  const UINT ansiLength = DragQueryFileA(drop, index, ansi, kDropNameBufferSize);
  return vcl::AnsiToUtf8(std::string(ansi, ansiLength));
}

}  // namespace velmora
