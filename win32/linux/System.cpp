// MulDiv, the system folders and the code page.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/Win32.h"

namespace {

// Windows' convention for folder queries: the length when it fits, else the size needed.
UINT CopyFolder(const char* variable, const char* fallback, LPSTR buffer, UINT size) {
  const char* value = std::getenv(variable);
  const std::string folder = value ? value : fallback;
  if (folder.empty()) return 0;  // a variable set but empty: the call fails
  if (!buffer || folder.size() >= size) return static_cast<UINT>(folder.size() + 1);
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return static_cast<UINT>(folder.size());
}

}  // namespace

extern "C" {

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  std::int64_t product = std::int64_t{nNumber} * nNumerator;
  std::int64_t divisor = nDenominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Round half away from zero: move the product half a divisor away from zero, then truncate.
  const std::int64_t half = divisor / 2;
  const std::int64_t result = (product >= 0 ? product + half : product - half) / divisor;
  if (result > INT32_MAX || result <= INT32_MIN) return -1;
  return static_cast<int>(result);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return CopyFolder("VELMORA_SYSTEMDIR", "/usr/lib", lpBuffer, uSize);
}

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return CopyFolder("VELMORA_WINDOWSDIR", "/usr", lpBuffer, uSize);
}

UINT WINAPI GetACP(void) { return 65001; }

}  // extern "C"
