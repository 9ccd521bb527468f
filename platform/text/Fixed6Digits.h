// SPDX-License-Identifier: MIT
#pragma once

// The integer path of the "%f" writer, in pieces of one job each: inline, for the writer and for
// the tests that hold each piece against a plain reference (tests/Fixed6Test.cpp). Every piece
// states its range; the debug build asserts it.

#include "BitCast.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace fixed6_detail {

// fraction * 10^6 / 2^shift for fraction < 2^shift and 44 < shift <= 74: the quotient (below
// 10^6), and whether the rest is below (-1), at (0) or above (1) half of 2^shift. The portable
// form works from 64-bit words; ScaleFraction takes 128-bit arithmetic where the compiler has
// it. Both are always built, so that the tests compare them on every target.
struct ScaledDecimals {
    std::uint64_t quotient;
    int restAgainstHalf;
};

inline ScaledDecimals ScaleFractionPortable(std::uint64_t fraction, int shift) {
    assert(shift > 44 && shift <= 74);
    assert(shift >= 64 || fraction < (std::uint64_t{1} << shift));
    // The product (at most 94 bits) as high and low 64-bit words, from two 32 x 20-bit products.
    const std::uint64_t low = (fraction & 0xFFFFFFFFU) * 1000000U;
    const std::uint64_t high = (fraction >> 32) * 1000000U;
    const std::uint64_t word0 = low + (high << 32);
    const std::uint64_t word1 = (high >> 32) + (word0 < low ? 1 : 0);
    // The quotient takes bits from both words when shift < 64.
    const std::uint64_t quotient =
        shift < 64 ? (word0 >> shift) | (word1 << (64 - shift)) : word1 >> (shift - 64);
    std::uint64_t rest1 = 0; // the rest's high word (bits 64 and up), then its low word
    std::uint64_t rest0 = word0;
    std::uint64_t half1 = 0;
    std::uint64_t half0 = 0;
    if (shift < 64) {
        rest0 = word0 & ((std::uint64_t{1} << shift) - 1);
        half0 = std::uint64_t{1} << (shift - 1);
    } else {
        rest1 = word1 & ((std::uint64_t{1} << (shift - 64)) - 1);
        if (shift == 64)
            half0 = std::uint64_t{1} << 63;
        else
            half1 = std::uint64_t{1} << (shift - 65);
    }
    const int order = rest1 != half1   ? (rest1 > half1 ? 1 : -1)
                      : rest0 != half0 ? (rest0 > half0 ? 1 : -1)
                                       : 0;
    return {quotient, order};
}

inline ScaledDecimals ScaleFraction(std::uint64_t fraction, int shift) {
    // WebAssembly has 128-bit integers only as calls into the compiler's library (__multi3 and
    // the shifts); the 64-bit words there are faster.
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
    assert(shift > 44 && shift <= 74);
    __extension__ typedef unsigned __int128 Wide; // GCC and clang, where the target has it
    const Wide scaled = static_cast<Wide>(fraction) * 1000000U;
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    return {static_cast<std::uint64_t>(scaled >> shift), rest > half ? 1 : rest == half ? 0 : -1};
#else
    return ScaleFractionPortable(fraction, shift);
#endif
}

inline std::size_t DecimalDigitCount(std::uint64_t value) {
    static constexpr std::uint64_t kPowers[] = {
        1ULL,
        10ULL,
        100ULL,
        1000ULL,
        10000ULL,
        100000ULL,
        1000000ULL,
        10000000ULL,
        100000000ULL,
        1000000000ULL,
        10000000000ULL,
        100000000000ULL,
        1000000000000ULL,
        10000000000000ULL,
        100000000000000ULL,
        1000000000000000ULL,
        10000000000000000ULL,
        100000000000000000ULL,
        1000000000000000000ULL,
        10000000000000000000ULL,
    };
    const std::uint64_t counted = value | 1; // as many digits as value, and 0 has one
    // guess = floor(b * 1233 / 4096) for the bit width b: 1233 / 4096 lies within 5 * 10^-6 of
    // log10(2), so for every width from 1 to 64 a value of that width has guess or guess + 1
    // digits, and one comparison with 10^guess tells which. The test
    // Fixed6.DecimalDigitCountAtEveryWidthAndPowerOfTen checks both ends of every width and both
    // sides of every power of ten.
    const auto guess = static_cast<std::size_t>((std::bit_width(counted) * 1233) >> 12);
    assert(guess < std::size(kPowers));
    return guess + 1 - (counted < kPowers[guess] ? 1 : 0);
}

inline constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                 "25262728293031323334353637383940414243444546474849"
                                 "50515253545556575859606162636465666768697071727374"
                                 "75767778798081828384858687888990919293949596979899";

inline void PutPair(std::uint64_t twoDigits, char16_t* out) {
    assert(twoDigits < 100);
    out[0] = static_cast<unsigned char>(kPairs[2 * twoDigits]);
    out[1] = static_cast<unsigned char>(kPairs[2 * twoDigits + 1]);
}

