// SPDX-License-Identifier: MIT
#pragma once

// The number operations that the conversion engine takes from the platform, with results that do
// not depend on the C library: the same bits on every machine.

#include "BitCast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Every step of the engine is one IEEE 754 double operation, rounded to nearest. A target that
// keeps intermediate results in wider registers (x87 on 32-bit x86: FLT_EVAL_METHOD 2) gives
// other last bits without a word, so no such build is possible.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "FLT_EVAL_METHOD is not 0: excess precision (on 32-bit x86: -msse2 -mfpmath=sse)"
#endif
// Nor may the compiler reorder, reassociate or drop what IEEE 754 defines (the build's
// -fno-fast-math comes after any flags of the builder's, so this holds unless a target's own
// options undo it).
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) ||           \
    defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error "fast-math is on: the engine's results would change (build with -fno-fast-math)"
#endif

namespace numbers_detail {
constexpr int kLowestTenExponent = -400;
constexpr int kHighestTenExponent = 308;
constexpr std::size_t kTenPowerCount = kHighestTenExponent - kLowestTenExponent + 1;
// The doubles nearest to 10^-400 ... 10^308, built into the program: no work at the first read.
inline constexpr std::array<double, kTenPowerCount> kPowersOfTen = {
#include "PowersOfTen.inc"
};
double PowerBeyondTable(double base, double exponent);
} // namespace numbers_detail

// 2^exponent for a whole exponent, from the bits alone: for a normal double the exponent field;
// past the double range +infinity; below it the subnormal with the one bit 2^(exponent + 1074),
// and zero below 2^-1074 (2^-1075 lies halfway to zero and rounds to it, to even). The readers'
// weights in bases 2, 8 and 16 come from here without going through Power's tests of base and
// exponent, and without the C library's pow (whose tables would be 6 KB of the web program).
inline double PowerOfTwo(std::int64_t exponent) {
    if (exponent > 1023)
        return HUGE_VAL;
    if (exponent >= -1022)
        return BitCast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
    if (exponent >= -1074)
        return BitCast<double>(std::uint64_t{1} << (exponent + 1074));
    return 0.0;
}

// The double nearest to 10^exponent for a whole exponent: from the table, +infinity above it and
// zero below it (the table reaches far below the least subnormal).
inline double TenToThe(std::ptrdiff_t exponent) {
    using namespace numbers_detail;
    if (exponent > kHighestTenExponent)
        return HUGE_VAL;
    if (exponent < kLowestTenExponent)
        return 0.0;
    return kPowersOfTen[static_cast<std::size_t>(exponent - kLowestTenExponent)];
}

// base raised to exponent, for base 2, 8, 10 or 16 and a whole-number exponent. Powers of 2, 8
// and 16 are exact; a power of ten is the double nearest to 10^exponent (ties to even), which
// glibc's pow does not promise (pow(10, 23) is one unit off). Beyond the double range the result
// is +infinity, below it zero or a subnormal. Any other base or exponent goes to std::pow.
// The reference the tests hold the readers' weights against (the readers take theirs from
// TenToThe and PowerOfTwo, without its tests of base and exponent).
inline double Power(double base, double exponent) {
    using namespace numbers_detail;
    if (exponent >= -2048.0 && exponent <= 2048.0) {
        const int whole = static_cast<int>(exponent);
        if (static_cast<double>(whole) == exponent) {
            if (base == 10.0) {
                if (whole >= kLowestTenExponent && whole <= kHighestTenExponent)
                    return kPowersOfTen[static_cast<std::size_t>(whole - kLowestTenExponent)];
            } else {
                const int bits = base == 2.0    ? whole
                                 : base == 16.0 ? 4 * whole
                                 : base == 8.0  ? 3 * whole
                                                : 0x7FFF;
                if (bits != 0x7FFF)
                    return PowerOfTwo(bits);
            }
        }
    }
    return PowerBeyondTable(base, exponent);
}

// Half the gap from a positive finite value to the next double up, rounded as the double
// division (nextafter(value, +inf) - value) / 2 rounds it, from the value's bits alone: the gap is
// 2^(biased exponent - 1075) for a normal value (and 2^-1074 below), so its half is 2^(biased -
// 1076) exactly when that is at least 2^-1074, and rounds to zero (a tie, to even) when it is
// 2^-1075; above the largest double lies infinity. Numbers.HalfGapAboveIsTheNextDoubleUpsHalfGap
// holds it against nextafter.
inline double HalfGapAbove(double value) {
    assert(value > 0.0 && value <= DBL_MAX);
    if (value == DBL_MAX)
        return HUGE_VAL; // the next double up is infinity
    const int biased = static_cast<int>(BitCast<std::uint64_t>(value) >> 52);
    const int exponent = std::max(biased, 1) - 1076; // of the half gap
    if (exponent < -1074)
        return 0.0;
    if (exponent < -1022)
        return BitCast<double>(std::uint64_t{1} << (exponent + 1074)); // subnormal
    return BitCast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// Truncation toward zero. A double whose truncation does not fit gives INT32_MIN (what x86's
// own conversion gives; other processors saturate or wrap), instead of undefined behaviour.
inline std::int32_t TruncateToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
