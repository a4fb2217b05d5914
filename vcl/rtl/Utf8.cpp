/*
 * Turns UTF-8 bytes into code points and code points back into bytes. Decode and CompleteLength
 * walk the text alike: SequenceAt examines one position with the help of Lead, and the walk
 * advances by the bytes it reports as used. That count is at least one, so both loops end on any
 * input. Append works alone in the other direction, one code point per call.
 */
#include "vcl/rtl/Utf8.h"

namespace vcl::utf8 {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence led by `lead` and the allowed range of its second
// byte, which rules out overlong forms, surrogates and values past U+10FFFF.
struct LeadInfo {
  int length;
  unsigned char secondLow, secondHigh;
};

// Length 0 marks a byte that cannot lead a multi-byte sequence: 80 to C1, or F5 and above. ED has
// to be tested before the range E1 to EF that contains it, or surrogates would pass.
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

// The sequence at text[i]: its value if complete, else the bytes of its maximal subpart, and
// whether the end of the text cut it short.
struct Sequence {
  char32_t value = 0;
  std::size_t used = 1;
  bool complete = true;
  bool cutByEnd = false;
};

Sequence SequenceAt(std::string_view text, std::size_t i) {
  Sequence sequence;
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    sequence.value = lead;
    return sequence;
  }
  const LeadInfo info = Lead(lead);
  // Keeps the payload bits of the lead. For E2 82 AC the length is 3, the mask 0x0F and the value
  // 2; the loop makes it 0x82 and then 0x20AC.
  sequence.value = lead & (0x7F >> info.length);
  sequence.complete = info.length > 0;
  for (int k = 1; sequence.complete && k < info.length; ++k) {
    if (i + sequence.used >= text.size()) {
      sequence.complete = false;
      sequence.cutByEnd = true;
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i + sequence.used]);
    const bool inRange =
        k == 1 ? (byte >= info.secondLow && byte <= info.secondHigh) : IsContinuation(byte);
    // The byte that does not fit is not counted as used, so the next call starts on it: E2 41
    // gives one replacement and then the letter A.
    if (!inRange) {
      sequence.complete = false;
      break;
    }
    sequence.value = (sequence.value << 6) | (byte & 0x3F);
    ++sequence.used;
  }
  return sequence;
}

}  // namespace

Decoded Decode(std::string_view text) {
  Decoded result;
  // A sequence yields one code point for at least one byte, so the text never outgrows this.
  result.text.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Sequence sequence = SequenceAt(text, i);
    if (sequence.complete) {
      result.text.push_back(sequence.value);
    } else {
      result.text.push_back(kReplacement);
      result.valid = false;
    }
    i += sequence.used;
  }
  return result;
}

std::size_t CompleteLength(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Sequence sequence = SequenceAt(text, i);
    // Invalid sequences elsewhere are stepped over; only a cut at the end stops the walk. For 41
    // E2 82 the result is 1.
    if (sequence.cutByEnd) return i;
    i += sequence.used;
  }
  return text.size();
}

void Append(std::string& out, char32_t codePoint) {
  // Done before the length is chosen, so a surrogate comes out as the three bytes EF BF BD.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacement;
  }
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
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
