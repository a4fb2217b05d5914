/*
 * Recognises Wine by a function that its ntdll exports and Windows' lacks.
 */
#include "tests/formats/FormatImages.h"
#include "win32/Win32.h"

namespace velmora::fixtures {

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace velmora::fixtures
