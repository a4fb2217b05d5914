/*
 * Picks the language from the locale variables first and from Windows settings only when all three
 * are empty.
 */
#include <string>

#include "cli/Messages.h"
#include "win32/Win32.h"

namespace velmora::cli {
namespace {

// The variable's value, "" when it is not set.
std::string Variable(const char* name) {
  char value[256];
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  // The call returns 0 for an unset variable and the needed size for one that does not fit, so a
  // value over 255 characters counts as unset.
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

}  // namespace

Language UserLanguage() {
  const std::string all = Variable("LC_ALL"), messages = Variable("LC_MESSAGES"),
                    lang = Variable("LANG");
  if (!all.empty() || !messages.empty() || !lang.empty())
    return LanguageOfLocale(all.c_str(), messages.c_str(), lang.c_str());
  const bool japanese =
      PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE || GetACP() == 932;
  return japanese ? Language::kJapanese : Language::kEnglish;
}

}  // namespace velmora::cli
