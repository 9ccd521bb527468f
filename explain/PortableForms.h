// SPDX-License-Identifier: MIT
#pragma once

// The written forms of a double that the explanation shows, computed with exact integer
// arithmetic alone: for C++ libraries without the floating-point std::to_chars (the web build's),
// and the very text std::to_chars gives where it has them (the tests hold the two together over
// doubles of every exponent). Values of 0 or more, finite.

#include <string>

namespace explain {

// The shortest decimal digits that read back to value (as a correctly rounding reader reads
// them), the nearest of them to value when several of that length do (an exact tie to the even
// last digit), and the decimal exponent of the first: value ~ 0.d1d2... * 10^(exponent + 1).
// For zero, "0" and 0.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};
ShortestDigits PortableShortestDigits(double value);

// Every decimal of value: its integer digits, and its fraction's without trailing zeros.
std::string PortableExactDecimal(double value);

// The hexadecimal floating-point form, as std::to_chars with chars_format::hex writes it after
// "0x": a leading 1 (0 for subnormals and zero), the fraction's hexadecimal digits without
// trailing zeros, and the binary exponent ("0x1.8p+1", "0x0.0000000000001p-1022", "0x0p+0").
std::string PortableHexForm(double value);

} // namespace explain