// value * ceil(2^48 / 100^(Pairs - 1)) holds the first pair above bit 48 and the rest below it
// as a fraction; each multiplication of the fraction by 100 brings up the next pair, with no
// division. The rounded-up scale's error grows a hundredfold a pair, and it stays below what
// would change a digit for every value below 100^Pairs when Pairs is 3 or 4, the two sizes used:
// the test Fixed6.DigitPairsOfEveryValue writes every such value and compares.
template <int Pairs> inline void WriteDigitPairs(std::uint64_t value, char16_t* out) {
    static_assert(Pairs == 3 || Pairs == 4);
    constexpr std::uint64_t kScale = [] {
        std::uint64_t power = 1;
        for (int i = 1; i < Pairs; ++i)
            power *= 100;
        return ((std::uint64_t{1} << 48) + power - 1) / power;
    }();
    assert(value < (Pairs == 3 ? 1000000U : 100000000U));
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 48) - 1;
    std::uint64_t y = value * kScale;
#pragma GCC unroll 4
    for (int i = 0; i < Pairs; ++i) {
        PutPair(y >> 48, out + 2 * i);
        y = (y & kFraction) * 100;
    }
}

// The integer part and the six decimals of a non-negative value below 2^64: value =
// mantissa / 2^shift, and the decimals are fraction * 10^6 / 2^shift rounded half to even,
// carried into the integer part.
struct SixDecimals {
    std::uint64_t integer;
    std::uint64_t decimals; // below 10^6
};
inline SixDecimals SplitSixDecimals(double value) {
    assert(value >= 0.0 && value < 18446744073709551616.0);
    const auto bits = BitCast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    if (biased < 1023 - 22)
        return {0, 0}; // below 2^-22: rounds to 0.000000
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    int shift = 1075 - biased;
    if (shift <= 0)
        return {mantissa << -shift, 0};
    // Without the mantissa's trailing zeros most short values need only 64 bits below.
    const int zeros = std::min(std::countr_zero(mantissa), shift);
    const std::uint64_t odd = mantissa >> zeros;
    shift -= zeros;
    std::uint64_t integer = shift < 64 ? odd >> shift : 0;
    if (shift == 0)
        return {integer, 0};
    const std::uint64_t fraction = shift < 64 ? odd & ((std::uint64_t{1} << shift) - 1) : odd;
    std::uint64_t decimals = 0;
    int restAgainstHalf = 0;
    if (shift <= 44) { // fraction < 2^44, so fraction * 10^6 < 2^64
        const std::uint64_t scaled = fraction * 1000000U;
        decimals = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        restAgainstHalf = rest > half ? 1 : rest == half ? 0 : -1;
    } else {
        const ScaledDecimals scaled = ScaleFraction(fraction, shift);
        decimals = scaled.quotient;
        restAgainstHalf = scaled.restAgainstHalf;
    }
    if (restAgainstHalf > 0 || (restAgainstHalf == 0 && (decimals & 1U) != 0))
        ++decimals;
    if (decimals == 1000000) {
        // Only values with a fraction carry, and those lie below 2^52: integer cannot wrap.
        decimals = 0;
        ++integer;
    }
    assert(decimals < 1000000);
    return {integer, decimals};
}

// The digits of integer, ending just before end, from the last one back: eight at a time while
// more than eight are left, then two at a time.
inline void WriteDecimalDigitsEndingAt(std::uint64_t integer, char16_t* out, char16_t* end) {
    if (integer >= 100000000) [[unlikely]] {
        do {
            end -= 8;
            WriteDigitPairs<4>(integer % 100000000, end);
            integer /= 100000000;
        } while (integer >= 100000000);
        if (end - out == 8) { // eight digits left: in one go as well
            WriteDigitPairs<4>(integer, out);
            return;
        }
    }
    for (; integer >= 100; integer /= 100)
        PutPair(integer % 100, end -= 2);
    if (integer >= 10)
        PutPair(integer, end - 2);
    else
        *--end = static_cast<char16_t>(u'0' + integer);
}

inline std::size_t WriteFixed6Integer(char16_t* out, double value) {
    const auto [integer, decimals] = SplitSixDecimals(value);
    const std::size_t integerDigits = DecimalDigitCount(integer);
    char16_t* const point = out + integerDigits;
    *point = u'.';
    WriteDigitPairs<3>(decimals, point + 1);
    WriteDecimalDigitsEndingAt(integer, out, point);
    return integerDigits + 7;
}

// Where the processor multiplies 64 by 64 bits: 128-bit integers that are no calls into the
// compiler's library (WebAssembly has them only as such calls).
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
#define NUMERELLO_WIDE_LIMBS 1
#else
#define NUMERELLO_WIDE_LIMBS 0
#endif

