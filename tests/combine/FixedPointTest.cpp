// The fixed-point arithmetic: each row's unit contributions and the
// constant's units are those of 80-bit extended evaluation with rounding
// after every operation, whatever the x87 control word is when the engine
// is entered. The boundary coefficients are exact binary fractions written
// as exact decimals, so each expected unit follows by exact reasoning (given
// per case); a double evaluation of the same case is shown to differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "combine/ExtendedPrecision.h"
#include "combine/FixedPoint.h"
#include "tests/support/ExactDecimal.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {
namespace {

using test_support::ExactDecimal;

// Control words a caller may have left behind: double, single precision,
// truncation and rounding down, besides the extended default.
constexpr std::uint16_t kStartingControlWords[] = {0x037F, 0x027F, 0x007F, 0x0F7F, 0x077F};

class ControlWordAtEntry {
 public:
  explicit ControlWordAtEntry(std::uint16_t word) : saved_(ReadFpuControlWord()) {
    WriteFpuControlWord(word);
  }
  ~ControlWordAtEntry() { WriteFpuControlWord(saved_); }

 private:
  std::uint16_t saved_;
};

// The same contribution evaluated in double precision, as a program built
// on doubles would: the coefficient rounded to double, then each operation.
std::int64_t DoubleEvaluation(const std::string& text, int grey, RowPosition position) {
  ControlWordAtEntry doublePrecision(0x027F);
  volatile double c = static_cast<double>(vcl::StrToFloat(text));
  volatile double product = (c * 256.0) * grey;
  if (position == RowPosition::kFirst) {
    volatile double withOffset = product + 983040.0;
    volatile double rounded = withOffset + 0.5;
    return static_cast<std::int64_t>(rounded) - 983040;
  }
  volatile double rounded = product + 0.5;
  return static_cast<std::int64_t>(rounded);
}

struct UnitCase {
  const char* why;
  std::string coefficient;
  int grey;
  RowPosition position;
  std::int64_t units;
  bool doubleDiffers;
};

const UnitCase kUnitCases[] = {
    {"c*256 = 0.5 - 2^-64: 1 - 2^-64 is exact in extended, truncates to 0",
     ExactDecimal({{1, -9}, {-1, -72}}), 1, RowPosition::kLater, 0, true},
    {"c*256*3 = 1.5 - 1.5*2^-63 ties to even 1.5 - 2^-62; plus 0.5 truncates to 1",
     ExactDecimal({{1, -9}, {-1, -72}}), 3, RowPosition::kLater, 1, true},
    {"c*256 = 0.5 - 2^-65: the sum 1 - 2^-65 ties to even 1, so 1 (the real sum gives 0)",
     ExactDecimal({{1, -9}, {-1, -73}}), 1, RowPosition::kLater, 1, false},
    {"row 1, c*256 = 0.5 - 2^-44: 983041 - 2^-44 is exact, so 0",
     ExactDecimal({{1, -9}, {-1, -52}}), 1, RowPosition::kFirst, 0, true},
    {"row 1, c*256 = 0.5 - 2^-60: 983040.5 - 2^-60 rounds to 983040.5, so 1",
     ExactDecimal({{1, -9}, {-1, -68}}), 1, RowPosition::kFirst, 1, false},
    {"the same coefficient on a later row: 1 - 2^-60 is exact, so 0",
     ExactDecimal({{1, -9}, {-1, -68}}), 1, RowPosition::kLater, 0, true},
    {"a negative product moves a unit toward zero on a later row", "-1", 30, RowPosition::kLater,
     -7679, false},
    {"row 1 rounds with the offset: -7680 stays", "-1", 30, RowPosition::kFirst, -7680, false},
    {"0.5 on grey 101 is 12928 units", "0.5", 101, RowPosition::kLater, 12928, false},
    {"0.5 on grey 101 as row 1", "0.5", 101, RowPosition::kFirst, 12928, false},
    {"a product of 2.5 units rounds half up to 3", "0.009765625", 1, RowPosition::kLater, 3, false},
};

TEST(FixedPointTest, ContributionsAreExtendedWhateverTheControlWordAtEntry) {
  for (const std::uint16_t word : kStartingControlWords) {
    for (const UnitCase& c : kUnitCases) {
      SCOPED_TRACE(::testing::Message() << c.why << ", control word 0x" << std::hex << word);
      ControlWordAtEntry entry(word);
      const long double coefficient = CoefficientValue(c.coefficient);
      const GreyContributions table = RowContributions(coefficient, c.position);
      EXPECT_EQ(table[static_cast<std::size_t>(c.grey)], c.units);
      EXPECT_EQ(ReadFpuControlWord(), word) << "the caller's control word is restored";
    }
  }
}

TEST(FixedPointTest, BoundaryCasesSeparateExtendedFromDoubleEvaluation) {
  for (const UnitCase& c : kUnitCases) {
    if (!c.doubleDiffers) continue;
    SCOPED_TRACE(c.why);
    EXPECT_NE(DoubleEvaluation(c.coefficient, c.grey, c.position), c.units);
  }
}

struct ConstantCase {
  const char* why;
  std::string text;
  std::int64_t units;
};

const ConstantCase kConstantCases[] = {
    {"the empty text is 0", "", 0},
    {"10 grey levels", "10", 2560},
    {"-300: -76800 + 0.5 truncates toward zero", "-300", -76799},
    {"255/256 gives 255 units", "0.99609375", 255},
    {"511/512 - 2^-60 is held as the double 511/512: 255.5 + 0.5 gives 256 "
     "(held in extended it would give 255)",
     ExactDecimal({{1, 0}, {-1, -9}, {-1, -60}}), 256},
    {"511/512 - 2^-54 - 2^-75 reads as the double midpoint 511/512 - 2^-54 in extended, "
     "which ties to the even 511/512: 256 (rounded straight to double: 255)",
     ExactDecimal({{1, 0}, {-1, -9}, {-1, -54}, {-1, -75}}), 256},
};

TEST(FixedPointTest, ConstantIsHeldAsDoubleAndRoundedInExtended) {
  for (const std::uint16_t word : kStartingControlWords) {
    for (const ConstantCase& c : kConstantCases) {
      SCOPED_TRACE(::testing::Message() << c.why << ", control word 0x" << std::hex << word);
      ControlWordAtEntry entry(word);
      EXPECT_EQ(ConstantUnits(ConstantValue(c.text)), c.units);
      EXPECT_EQ(ReadFpuControlWord(), word);
    }
  }
}

TEST(FixedPointTest, TextsThatAreNoNumbersRaiseTheConversionMessage) {
  for (const std::string text : {"abc", "1.5x", ""}) {
    try {
      CoefficientValue(text);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const vcl::EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text + "' は浮動小数点数ではありません");
    }
  }
  EXPECT_THROW(ConstantValue("ten"), vcl::EConvertError);
}

