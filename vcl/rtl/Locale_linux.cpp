#include <clocale>
#include <string>

#include "vcl/rtl/CorePlatform.h"

namespace vcl::detail {

char ReadUserDecimalSeparator() {
  // Switch to the user's numeric settings only long enough to read them, so
  // the C library keeps formatting and parsing numbers with '.'.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && point[0] != '\0' && point[1] == '\0' &&
        static_cast<unsigned char>(point[0]) < 0x80) {
      separator = point[0];
    }
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
  return separator;
}

}  // namespace vcl::detail
