/*
 * Adds signed powers of two exactly in base ten, with integer digits instead of floating point.
 * Each term becomes a fixed-point decimal by repeated halving, is added into a running sum digit
 * by digit, and the finished sum is printed without its trailing zeros.
 */
#include "tests/support/ExactDecimal.h"

#include <stdexcept>
#include <vector>

namespace test_support {
namespace {

constexpr std::size_t kDigits = 120;  // 2^-k has k decimals; k <= 120 here

// Fixed-point decimal: Units before the point, Digits after it.
struct Decimal {
  long long Units = 0;
  std::vector<int> Digits = std::vector<int>(kDigits, 0);
};

Decimal Power(int exponent) {
  if (exponent > 0 || -exponent > static_cast<int>(kDigits))
    throw std::invalid_argument("exponent");
  Decimal value;
  value.Units = 1;
  // With exponent -3 the value goes 1, 0.5, 0.25, 0.125. Each halving adds at most one decimal, so
  // the exponent check above guarantees that no remainder drops off the end.
  for (int i = 0; i < -exponent; ++i) {  // halve: long division by 2
    int carry = static_cast<int>(value.Units % 2);
    value.Units /= 2;
    for (int& digit : value.Digits) {
      const int current = carry * 10 + digit;
      digit = current / 2;
      carry = current % 2;
    }
  }
  return value;
}

// Digits stay in 0..9 even for a negative sum, where only Units goes below zero: 0 - 0.5 is held
// as Units -1 and digit 5.
void AddSigned(Decimal& sum, const Decimal& term, int sign) {
  int carry = 0;
  for (std::size_t i = kDigits; i-- > 0;) {
    int digit = sum.Digits[i] + sign * term.Digits[i] + carry;
    carry = 0;
    while (digit < 0) {
      digit += 10;
      --carry;
    }
    while (digit > 9) {
      digit -= 10;
      ++carry;
    }
    sum.Digits[i] = digit;
  }
  sum.Units += sign * term.Units + carry;
}

}  // namespace

std::string ExactDecimal(std::initializer_list<PowerOfTwo> terms, char separator) {
  Decimal sum;
  for (const PowerOfTwo& term : terms) AddSigned(sum, Power(term.Exponent), term.Sign);
  // Only the final sum is checked, so terms may dip below zero on the way.
  if (sum.Units < 0) throw std::invalid_argument("negative sum");
  // One decimal is kept, so 1 prints as "1.0".
  std::size_t last = kDigits;
  while (last > 1 && sum.Digits[last - 1] == 0) --last;
  std::string text = std::to_string(sum.Units) + separator;
  for (std::size_t i = 0; i < last; ++i) text += static_cast<char>('0' + sum.Digits[i]);
  return text;
}

}  // namespace test_support
