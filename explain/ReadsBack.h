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

namespace explain {

// The longest numeral searched, in significant digits: 17 digits tell every double apart.
constexpr int kReadsBackDigits = 17;

// value >= 0 and finite. Nullopt when no decimal of up to kReadsBackDigits significant digits
// reads back to value in Numerello; among the shortest that do, the one nearest the value (of
// two as near, the lesser). Every decimal that could read back is tried (ReadsBack.cpp), at a
// cost of a few hundred reader steps: no numeral is read whole.
// exactDecimal, when the caller has it, is ExactDecimal(value).
std::optional<std::string> ShortestNumerelloReadsBack(double value,
                                                      std::string_view exactDecimal = {});

} // namespace explain
