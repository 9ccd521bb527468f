// SPDX-License-Identifier: MIT
#pragma once

// The numeral a Numerello user can type to get a double back: the shortest decimal, in the fixed
// notation Numerello's decimal reader accepts (digits and at most one point), that this very
// reader reads to the double. Numerello's reader adds place by place and is not correctly
// rounding, so the shortest decimal a correctly rounding reader reads back ("816.9375") may
// read in Numerello to a neighbour (816.9374999999999).

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The longest numeral searched, in significant digits: 17 digits tell every double apart.
constexpr int kReadsBackDigits = 17;

// Below this value a 17-digit decimal's places weigh subnormal powers of ten, the reader's
// roundings are coarse, and of each length only the kReadsBackNearest decimals nearest the value
// are tried (each read costs about as much as the numeral is long: about 330 characters there).
constexpr double kReadsBackCoarseBelow = 1e-290;
constexpr int kReadsBackNearest = 256;

// value >= 0 and finite. Nullopt when no decimal of up to kReadsBackDigits significant digits
// reads back to value in Numerello (below kReadsBackCoarseBelow: none of the kReadsBackNearest
// nearest of each length). Among the shortest that do, the one nearest the value. From
// kReadsBackCoarseBelow up every decimal that could read back is tried.
// exactDecimal, when the caller has it, is ExactDecimal(value).
std::optional<std::string> ShortestNumerelloReadsBack(double value,
                                                      std::string_view exactDecimal = {});

} // namespace cli
