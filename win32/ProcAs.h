// Typed use of a DLL export found with GetProcAddress.
#pragma once

#include "win32/Win32.h"

namespace win32 {

// The export as the function type it really has (e.g. int (WINAPI*)(int, LPSTR, int)); null
// stays null. The detour through void (*)() is the cast that -Wcast-function-type accepts.
template <typename Function>
Function ProcAs(FARPROC proc) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace win32
