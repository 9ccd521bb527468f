// SPDX-License-Identifier: MIT
#pragma once

// The "%f" writer: fixed point, exactly rounded from the binary value (ties to even) to six
// decimals, locale-free. Most values take an integer path; the rest go to the C++ library's
// exact conversion, which is also the reference the tests hold the integer path against.

#include <cstddef>
#include <cstdint>

// Writes the "%f" form of value to out and answers its length. Non-finite values give "inf" or
// "nan", after "-" where the sign bit is set. out must hold kFixed6Room characters, or
// kShortFixed6Room for a NaN or a magnitude below 2^64.
constexpr std::size_t kFixed6Room = 330;     // the largest double: 309 digits, the point, six more
constexpr std::size_t kShortFixed6Room = 28; // "-", 20 digits, the point, six more
std::size_t WriteFixed6(char16_t* out, double value);