// Contributions beyond the 32-bit T saturate, so that 64-bit sums of any
// number of rows stay exact; an overflowed product on grey 0 adds nothing.
TEST(FixedPointTest, HugeCoefficientsSaturate) {
  const GreyContributions up = RowContributions(CoefficientValue("1e30"), RowPosition::kLater);
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[1], kContributionLimit);
  EXPECT_EQ(up[255], kContributionLimit);
  const GreyContributions down = RowContributions(CoefficientValue("-1e30"), RowPosition::kFirst);
  EXPECT_EQ(down[0], 0);
  EXPECT_EQ(down[1], -kContributionLimit);
  // c * 256 overflows the extended range: infinity times grey 0 is no NaN.
  for (const RowPosition position : {RowPosition::kFirst, RowPosition::kLater}) {
    const GreyContributions table = RowContributions(CoefficientValue("1e4931"), position);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[7], kContributionLimit);
  }
  EXPECT_EQ(ConstantUnits(1e300), kContributionLimit);
  EXPECT_EQ(ConstantUnits(-1e300), -kContributionLimit);
}

TEST(FixedPointTest, ScopeSetsExtendedPrecisionAndRestoresTheCallersWord) {
  ControlWordAtEntry entry(0x027F);
  {
    ExtendedPrecisionScope extended;
    EXPECT_EQ(ReadFpuControlWord(), kExtendedControlWord);
    long double one = 1.0L;
    PinValue(one);
    long double sum = one + 0x1p-60L;  // lost in 53 bits, kept in 64
    PinValue(sum);
    EXPECT_NE(sum, one);
  }
  EXPECT_EQ(ReadFpuControlWord(), 0x027F);
}

}  // namespace
}  // namespace velmora
