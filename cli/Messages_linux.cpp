/*
 * Picks the language from the POSIX locale variables alone; unset ones arrive as nullptr.
 */
#include <cstdlib>

#include "cli/Messages.h"

namespace velmora::cli {

Language UserLanguage() {
  return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace velmora::cli
