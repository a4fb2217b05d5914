/*
 * Checks the conversion of decimal text to 80-bit extended values, above all that it rounds to
 * nearest with ties to even across the normal, subnormal and overflow ranges. Expected values come
 * from hex literals, from exact decimal strings built by the small digit arithmetic below, or from
 * the C library. The decimal separator is a global setting, so the fixture fixes it to a point
 * before each test and puts the former one back afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/vcl/rtl/ExtendedBits.h"
#include "vcl/rtl/SysUtils.h"

using test_support::SameExtended;

namespace {

class StrToFloatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = vcl::DecimalSeparator();
    vcl::SetDecimalSeparator('.');
  }
  void TearDown() override { vcl::SetDecimalSeparator(saved_); }

 private:
  char saved_ = '.';
};

// Decimal digit strings, most significant first: an arithmetic of its own,
// so expected values near the limits do not come from the code under test.
std::string MulSmall(const std::string& digits, std::uint32_t factor) {
  // Schoolbook multiplication from the last digit. "25" times 4 gives 20, so digit 0 and carry 2,
  // then 8 + 2 = 10, so digit 0 and carry 1, which is put in front: "100".
  std::string out(digits.size(), '0');
  std::uint64_t carry = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const std::uint64_t v = static_cast<std::uint64_t>(digits[i] - '0') * factor + carry;
    out[i] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  // The factor can have several digits, so the final carry can too; its lowest digit goes in first
  // and the higher ones before it.
  for (; carry != 0; carry /= 10) out.insert(out.begin(), static_cast<char>('0' + carry % 10));
  return out;
}

// An exponent of 0 gives "1".
std::string Power(std::uint32_t base, int exponent) {
  std::string digits = "1";
  for (int i = 0; i < exponent; ++i) digits = MulSmall(digits, base);
  return digits;
}

// a - b for a >= b.
std::string Subtract(std::string a, const std::string& b) {
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t ai = a.size() - 1 - i;
    // Both numbers are aligned at their last digit, and b counts as zero where it is shorter. A
    // negative result takes 10 from the next digit: in "1000" minus "1" the borrow runs through
    // three zeros and leaves "0999".
    int d = (a[ai] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = d < 0 ? 1 : 0;
    a[ai] = static_cast<char>('0' + d + 10 * borrow);
  }
  // Leading zeros left by the borrow are dropped, but a zero difference keeps one digit.
  const std::size_t first = a.find_first_not_of('0');
  return first == std::string::npos ? "0" : a.substr(first);
}

// 2^64 - 1 as a product of factors below 2^32.
std::string TimesTwoPow64Minus1(std::string digits) {
  // The first four factors and 65537 make 2^32 - 1, and 641 times 6700417 makes 2^32 + 1; their
  // product is 2^64 - 1.
  for (std::uint32_t factor : {3u, 5u, 17u, 257u, 641u, 65537u, 6700417u}) {
    digits = MulSmall(digits, factor);
  }
  return digits;
}

// The mantissa has 63 bits below its leading one, so the smallest subnormal lies 63 powers of two
// below the smallest normal: 16382 + 63 = 16445.
constexpr long double kMinSubnormal = 0x1p-16445L;
constexpr long double kMinNormal = 0x1p-16382L;

struct ValueCase {
  const char* text;
  long double expected;
  const char* why;
};

// With a 64-bit mantissa, neighbours just above 2^64 are 2 apart. That makes 2^64+1 a tie between
// 2^64 and 2^64+2, which goes to the even mantissa 2^64, while any nonzero digit after it, however
// far behind, must tip the result upwards.
TEST_F(StrToFloatTest, ConvertsToTheNearestExtendedValue) {
  // Hex literals are exact; decimal literals are rounded correctly by the compiler.
  const ValueCase cases[] = {
      {"1.", 1.0L, "no fraction digits"},
      {".5", 0.5L, "no integer digits"},
      {"  12.25  ", 12.25L, "blanks around"},
      {"+7", 7.0L, "plus sign"},
      {"-1.5", -1.5L, "minus sign"},
      {"1E2", 100.0L, "upper-case exponent"},
      {"1e-2", 0.01L, "negative exponent"},
      {"2.5e+3", 2500.0L, "explicit exponent sign"},
      {"000123.4500e+0002", 12345.0L, "leading and trailing zeros"},
      {"0.1", 0.1L, "inexact in binary"},
      {"0.0014648437499999999100000000", 0xBFFFFFFFFFFFFCAEp-73L,
       "a double conversion gives another extended value"},
      {"18446744073709551616", 0x1p64L, "2^64"},
      {"18446744073709551617", 0x1p64L, "2^64+1: tie, to the even mantissa below"},
      {"18446744073709551619", 0x8000000000000002p1L, "2^64+3: tie, to the even mantissa above"},
      {"18446744073709551617.000000000000000000000000001", 0x8000000000000001p1L,
       "just above the tie"},
      {"18446744073709551616.99999999999999999999", 0x1p64L, "just below the tie"},
      {"18446744073709552640", 0x8000000000000200p1L, "2^64+1024 exactly"},
      {"18446744073709553664", 0x8000000000000400p1L, "2^64+2048: a tie for double, exact here"},
      {"9223372036854775808.5", 0x1p63L, "2^63+0.5: tie down"},
      {"9223372036854775809.5", 0x8000000000000002p0L, "2^63+1.5: tie up"},
      {"1.0000000000000000000542101086242752217003726400434970855712890625", 1.0L,
       "1+2^-64 exactly: tie to 1"},
      {"0.3333333333333333333333333333333333", 0xAAAAAAAAAAAAAAABp-65L, "one third"},
      {"1.18973149535723176502e4932", LDBL_MAX, "largest finite value"},
      {"3.3621031431120935063e-4932", kMinNormal, "smallest normal value"},
      {"1e-4940", 0x663278E62p-16445L, "subnormal"},
      {"2e-4951", kMinSubnormal, "above half the smallest subnormal"},
      {"1e-4951", 0.0L, "below half the smallest subnormal"},
      {"1e-5000", 0.0L, "far below"},
      {"-1e-5000", -0.0L, "underflow keeps the sign"},
      {"  -0  ", -0.0L, "negative zero"},
      {"0e999999999999", 0.0L, "zero with a huge exponent"},
      {"1e-99999999999999999999", 0.0L, "exponent beyond 64 bits"},
  };
  for (const ValueCase& c : cases) {
    long double value = 0;
    EXPECT_TRUE(vcl::TryStrToFloat(c.text, value)) << c.text;
    EXPECT_TRUE(SameExtended(vcl::StrToFloat(c.text), c.expected))
        << c.text << " (" << c.why << ")";
  }
}

// Spaces around a number are accepted, but tabs and spaces inside it are not. A comma fails here
// because the fixture has set the point as separator.
TEST_F(StrToFloatTest, RejectsWhatIsNotADecimalNumber) {
  const char* cases[] = {".",   "",      " ",    "e5",  "1e",   "1e+",  "+",    "-",
                         "1 2", "1,5",   "0x10", "inf", "nan",  "1.5.", "1..5", "--1",
                         "+-1", "1e5.5", "\t1",  "1\t", "1e 5", "- 1",  "1d5",  "\xEF\xBC\x91"};
  for (const char* text : cases) {
    long double value = 0;
    EXPECT_FALSE(vcl::TryStrToFloat(text, value)) << '"' << text << '"';
    try {
      vcl::StrToFloat(text);
      ADD_FAILURE() << '"' << text << "\" converted";
    } catch (const vcl::EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' は浮動小数点数ではありません");
    }
  }
}

TEST_F(StrToFloatTest, ValuesBeyondTheExtendedRangeAreErrors) {
  // The largest finite value is 2^16384 - 2^16320, and half its last place is 2^16319, so this is
  // the exact midpoint to 2^16384. The tie goes to the even side, which is out of range, so the
  // midpoint itself is already an error.
  const std::string maxPlusHalfUlp = Subtract(Power(2, 16384), Power(2, 16319));
  const std::string cases[] = {"1e5000",       "-1e5000",
                               "1.2e4932",     "1e99999999999999999999",
                               maxPlusHalfUlp, maxPlusHalfUlp + ".0000001"};
  for (const std::string& text : cases) {
    EXPECT_THROW(vcl::StrToFloat(text), vcl::EConvertError) << text.substr(0, 40);
  }
  // Just below the midpoint between the largest value and the overflow.
  EXPECT_TRUE(SameExtended(vcl::StrToFloat(Subtract(maxPlusHalfUlp, "1")), LDBL_MAX));
}

// The text is 1 + 2^-64, a tie between 1 and the next value, 1 + 2^-63. Zeros after it keep the
// tie, but a 1 behind 600 of them must still round up, so digits dropped from the working
// precision have to be remembered as nonzero.
TEST_F(StrToFloatTest, LongDigitStringsRoundOnTheirLastDigit) {
  const std::string onePlusHalfUlp =
      "1.0000000000000000000542101086242752217003726400434970855712890625";
  const std::string zeros(600, '0');
  EXPECT_TRUE(SameExtended(vcl::StrToFloat(onePlusHalfUlp + zeros), 1.0L));
  EXPECT_TRUE(SameExtended(vcl::StrToFloat(onePlusHalfUlp + zeros + "1"), 0x8000000000000001p-63L));
  EXPECT_TRUE(SameExtended(vcl::StrToFloat(std::string(10000, '0') + "1"), 1.0L));
  // Long runs of zeros cancel against the exponent: the digits stand for 10^-5001 and e5001 brings
  // them back to 1. Range checks therefore have to look at the digits and the exponent together.
  EXPECT_TRUE(SameExtended(vcl::StrToFloat("0." + std::string(5000, '0') + "1e5001"), 1.0L));
  EXPECT_TRUE(SameExtended(vcl::StrToFloat("1" + std::string(19999, '0') + "e-19999"), 1.0L));
  EXPECT_TRUE(
      SameExtended(vcl::StrToFloat("0." + std::string(13000, '3')), 0xAAAAAAAAAAAAAAABp-65L));
}

// Each odd k gives a point halfway between two neighbouring subnormals. With k = 3 the value is
// 1.5 steps and goes to 2; with k = 5 it is 2.5 steps and goes to 2 as well. Appended digits lower
// the exponent by their number: 3000 zeros and a 1 turn e-16446 into e-19447.
TEST_F(StrToFloatTest, SubnormalMidpointsRoundToEven) {
  // k * 2^-16446 written out exactly: k * 5^16446 * 10^-16446.
  const std::string fivePow = Power(5, 16446);
  const std::string e = "e-16446";
  struct Case {
    std::string text;
    long double expected;
    const char* why;
  };
  const Case cases[] = {
      {fivePow + e, 0.0L, "half the smallest subnormal: tie to zero"},
      {fivePow + "0000000001e-16456", kMinSubnormal, "a hair above that half"},
      {fivePow + std::string(3000, '0') + "1e-19447", kMinSubnormal,
       "a hair above, past the significant digits kept"},
      {MulSmall(fivePow, 3) + e, 2 * kMinSubnormal, "1.5 subnormals: tie to even 2"},
      {MulSmall(fivePow, 5) + e, 2 * kMinSubnormal, "2.5 subnormals: tie to even 2"},
      {TimesTwoPow64Minus1(fivePow) + e, kMinNormal,
       "between the largest subnormal and the smallest normal: tie to the normal"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameExtended(vcl::StrToFloat(c.text), c.expected)) << c.why;
  }
}

TEST_F(StrToFloatTest, AgreesWithTheCLibraryOnRandomDecimals) {
  // The C library's strtold rounds correctly on both targets; the process
  // locale is "C", so it reads '.' as we do here.
  std::mt19937 random(20240611);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // Every tenth text may have up to 300 digits, the others up to 25. There is at least one
    // digit, so the point can land at either end and the text stays a number.
    const int digits = 1 + static_cast<int>(random() % (i % 10 == 0 ? 300 : 25));
    for (int d = 0; d < digits; ++d) text.push_back(static_cast<char>('0' + random() % 10));
    text.insert(random() % (text.size() + 1), ".");
    // A third of the exponents lie from -100 to 99; the rest, from -4930 to 4929, reach into the
    // subnormals and the overflow.
    const int exponent = i % 3 == 0 ? static_cast<int>(random() % 200) - 100
                                    : static_cast<int>(random() % 9860) - 4930;
    text += "e" + std::to_string(exponent);
    const long double expected = std::strtold(text.c_str(), nullptr);
    long double value = 0;
    // Above the largest finite value means infinity, which strtold returns on overflow where our
    // conversion reports failure.
    if (expected > LDBL_MAX) {
      EXPECT_FALSE(vcl::TryStrToFloat(text, value)) << text;
    } else {
      ASSERT_TRUE(vcl::TryStrToFloat(text, value)) << text;
      ASSERT_TRUE(SameExtended(value, expected)) << text;
    }
  }
}

TEST_F(StrToFloatTest, UsesTheDecimalSeparatorSetting) {
  vcl::SetDecimalSeparator(',');
  EXPECT_TRUE(SameExtended(vcl::StrToFloat("1,5"), 1.5L));
  EXPECT_TRUE(SameExtended(vcl::StrToFloat(",25e1"), 2.5L));
  // The point is no fallback: once the comma is set, it is an error.
  EXPECT_THROW(vcl::StrToFloat("1.5"), vcl::EConvertError);
}

}  // namespace
