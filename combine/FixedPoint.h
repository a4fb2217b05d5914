// The fixed-point arithmetic of a run. Sums count 1/256 of a grey level. A
// row's contribution at grey level p is T((c x 256) x p + 0.5), row 1's is
// T(((c x 256) x p + 983040) + 0.5) - 983040 (it is rounded together with the
// offset of the 24-bit store), and the constant's is T((C x 256) + 0.5); T
// truncates toward zero and every operation is rounded to 80-bit extended
// precision in the order written.
//
// Contributions and the constant saturate at +-kContributionLimit, the range
// of the 32-bit T; an overflowed product times grey level 0 (infinity x 0)
// counts as 0. With at most 2^31 rows the 64-bit sums can then never
// overflow: |sum| < 2^62.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

inline constexpr std::int64_t kStoreOffset = 983040;  // 0xF0000, 3840 grey levels
inline constexpr std::int64_t kContributionLimit = 2147483647;

enum class RowPosition { kFirst, kLater };

// Contribution of each grey level 0..255 in units.
using GreyContributions = std::array<std::int32_t, 256>;

GreyContributions RowContributions(long double coefficient, RowPosition position);

// K, the constant's units; the constant is held as a double.
std::int64_t ConstantUnits(double constant);

// Texts to numbers under extended precision; EConvertError for a text that
// is not a number (the empty text included, for a coefficient). The constant
// is 0 for the empty text, else StrToFloat's extended value rounded once to
// the double it is held in.
long double CoefficientValue(const std::string& text);
double ConstantValue(const std::string& text);

}  // namespace velmora
