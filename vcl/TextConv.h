// Conversions between the UTF-8 texts held inside and the encodings of the
// platform: UTF-16 for the wide Windows API and the system's ANSI code page
// for Susie plug-ins. On Linux the ANSI code page is UTF-8.
#pragma once

#include <optional>
#include <string>

#include "vcl/SysUtils.h"

namespace vcl {

// Invalid UTF-8 sequences become U+FFFD; never fails.
std::wstring Utf8ToWide(const String& text);
String WideToUtf8(const std::wstring& text);

// UTF-8 to the ANSI code page; nullopt when a character has no mapping.
std::optional<std::string> Utf8ToAnsi(const String& text);
String AnsiToUtf8(const std::string& text);

}  // namespace vcl
