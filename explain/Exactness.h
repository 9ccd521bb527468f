// SPDX-License-Identifier: MIT
#pragma once

// Exact facts of a double for --explain: every decimal digit of its value, the number of
// fraction digits of its full expansion in a base 2^n, and how far a numeral lies from it, all
// in integer arithmetic (no floating-point library call, so the same text on every machine).

#include "BigInt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace explain {

// A nonzero difference rounded half to even to four significant digits:
// sign * digits * 10^(exponent - 3), digits from 1000 to 9999. sign 0: no difference at all.
struct RoundedDifference {
    int sign = 0;
    std::uint32_t digits = 0;
    std::int64_t exponent = 0;
    friend bool operator==(const RoundedDifference&, const RoundedDifference&) = default;
};

// As "-2.188e-4"; "0" for no difference.
std::string ToString(const RoundedDifference& difference);

// numeral - value, for a numeral of base 2, 8, 10 or 16 that the engine read (digits of the base
// and at most one point). Whether they differ is found in time linear in the numeral's length,
// against the double's own finite expansion in the numeral's base; rounding a difference that
// lies near a four-digit rounding boundary multiplies integers as long as the numeral
// (BigInt's Toom-Cook and Karatsuba products: a crafted 1 MiB line takes about a seventh of a
// second).
// exactDecimal, when the caller has it, is ExactDecimal(value), used by base 10.
RoundedDifference NumeralMinusDouble(std::u16string_view numeral, int base, double value,
                                     std::string_view exactDecimal = {});

// numeral - exact for a decimal numeral and a decimal exact expansion (ExactDecimal's form):
// from the first place where they differ, as NumeralMinusDouble's base 10; and the same by
// subtracting every place, which the first falls back on and is checked against.
RoundedDifference DecimalDifference(std::u16string_view numeral, std::string_view exact);
RoundedDifference DecimalDifferenceInFull(std::u16string_view numeral, std::string_view exact);

// magnitude * 2^-binaryExponent (magnitude > 0) rounded half to even to four significant digits,
// positive.
RoundedDifference RoundDyadic(const BigInt& magnitude, std::int64_t binaryExponent);

// Every digit of a non-negative double's value
// ("0.1000000000000000055511151231257827021181583404541015625"): a double is a finite binary
// fraction, so a finite decimal.
std::string ExactDecimal(double value);

// The fewest significant digits that read back to the same double, in fixed layout where that is
// no longer than scientific ("0.1", "1152921504606847000", "1e+22", "5e-324").
std::string ShortestDecimal(double value);

// The number of fraction digits of a non-negative finite double written in full in base
// 2^bitsPerDigit.
std::size_t FullFractionDigits(double value, unsigned bitsPerDigit);

// Those fraction digits themselves, in the writers' digits (0-9, A-F): a finite binary fraction
// written in base 2^bitsPerDigit ends, and the writers' digits are its first ones, since each of
// their steps (a multiplication by the base and the integer part taken away) is exact.
std::string FullFraction(double value, unsigned bitsPerDigit);

} // namespace explain
