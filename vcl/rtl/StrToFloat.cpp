// Text to 80-bit extended with correct rounding (nearest, ties to even),
// independent of the C library and of the process locale: the decimal
// number is turned into an exact fraction of big integers and the 64-bit
// mantissa is cut from it by long division, the remainder deciding the
// rounding.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace vcl {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::radix == 2,
              "long double must be the x87 80-bit extended type");

// Unsigned integer of any size, little-endian 32-bit limbs, no leading zero limb.
class BigUnsigned {
 public:
  static BigUnsigned FromDecimal(const std::string& digits) {
    BigUnsigned n;
    std::size_t i = 0;
    // Nine digits at a time: 10^9 still fits in one limb.
    const std::size_t head = digits.size() % 9;
    for (std::size_t end = head == 0 ? 9 : head; i < digits.size(); end = i + 9) {
      std::uint32_t chunk = 0, scale = 1;
      for (; i < end; ++i) {
        chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
        scale *= 10;
      }
      n.MulAdd(scale, chunk);
    }
    return n;
  }

  static BigUnsigned One() {
    BigUnsigned n;
    n.limbs_.push_back(1);
    return n;
  }

  void MulPow10(std::int64_t exponent) {
    for (; exponent >= 9; exponent -= 9) MulAdd(1000000000u, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    MulAdd(rest, 0);
  }

  std::int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    std::int64_t bits = static_cast<std::int64_t>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  void ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0u);
  }

  void ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
      limbs_[i] = (limbs_[i] >> 1) | high;
    }
    Trim();
  }

  int Compare(const BigUnsigned& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // *this -= other; requires *this >= other.
  void Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < other.limbs_.size() ? other.limbs_[i] : 0);
      borrow = d < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    Trim();
  }

 private:
  void MulAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t v = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// Extended format: 64-bit mantissa with explicit leading bit, 15-bit
// exponent with bias 16383. A value is q * 2^k with 2^63 <= q < 2^64 when
// normal; subnormals have k fixed at the minimum and q < 2^63.
constexpr int kExponentBias = 16383;
constexpr std::int64_t kMinScale = 1 - kExponentBias - 63;  // -16445
constexpr int kMaxBiasedExponent = 0x7FFE;

long double MakeExtended(bool negative, int biasedExponent, std::uint64_t mantissa) {
  unsigned char bytes[sizeof(long double)] = {};
  const auto signAndExponent =
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | static_cast<unsigned>(biasedExponent));
  std::memcpy(bytes, &mantissa, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Digits of a decimal number with its exponent: value = digits * 10^exponent,
// digits without leading or trailing zeros (empty for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
};

// Beyond this many significant digits only "is anything left" matters: no
// midpoint between two extended values has more than about 11520 of them.
constexpr std::size_t kMaxSignificantDigits = 12000;
constexpr std::int64_t kExponentLimit = 1000000000;  // saturates absurd exponents

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseDecimal(const std::string& text, char separator, Decimal& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  std::string digits;
  std::int64_t fractionDigits = 0;
  bool anyDigit = false;
  for (; i < n && IsDigit(text[i]); ++i, anyDigit = true) digits.push_back(text[i]);
  if (i < n && text[i] == separator) {
    for (++i; i < n && IsDigit(text[i]); ++i, anyDigit = true, ++fractionDigits) {
      digits.push_back(text[i]);
    }
  }
  if (!anyDigit) return false;
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return false;
    for (; i < n && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentLimit);
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;

  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return true;  // zero
  const std::size_t last = digits.find_last_not_of('0');
  out.exponent = exponent - fractionDigits + static_cast<std::int64_t>(digits.size() - 1 - last);
  out.digits = digits.substr(first, last - first + 1);
  if (out.digits.size() > kMaxSignificantDigits) {
    // A trailing 1 keeps the value strictly between the same two midpoints.
    out.exponent += static_cast<std::int64_t>(out.digits.size() - kMaxSignificantDigits) - 1;
    out.digits.resize(kMaxSignificantDigits);
    out.digits.push_back('1');
  }
  return true;
}

// The extended value nearest to the decimal; false on overflow.
bool DecimalToExtended(const Decimal& d, long double& value) {
  if (d.digits.empty()) {
    value = MakeExtended(d.negative, 0, 0);
    return true;
  }
  // d lies in [10^(magnitude-1), 10^magnitude). The largest extended value
  // is below 1.19e4932 and half the smallest subnormal above 1.8e-4951.
  const std::int64_t magnitude = static_cast<std::int64_t>(d.digits.size()) + d.exponent;
  if (magnitude > 4933) return false;
  if (magnitude <= -4951) {
    value = MakeExtended(d.negative, 0, 0);
    return true;
  }
  BigUnsigned numerator = BigUnsigned::FromDecimal(d.digits);
  BigUnsigned denominator = BigUnsigned::One();
  if (d.exponent >= 0) {
    numerator.MulPow10(d.exponent);
  } else {
    denominator.MulPow10(-d.exponent);
  }

  // Choose k so that numerator / (denominator * 2^k) lies in [2^63, 2^64).
  auto scaled = [&](std::int64_t k) {
    std::pair<BigUnsigned, BigUnsigned> pair{numerator, denominator};
    if (k < 0) {
      pair.first.ShiftLeft(-k);
    } else {
      pair.second.ShiftLeft(k);
    }
    return pair;
  };
  std::int64_t k = numerator.BitLength() - denominator.BitLength() - 64;
  auto [num, den] = scaled(k);
  {
    BigUnsigned limit = den;
    limit.ShiftLeft(64);
    if (num.Compare(limit) >= 0) {
      ++k;
      den.ShiftLeft(1);
    }
  }
  if (k < kMinScale) {
    k = kMinScale;
    std::tie(num, den) = scaled(k);
  }

  // Long division for the (at most 64-bit) quotient; num keeps the remainder.
  std::uint64_t q = 0;
  BigUnsigned step = den;
  step.ShiftLeft(63);
  for (int bit = 63; bit >= 0; --bit) {
    if (num.Compare(step) >= 0) {
      num.Subtract(step);
      q |= std::uint64_t{1} << bit;
    }
    step.ShiftRightOne();
  }
  num.ShiftLeft(1);
  const int half = num.Compare(den);
  if (half > 0 || (half == 0 && (q & 1) != 0)) {
    if (++q == 0) {  // carried out of 64 bits
      q = std::uint64_t{1} << 63;
      ++k;
    }
  }
  const bool normal = (q >> 63) != 0;
  const std::int64_t biased = normal ? k + 63 + kExponentBias : 0;
  if (biased > kMaxBiasedExponent) return false;
  value = MakeExtended(d.negative, static_cast<int>(biased), q);
  return true;
}

}  // namespace

bool TryStrToFloat(const String& text, long double& value) {
  Decimal decimal;
  return ParseDecimal(text, DecimalSeparator(), decimal) && DecimalToExtended(decimal, value);
}

long double StrToFloat(const String& text) {
  long double value;
  if (!TryStrToFloat(text, value)) throw EConvertError(Format(msg::kInvalidFloat, {text}));
  return value;
}

}  // namespace vcl
