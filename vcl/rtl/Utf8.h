// UTF-8 coding shared by the portable text routines and the Linux backend.
// Decoding follows the Unicode "maximal subpart" practice: each invalid
// sequence becomes one U+FFFD, so the result never depends on garbage bytes.
#pragma once

#include <string>
#include <string_view>

namespace vcl::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  std::u32string text;
  bool valid = true;  // false if any sequence was replaced
};
Decoded Decode(std::string_view text);

// The length of `text` without the start of a sequence that the end of the text cuts short.
std::size_t CompleteLength(std::string_view text);

// Code points outside Unicode and surrogates are written as U+FFFD.
void Append(std::string& out, char32_t codePoint);

}  // namespace vcl::utf8
