// MulDiv: one table, checked against Windows' own MulDiv under Wine and against the stand-in.
#include <gtest/gtest.h>

#include <climits>

#include "win32/Win32.h"

namespace {

// The table lists inputs for MulDiv with the expected result, and one loop runs them all and
// prints the reason of a failing row. The cases cover rounding, signs, products wider than 32
// bits, overflow and division by zero.
struct MulDivCase {
  int number, numerator, denominator;
  int expected;
  const char* why;
};

// Halves round away from zero: 3 * 1 / 2 is 1.5 and gives 2, while -3 * 1 / 2 gives -2.
constexpr MulDivCase kCases[] = {
    {6, 4, 3, 8, "exact"},
    {5, 1, 3, 2, "1.67 rounds up"},
    {4, 1, 3, 1, "1.33 rounds down"},
    {3, 1, 2, 2, "1.5 rounds away from zero"},
    {-3, 1, 2, -2, "-1.5 rounds away from zero"},
    {3, -1, 2, -2, "negative numerator"},
    {3, 1, -2, -2, "negative denominator"},
    {-3, -1, -2, -2, "three negatives"},
    {1, -1, 2, -1, "-0.5 rounds away from zero"},
    {2, 1, -4, -1, "-0.5 from a negative denominator"},
    {-2, 3, 4, -2, "-1.5"},
    {0, 5, -7, 0, "zero product"},
    {7, 97, 10, 68, "67.9, as a progress percentage"},
    {1, 97, 2, 49, "48.5"},
    {1, 1, 0, -1, "division by zero"},
    {0, 0, 0, -1, "division by zero of zero"},
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "the product needs 64 bits"},
    {INT_MAX, 2, 2, INT_MAX, "the product needs 33 bits"},
    {INT_MAX, 2, 1, -1, "overflow"},
    {-INT_MAX, 1, 1, -INT_MAX, "smallest result"},
    {INT_MIN, 1, 1, -1, "INT_MIN counts as overflow"},
    {INT_MIN, -1, 1, -1, "2^31 overflows"},
    {1, 1, INT_MIN, 0, "tiny quotient"},
};

TEST(MulDiv, RoundsToNearestAndFlagsOverflowWithMinusOne) {
  for (const MulDivCase& c : kCases) {
    // A result of -1 does not always mean failure: 1 * -1 / 2 is -0.5 and rounds to -1 as well.
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << "MulDiv(" << c.number << ", " << c.numerator << ", " << c.denominator << "): " << c.why;
  }
}

}  // namespace
