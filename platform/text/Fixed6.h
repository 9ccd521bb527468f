// SPDX-License-Identifier: MIT
#pragma once

// The "%f" writer: fixed point, exactly rounded from the binary value (ties to even) to six
// decimals, locale-free, the same on every target. Values below 2^64 take a 64-bit integer path,
// larger ones (integers all) a long division of their 32-bit limbs; the tests hold both against
// the C library's exact "%.6f".

#include <cstddef>
#include <cstdint>

// Writes the "%f" form of value to out and answers its length. Non-finite values give "inf" or
// "nan", after "-" where the sign bit is set. out must hold kFixed6Room characters, or
// kShortFixed6Room for a NaN or a magnitude below 2^64.
constexpr std::size_t kFixed6Room = 330;     // the largest double: 309 digits, the point, six more
constexpr std::size_t kShortFixed6Room = 28; // "-", 20 digits, the point, six more
std::size_t WriteFixed6(char16_t* out, double value);
