// Bit-exact comparison of 80-bit extended values, printed as mantissa and
// exponent so a failure shows which bit differs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace test_support {

// The ten bytes that carry the value. A long double usually occupies more, and the padding is left
// out because its content is undefined.
struct ExtendedBits {
  std::uint64_t mantissa;
  std::uint16_t signAndExponent;
};

// Relies on the little-endian x87 layout, mantissa first. For 1.0 it yields mantissa
// 0x8000000000000000 and signAndExponent 0x3FFF.
inline ExtendedBits BitsOf(long double value) {
  ExtendedBits bits{};
  std::memcpy(&bits.mantissa, &value, 8);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return bits;
}

inline std::string Describe(long double value) {
  const ExtendedBits b = BitsOf(value);
  char text[64];
  std::snprintf(text, sizeof text, "[sign+exp %04X mantissa %08X%08X]", b.signAndExponent,
                static_cast<unsigned>(b.mantissa >> 32), static_cast<unsigned>(b.mantissa));
  return text;
}

// Stricter than ==, since 0.0 and -0.0 differ here, yet a NaN equals another with the same bits.
inline ::testing::AssertionResult SameExtended(long double actual, long double expected) {
  const ExtendedBits a = BitsOf(actual), e = BitsOf(expected);
  if (a.mantissa == e.mantissa && a.signAndExponent == e.signAndExponent) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got " << Describe(actual) << ", expected " << Describe(expected);
}

}  // namespace test_support
