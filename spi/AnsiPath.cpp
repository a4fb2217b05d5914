/*
 * Converts UTF-8 names for plug-ins by trying the whole name in the ANSI code page first; the
 * functions differ in the fallback: short name, UTF-16 text or underscores.
 */
#include "spi/AnsiPath.h"

#include "vcl/rtl/TextConv.h"
#include "vcl/rtl/Utf8.h"

namespace spi {

std::optional<std::string> PluginOpenablePath(const vcl::String& path) {
  if (std::optional<std::string> ansi = vcl::Utf8ToAnsi(path)) return ansi;
  // The short name can itself hold characters outside the code page, so it too must convert or the
  // result is nullopt.
  if (const std::optional<vcl::String> shortPath = ShortPathName(path))
    return vcl::Utf8ToAnsi(*shortPath);
  return std::nullopt;
}

std::optional<std::wstring> PluginWidePath(const vcl::String& path) {
  if (vcl::Utf8ToAnsi(path)) return std::nullopt;
  std::wstring wide = vcl::Utf8ToWide(path);
  // A name that is no valid UTF-8 (possible on Linux) comes back with U+FFFD in it.
  if (vcl::WideToUtf8(wide) != path) return std::nullopt;
  return wide;
}

std::string PluginNameText(const vcl::String& name) {
  if (std::optional<std::string> ansi = vcl::Utf8ToAnsi(name)) return *ansi;
  std::string text;
  for (const char32_t codePoint : vcl::utf8::Decode(name).text) {
    vcl::String character;
    vcl::utf8::Append(character, codePoint);
    // U+FFFD becomes '_' without asking the code page; on code page 1252, "aж" gives "a_".
    const std::optional<std::string> ansi =
        codePoint == vcl::utf8::kReplacement ? std::nullopt : vcl::Utf8ToAnsi(character);
    text += ansi ? *ansi : std::string("_");
  }
  return text;
}

}  // namespace spi
