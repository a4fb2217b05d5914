#include "app/DroppedFiles.h"

namespace velmora {

// The ANSI code page is UTF-8 here: every name has its form in it.
vcl::String DroppedFileName(HDROP drop, UINT index) {
  char name[kDropNameBufferSize] = {};
  const UINT length = DragQueryFileA(drop, index, name, kDropNameBufferSize);
  return vcl::String(name, length);
}

}  // namespace velmora
