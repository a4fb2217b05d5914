// Windows: UTF-16 through the system's converters; the ANSI code page is the
// process's (932 on a Japanese system).
#include <climits>

#include "vcl/rtl/TextConv.h"
#include "vcl/rtl/Utf8.h"
#include "win32/Win32.h"

namespace vcl {
namespace {

// Texts beyond INT_MAX units cannot be passed to the converters in one call;
// no text of this program comes near that.
int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

std::wstring MultiByteToWide(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  const int length = Length(text.size());
  const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
  return wide;
}

// usedDefault: nullptr for code pages that refuse the flag (UTF-8).
std::string WideToMultiByte(UINT codePage, DWORD flags, const std::wstring& wide,
                            BOOL* usedDefault) {
  if (wide.empty()) return {};
  const int length = Length(wide.size());
  const int needed =
      WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, usedDefault);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), length, out.data(), needed, nullptr,
                      usedDefault);
  return out;
}

}  // namespace

std::wstring Utf8ToWide(const String& text) { return MultiByteToWide(CP_UTF8, text); }

String WideToUtf8(const std::wstring& text) { return WideToMultiByte(CP_UTF8, 0, text, nullptr); }

std::optional<std::string> Utf8ToAnsi(const String& text) {
  const std::wstring wide = Utf8ToWide(text);
  // Invalid input comes back with U+FFFD in its place, so it does not survive the round trip.
  if (WideToUtf8(wide) != text) return std::nullopt;
  if (GetACP() == CP_UTF8) return text;  // the converter refuses lpUsedDefaultChar for UTF-8
  BOOL usedDefault = FALSE;
  std::string ansi = WideToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, &usedDefault);
  if (usedDefault) return std::nullopt;
  return ansi;
}

String AnsiToUtf8(const std::string& text) { return WideToUtf8(MultiByteToWide(CP_ACP, text)); }

std::size_t AnsiCompleteLength(std::string_view text) {
  if (GetACP() == CP_UTF8) return utf8::CompleteLength(text);
  // A trail byte may have the value of a lead byte, so characters are counted from the start.
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1;
    if (i + length > text.size()) return i;
    i += length;
  }
  return text.size();
}

}  // namespace vcl
