#include "combine/FixedPoint.h"

#include <cmath>

#include "combine/ExtendedPrecision.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {
namespace {

// T(z) limited to +-limit; NaN (only from infinity x 0) gives 0.
std::int64_t Truncate(long double z, std::int64_t limit) {
  if (std::isnan(z)) return 0;
  if (z >= static_cast<long double>(limit)) return limit;
  if (z <= -static_cast<long double>(limit)) return -limit;
  return static_cast<std::int64_t>(z);
}

std::int64_t Saturate(std::int64_t value) {
  if (value > kContributionLimit) return kContributionLimit;
  if (value < -kContributionLimit) return -kContributionLimit;
  return value;
}

// Wider than kContributionLimit + kStoreOffset, so row 1 saturates only
// after the offset is taken off again.
constexpr std::int64_t kFirstRowTruncationLimit = std::int64_t{1} << 40;

std::int64_t FirstRowContribution(long double scaled, int grey) {
  const long double product = scaled * static_cast<long double>(grey);
  if (std::isnan(product)) return 0;
  const long double z = (product + static_cast<long double>(kStoreOffset)) + 0.5L;
  return Saturate(Truncate(z, kFirstRowTruncationLimit) - kStoreOffset);
}

std::int64_t LaterRowContribution(long double scaled, int grey) {
  const long double z = scaled * static_cast<long double>(grey) + 0.5L;
  return Truncate(z, kContributionLimit);
}

}  // namespace

GreyContributions RowContributions(long double coefficient, RowPosition position) {
  ExtendedPrecisionScope extended;
  PinValue(coefficient);
  const long double scaled = coefficient * 256.0L;
  GreyContributions table{};
  for (int grey = 0; grey < 256; ++grey) {
    const std::int64_t t = position == RowPosition::kFirst ? FirstRowContribution(scaled, grey)
                                                           : LaterRowContribution(scaled, grey);
    table[static_cast<std::size_t>(grey)] = static_cast<std::int32_t>(t);
  }
  PinValue(table);
  return table;
}

std::int64_t ConstantUnits(double constant) {
  ExtendedPrecisionScope extended;
  PinValue(constant);
  std::int64_t units =
      Truncate(static_cast<long double>(constant) * 256.0L + 0.5L, kContributionLimit);
  PinValue(units);
  return units;
}

long double CoefficientValue(const std::string& text) {
  ExtendedPrecisionScope extended;
  long double value = vcl::StrToFloat(text);
  PinValue(value);
  return value;
}

double ConstantValue(const std::string& text) {
  if (text.empty()) return 0.0;
  ExtendedPrecisionScope extended;  // the rounding to double is to nearest too
  long double value = CoefficientValue(text);
  PinValue(value);
  // A store to memory rounds to double once, also where the compiler would
  // otherwise keep the value in an 80-bit register.
  volatile double held = static_cast<double>(value);
  return held;
}

}  // namespace velmora
