// Feeds arbitrary bytes to the routines that read user text: they must not
// crash, and StrToFloat must agree with the C library on what it accepts.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/fuzz/FuzzOutcome.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/TextConv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vcl::SetDecimalSeparator('.');
  long double value = 0;
  const bool number = vcl::TryStrToFloat(text, value);
  velmora::fuzz::Report(number ? velmora::fuzz::Outcome::kAccepted
                               : velmora::fuzz::Outcome::kRefused);
  if (number && text.find('\0') == std::string::npos) {
    // Accepted text is a plain decimal number, which strtold reads alike.
    const long double expected = std::strtold(text.c_str(), nullptr);
    if (std::memcmp(&value, &expected, 10) != 0) std::abort();
  }
  const std::size_t half = size / 2;
  vcl::MatchesMask(text.substr(0, half), text.substr(half));
  const std::wstring wide = vcl::Utf8ToWide(text);
  if (vcl::Utf8ToAnsi(text) && vcl::WideToUtf8(wide) != text) std::abort();
  return 0;
}
