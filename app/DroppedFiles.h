// The names of files dropped on a window from the shell (WM_DROPFILES), as
// UTF-8 texts. A name keeps at most 255 characters, as the shell's buffer
// of 256 characters holds.
#pragma once

#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace velmora {

inline constexpr UINT kDropNameBufferSize = 256;

// How many names the drop holds.
UINT DroppedFileCount(HDROP drop);
// Name `index` of the drop: fetched in the ANSI code page, or through the
// wide call when the ANSI code page cannot express it (backend).
vcl::String DroppedFileName(HDROP drop, UINT index);

}  // namespace velmora
