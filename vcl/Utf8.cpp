/*
 * Converts between UTF-8 bytes and code points. Decoding looks up each lead byte to learn the
 * sequence length and the range of the second byte, puts one replacement character for each broken
 * sequence and clears the valid flag. Encoding replaces code points that UTF-8 cannot carry.
 */
#include "vcl/Utf8.h"

namespace vcl::utf8 {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence led by `lead` and the allowed range of its second
// byte, which rules out overlong forms, surrogates and values past U+10FFFF.
struct LeadInfo {
  int length;
  unsigned char secondLow, secondHigh;
};

// ED must be tested before the range E1 to EF that contains it, or surrogates would pass. Length 0
// marks bytes that cannot lead, such as 80 or C0.
LeadInfo Lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

Decoded Decode(std::string_view text) {
  Decoded result;
  result.text.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      result.text.push_back(lead);
      ++i;
      continue;
    }
    const LeadInfo info = Lead(lead);
    // The shift leaves just the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3 and
    // 0x07 for 4.
    char32_t value = lead & (0x7F >> info.length);
    std::size_t used = 1;
    bool complete = info.length > 0;
    for (int k = 1; complete && k < info.length; ++k) {
      if (i + used >= text.size()) {
        complete = false;
        break;
      }
      const auto byte = static_cast<unsigned char>(text[i + used]);
      const bool inRange =
          k == 1 ? (byte >= info.secondLow && byte <= info.secondHigh) : IsContinuation(byte);
      if (!inRange) {
        complete = false;
        break;
      }
      value = (value << 6) | (byte & 0x3F);
      ++used;
    }
    if (complete) {
      result.text.push_back(value);
    } else {
      result.text.push_back(kReplacement);
      result.valid = false;
    }
    // A byte that broke the sequence is not skipped but read again as a lead: E2 82 41 gives one
    // replacement and then "A". Since used is at least 1, the loop always moves on.
    i += used;
  }
  return result;
}

void Append(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacement;
  }
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace vcl::utf8
