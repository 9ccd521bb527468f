// SPDX-License-Identifier: MIT
#include "PortableForms.h"

#include "BigInt.h"
#include "platform/text/BitCast.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace explain {

namespace {

// value = significand * 2^exponent, as its bits give it (value finite, 0 or more).
struct Parts {
    std::uint64_t significand = 0;
    int exponent = 0;
    bool powerOfTwoBoundary =
        false; // a normal power of two above the smallest: the gap below is half
};

Parts PartsOf(double value) {
    assert(value >= 0 && std::isfinite(value));
    const auto bits = BitCast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0)
        return {fraction, -1074, false};
    return {fraction | std::uint64_t{1} << 52, biased - 1075, fraction == 0 && biased > 1};
}

BigInt Times10(BigInt n) {
    n.MultiplyAdd(10, 0);
    return n;
}

// The decimal digits of n, most significant first ("0" for zero): nine at a time from the
// remainders by 10^9.
std::string DecimalOf(BigInt n) {
    if (n.IsZero())
        return "0";
    std::string reversed;
    while (!n.IsZero()) {
        std::uint32_t chunk = n.Divide(1000000000);
        for (int i = 0; i < 9 && (chunk != 0 || !n.IsZero()); ++i) {
            reversed += static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace

// The free-format digit generation of Steele and White, with Burger and Dybvig's scaling. The
// double's rounding interval is (value - mMinus / s, value + mPlus / s) in units where
// value = r / s, its ends included when the significand is even (a correctly rounding reader
// takes a midpoint to the even significand). Each step takes the next digit d of r / s; the
// digits so far end the shortest numeral as soon as the rest r / s lies within mMinus below or
// within s - mPlus above, the last digit then d, or d + 1, whichever lies nearer to value.
ShortestDigits PortableShortestDigits(double value) {
    if (value == 0)
        return {"0", 0};
    const Parts parts = PartsOf(value);
    const bool even = parts.significand % 2 == 0;
    // r / s = value; mPlus / s and mMinus / s are half the gaps to the doubles above and below,
    // all scaled by 2 (by 4 at a power of two) so that they are integers.
    const int scale = parts.powerOfTwoBoundary ? 2 : 1;
    BigInt r(parts.significand);
    BigInt s(1);
    BigInt mPlus(parts.powerOfTwoBoundary ? 2 : 1);
    BigInt mMinus(1);
    if (parts.exponent >= 0) {
        const auto e = static_cast<std::size_t>(parts.exponent);
        r.ShiftLeft(e + static_cast<std::size_t>(scale));
        s.ShiftLeft(static_cast<std::size_t>(scale));
        mPlus.ShiftLeft(e);
        mMinus.ShiftLeft(e);
    } else {
        r.ShiftLeft(static_cast<std::size_t>(scale));
        s.ShiftLeft(static_cast<std::size_t>(scale - parts.exponent));
    }
    // Whether a numeral at high / s would read back as value: the upper end of the interval.
    const auto reaches = [even](const BigInt& high, const BigInt& limit) {
        const int order = Compare(high, limit);
        return even ? order >= 0 : order > 0;
    };
    // k, the smallest integer with (r + mPlus) / s below 10^k (or at it, where the end of the
    // interval is not value's): estimated from the logarithm, then corrected either way.
    int k = static_cast<int>(std::ceil(std::log10(value)));
    if (k >= 0) {
        s = s * BigInt::Power(10, static_cast<std::uint64_t>(k));
    } else {
        const BigInt power = BigInt::Power(10, static_cast<std::uint64_t>(-k));
        r = r * power;
        mPlus = mPlus * power;
        mMinus = mMinus * power;
    }
    const auto high = [&r, &mPlus] {
        BigInt sum = r;
        sum.Add(mPlus);
        return sum;
    };
    while (reaches(high(), s)) {
        s.MultiplyAdd(10, 0);
        ++k;
    }
    while (!reaches(Times10(high()), s)) {
        r.MultiplyAdd(10, 0);
        mPlus.MultiplyAdd(10, 0);
        mMinus.MultiplyAdd(10, 0);
        --k;
    }
    ShortestDigits shortest;
    shortest.exponent = k - 1;
    while (true) {
        r.MultiplyAdd(10, 0);
        mPlus.MultiplyAdd(10, 0);
        mMinus.MultiplyAdd(10, 0);
        int digit = 0;
        while (Compare(r, s) >= 0) {
            r.Subtract(s);
            ++digit;
        }
        assert(digit <= 9);
        const int belowOrder = Compare(r, mMinus);
        const bool low = even ? belowOrder <= 0 : belowOrder < 0;
        const bool up = reaches(high(), s);
        if (!low && !up) {
            shortest.digits += static_cast<char>('0' + digit);
            continue;
        }
        if (low && up) {
            // Both d and d + 1 read back: the nearer, and at an exact tie the even one.
            BigInt twice = r;
            twice.ShiftLeft(1);
            const int order = Compare(twice, s);
            if (order > 0 || (order == 0 && digit % 2 == 1))
                ++digit;
        } else if (up) {
            ++digit;
        }
        assert(digit <= 9);
        shortest.digits += static_cast<char>('0' + digit);
        return shortest;
    }
}

std::string PortableExactDecimal(double value) {
    Parts parts = PartsOf(value);
    if (parts.significand == 0)
        return "0";
    // Without the significand's trailing zeros, the last decimal of a fraction is a 5.
    const int zeros = std::countr_zero(parts.significand);
    parts.significand >>= zeros;
    parts.exponent += zeros;
    BigInt n(parts.significand);
    if (parts.exponent >= 0) {
        n.ShiftLeft(static_cast<std::size_t>(parts.exponent));
        return DecimalOf(n);
    }
    // significand * 2^-d = significand * 5^d / 10^d: d decimals.
    const auto decimals = static_cast<std::size_t>(-parts.exponent);
    std::string digits = DecimalOf(n * BigInt::Power(5, decimals));
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

std::string PortableHexForm(double value) {
    assert(value >= 0 && std::isfinite(value));
    const auto bits = BitCast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::string text = biased == 0 ? "0x0" : "0x1";
    if (fraction != 0) {
        text += '.';
        for (int shift = 48; fraction != 0; shift -= 4) {
            text += "0123456789abcdef"[(fraction >> shift) & 0xF];
            fraction &= (std::uint64_t{1} << shift) - 1;
        }
    }
    const int exponent = biased == 0 ? (bits == 0 ? 0 : -1022) : biased - 1023;
    text += exponent < 0 ? "p-" : "p+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

} // namespace explain
