// SPDX-License-Identifier: MIT
#pragma once

// The numeral a Numerello user can type to get a double back: the shortest decimal, in the fixed
// notation Numerello's decimal reader accepts (digits and at most one point), that this very
// reader reads to the double. Numerello's reader adds place by place and is not correctly
// rounding, so the shortest decimal a correctly rounding reader reads back ("816.9375") may
// read in Numerello to a neighbour (816.9374999999999).

#include <optional>
#include <string>

namespace cli {

// The longest numeral searched, in significant digits: 17 digits tell every double apart.
constexpr int kReadsBackDigits = 17;

// value >= 0 and finite. Nullopt when no decimal of up to kReadsBackDigits significant digits
// reads back to value in Numerello. Among the shortest that do, the one nearest the value. For
// a normal value every decimal that could read back is tried; for a subnormal one, whose
// roundings are coarse, the 1,024 nearest of each length.
std::optional<std::string> ShortestNumerelloReadsBack(double value);

} // namespace cli
