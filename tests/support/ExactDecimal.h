// Exact decimal texts of sums of powers of two, such as 2^-9 - 2^-72, for
// coefficients whose extended (or double) value is known bit for bit: every
// binary fraction has a finite decimal expansion, so StrToFloat reads it
// without any rounding when it fits in 64 bits.
#pragma once

#include <initializer_list>
#include <string>

namespace test_support {

struct PowerOfTwo {
  int Sign;      // +1 or -1
  int Exponent;  // <= 0
};

// The decimal text of the sum, with '.' as separator; the sum must be >= 0.
std::string ExactDecimal(std::initializer_list<PowerOfTwo> terms, char separator = '.');

}  // namespace test_support
