#include "vcl/rtl/CorePlatform.h"
#include "win32/Win32.h"

namespace vcl::detail {

char ReadUserDecimalSeparator() {
  wchar_t buffer[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  // length counts the terminating NUL: 2 for a single character.
  if (length == 2 && buffer[0] > 0 && buffer[0] < 0x80) return static_cast<char>(buffer[0]);
  return '.';
}

}  // namespace vcl::detail
