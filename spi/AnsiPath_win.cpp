// Windows: the 8.3 name that the file system keeps beside a long name (none on volumes where
// short names are switched off).
#include <vector>

#include "spi/AnsiPath.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace spi {

std::optional<vcl::String> ShortPathName(const vcl::String& path) {
  const std::wstring wide = vcl::Utf8ToWide(path);
  const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::vector<wchar_t> buffer(needed);
  const DWORD length = GetShortPathNameW(wide.c_str(), buffer.data(), needed);
  if (length == 0 || length >= needed) return std::nullopt;
  return vcl::WideToUtf8(std::wstring(buffer.data(), length));
}

}  // namespace spi
