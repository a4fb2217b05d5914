// Linux: wchar_t holds one code point, and the ANSI code page is UTF-8.
#include "vcl/rtl/TextConv.h"
#include "vcl/rtl/Utf8.h"

namespace vcl {

std::wstring Utf8ToWide(const String& text) {
  const std::u32string decoded = utf8::Decode(text).text;
  return std::wstring(decoded.begin(), decoded.end());
}

String WideToUtf8(const std::wstring& text) {
  String out;
  out.reserve(text.size());
  for (wchar_t c : text) utf8::Append(out, static_cast<char32_t>(c));
  return out;
}

std::optional<std::string> Utf8ToAnsi(const String& text) {
  if (!utf8::Decode(text).valid) return std::nullopt;
  return text;
}

String AnsiToUtf8(const std::string& text) { return WideToUtf8(Utf8ToWide(text)); }

std::size_t AnsiCompleteLength(std::string_view text) { return utf8::CompleteLength(text); }

}  // namespace vcl
