// Conversions between the UTF-8 texts held inside and the encodings of the
// platform: UTF-16 for the wide Windows API and the system's ANSI code page
// for Susie plug-ins. On Linux the ANSI code page is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/rtl/SysUtils.h"

namespace vcl {

// Invalid UTF-8 sequences become U+FFFD; never fails.
std::wstring Utf8ToWide(const String& text);
String WideToUtf8(const std::wstring& text);

// UTF-8 to the ANSI code page; nullopt when a character has no mapping.
std::optional<std::string> Utf8ToAnsi(const String& text);
String AnsiToUtf8(const std::string& text);

// The length of ANSI `text` without a character that its end cuts in two (the lead byte of a
// double-byte character, the start of a UTF-8 sequence): a text cut to a byte count is cut
// back to this, between two characters.
std::size_t AnsiCompleteLength(std::string_view text);

}  // namespace vcl