#if NUMERELLO_WIDE_LIMBS
// (high * 2^64 + low) / 10^19 for high < 10^19, and the rest: 10^19 has its top bit set, so
// the quotient comes from one product with its reciprocal and at most two corrections (Moller
// and Granlund, "Improved division by invariant integers", algorithm 4), not from a 128-bit
// division call.
inline std::uint64_t DivideByTenToThe19(std::uint64_t high, std::uint64_t low,
                                        std::uint64_t& rest) {
    __extension__ typedef unsigned __int128 Wide; // GCC and clang, where the target has it
    constexpr std::uint64_t kDivisor = 10000000000000000000U;
    constexpr auto kReciprocal = static_cast<std::uint64_t>(~Wide{0} / kDivisor); // - 2^64
    const Wide estimate = static_cast<Wide>(kReciprocal) * high + ((Wide{high} << 64) | low);
    auto quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
    std::uint64_t remainder = low - quotient * kDivisor;
    if (remainder > static_cast<std::uint64_t>(estimate)) {
        --quotient;
        remainder += kDivisor;
    }
    if (remainder >= kDivisor) {
        ++quotient;
        remainder -= kDivisor;
    }
    rest = remainder;
    return quotient;
}
#endif

// The "%f" form of an integral value of 2^64 or more (every finite double from 2^53 up is an
// integer): value = mantissa * 2^shift exactly, shift from 12 to 971, held as limbs and
// divided again and again by the largest power of ten a limb holds; each rest is the next
// group of digits from the low end. With wide limbs (above), 64-bit limbs
// and groups of 19 digits (at most 16 limbs, 17 groups), else 32-bit limbs and groups of nine
// (each step's dividend, rest * 2^32 + limb, stays below 10^9 * 2^32 < 2^62; 35 groups). Then
// ".000000". Held against the C library's exact "%.6f" by
// Fixed6.LargeIntegerPathAgreesWithTheExactConversion.
inline std::size_t WriteFixed6LargeInteger(char16_t* out, double value) {
    assert(value >= 18446744073709551616.0 && value <= 0x1.fffffffffffffp1023);
    const auto bits = BitCast<std::uint64_t>(value);
    const int shift = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
#if NUMERELLO_WIDE_LIMBS
    using Limb = std::uint64_t;
    constexpr int kLimbBits = 64;
    constexpr std::size_t kGroupDigits = 19;
#else
    using Limb = std::uint32_t;
    constexpr int kLimbBits = 32;
    constexpr std::size_t kGroupDigits = 9;
#endif
    constexpr std::size_t kMaxLimbs = 971 / kLimbBits + 3; // the mantissa's limbs at the top
    constexpr std::size_t kMaxGroups = 309 / kGroupDigits + 1;
    // The mantissa's 53 bits from bit `shift` on.
    Limb limbs[kMaxLimbs] = {};
    const auto first = static_cast<std::size_t>(shift / kLimbBits);
    const int offset = shift % kLimbBits;
    std::size_t count = first;
    for (int placed = -offset; placed < 53; placed += kLimbBits)
        limbs[count++] = static_cast<Limb>(placed < 0 ? mantissa << -placed : mantissa >> placed);
    while (limbs[count - 1] == 0)
        --count;
    Limb groups[kMaxGroups];
    std::size_t groupCount = 0;
    while (count != 0) {
        Limb rest = 0;
        for (std::size_t i = count; i-- > 0;) {
#if NUMERELLO_WIDE_LIMBS
            limbs[i] = DivideByTenToThe19(rest, limbs[i], rest);
#else
            const std::uint64_t dividend = (std::uint64_t{rest} << 32) | limbs[i];
            limbs[i] = static_cast<Limb>(dividend / 1000000000U);
            rest = static_cast<Limb>(dividend % 1000000000U);
#endif
        }
        assert(groupCount < kMaxGroups);
        groups[groupCount++] = rest;
        while (count != 0 && limbs[count - 1] == 0)
            --count;
    }
    // The top group without its leading zeros, every other one with all its digits.
    const std::uint64_t top = groups[groupCount - 1];
    std::size_t length = DecimalDigitCount(top);
    WriteDecimalDigitsEndingAt(top, out, out + length);
    for (std::size_t g = groupCount - 1; g-- > 0;) {
        std::uint64_t group = groups[g];
        char16_t* at = out + length;
        if constexpr (kGroupDigits == 19) { // one digit, one pair, and two times eight
            *at++ = static_cast<char16_t>(u'0' + group / 1000000000000000000U);
            group %= 1000000000000000000U;
            PutPair(group / 10000000000000000U, at);
            WriteDigitPairs<4>(group / 100000000 % 100000000, at + 2);
            WriteDigitPairs<4>(group % 100000000, at + 10);
        } else { // one digit and eight
            *at = static_cast<char16_t>(u'0' + group / 100000000);
            WriteDigitPairs<4>(group % 100000000, at + 1);
        }
        length += kGroupDigits;
    }
    std::fill_n(out + length, 7, u'0');
    out[length] = u'.';
    return length + 7;
}

} // namespace fixed6_detail
