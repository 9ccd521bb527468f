// SPDX-License-Identifier: MIT
// The "%f" writer's integer paths, piece by piece, against plain references: the digit pairs of
// every value they take, the digit count at every width and power of ten, the portable 94-bit
// scaling against 128-bit arithmetic, and both whole paths (below 2^64, and the long division
// above) against the C library's exact "%.6f".

#include "platform/text/Fixed6.h"
#include "platform/text/Fixed6Digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace fixed6_detail;

// Every value below 10^6 and 10^8, against a decimal counter carried by hand.
template <int Pairs> void CheckEveryValue() {
    constexpr std::size_t kDigits = 2 * Pairs;
    char16_t expected[kDigits];
    std::fill_n(expected, kDigits, u'0');
    std::uint64_t end = 1;
    for (std::size_t i = 0; i < kDigits; ++i)
        end *= 10;
    char16_t written[kDigits];
    for (std::uint64_t value = 0; value < end; ++value) {
        WriteDigitPairs<Pairs>(value, written);
        if (!std::equal(written, written + kDigits, expected))
            FAIL() << Pairs << " pairs of " << value;
        for (std::size_t i = kDigits; i-- > 0 && ++expected[i] > u'9';)
            expected[i] = u'0';
    }
}

TEST(Fixed6, DigitPairsOfEveryValue) {
    CheckEveryValue<3>();
    CheckEveryValue<4>();
}

std::size_t PlainDigitCount(std::uint64_t value) {
    std::size_t count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

TEST(Fixed6, DecimalDigitCountAtEveryWidthAndPowerOfTen) {
    std::vector<std::uint64_t> values = {0, ~std::uint64_t{0}};
    for (int bits = 1; bits < 64; ++bits)
        values.insert(values.end(), {std::uint64_t{1} << bits, (std::uint64_t{1} << bits) - 1});
    for (std::uint64_t power = 10; power != 0 && power <= ~std::uint64_t{0} / 10; power *= 10)
        values.insert(values.end(), {power - 1, power, power + 1});
    values.insert(values.end(), {10000000000000000000ULL - 1, 10000000000000000000ULL});
    for (const std::uint64_t value : values)
        EXPECT_EQ(DecimalDigitCount(value), PlainDigitCount(value)) << value;
}

// fraction * 10^6 as a 128-bit number (high and low words), from 32-bit halves: wide arithmetic
// that every target has, beside the portable path's own.
struct Wide128 {
    std::uint64_t high;
    std::uint64_t low;
};
Wide128 TimesAMillion(std::uint64_t fraction) {
    const std::uint64_t lowHalf = (fraction & 0xFFFFFFFFU) * 1000000U; // below 2^52
    const std::uint64_t highHalf = (fraction >> 32) * 1000000U;        // below 2^52
    const std::uint64_t low = lowHalf + (highHalf << 32);
    const std::uint64_t carry = low < lowHalf ? 1 : 0;
    return {(highHalf >> 32) + carry, low};
}

TEST(Fixed6, PortableScalingAgreesWithWideArithmetic) {
    std::mt19937_64 random(0x2545F4914F6CDD1DULL);
    for (int shift = 45; shift <= 74; ++shift) {
        for (int i = 0; i < 2000; ++i) {
            std::uint64_t fraction = random();
            if (shift < 64)
                fraction &= (std::uint64_t{1} << shift) - 1;
            // The rest exactly at half: 2^(shift - 7) * 10^6 = 2^(shift - 1) * 15625.
            if (i == 0 && shift <= 70)
                fraction = std::uint64_t{1} << (shift - 7);
            const ScaledDecimals portable = ScaleFractionPortable(fraction, shift);
            // The quotient: the product's bits from `shift` up (below 2^64: the fraction is
            // below 2^shift); the rest: those below, against the half, 2^(shift - 1).
            const Wide128 scaled = TimesAMillion(fraction);
            const std::uint64_t quotient =
                shift >= 64 ? scaled.high >> (shift - 64)
                            : (scaled.low >> shift) | (scaled.high << (64 - shift));
            const Wide128 rest =
                shift >= 64
                    ? Wide128{scaled.high & ((std::uint64_t{1} << (shift - 64)) - 1), scaled.low}
                    : Wide128{0, scaled.low & ((std::uint64_t{1} << shift) - 1)};
            const Wide128 half = shift - 1 >= 64 ? Wide128{std::uint64_t{1} << (shift - 65), 0}
                                                 : Wide128{0, std::uint64_t{1} << (shift - 1)};
            const int against = rest.high != half.high ? (rest.high > half.high ? 1 : -1)
                                : rest.low != half.low ? (rest.low > half.low ? 1 : -1)
                                                       : 0;
            ASSERT_EQ(portable.quotient, quotient) << fraction << " / 2^" << shift;
            ASSERT_EQ(portable.restAgainstHalf, against) << fraction << " / 2^" << shift;
            const ScaledDecimals used = ScaleFraction(fraction, shift);
            ASSERT_EQ(used.quotient, portable.quotient);
            ASSERT_EQ(used.restAgainstHalf, portable.restAgainstHalf);
        }
    }
}

// One value through a writer of the "%f" form against the C library's "%.6f", which is exact in
// the C locale (glibc, and emscripten's).
void CheckAgainstTheExactConversion(std::size_t (*write)(char16_t*, double), double value) {
    char16_t fast[kFixed6Room];
    const std::size_t length = write(fast, value);
    char exact[kFixed6Room];
    const int written = std::snprintf(exact, sizeof exact, "%.6f", value);
    ASSERT_EQ(std::u16string(fast, length), std::u16string(exact, exact + written))
        << std::hexfloat << value;
}

// The integer path against the exact conversion, over every exponent it takes and the ties.
TEST(Fixed6, IntegerPathAgreesWithTheExactConversion) {
    std::mt19937_64 random(0x9E3779B97F4A7C15ULL);
    const auto check = [](double value) {
        CheckAgainstTheExactConversion(WriteFixed6Integer, value);
    };
    for (int exponent = -30; exponent < 64; ++exponent)
        for (int i = 0; i < 400; ++i)
            check(std::ldexp(static_cast<double>(random() >> 11), exponent - 53));
    // Small dyadic values k * 2^-m: their rests after six decimals fall at and near one half.
    for (int m = 1; m <= 30; ++m)
        for (std::uint64_t k = 1; k < 64; ++k)
            check(std::ldexp(static_cast<double>(k), -m));
    check(std::nextafter(18446744073709551616.0, 0.0)); // the largest double below 2^64
}

// The integral values from 2^64 up against the exact conversion: random mantissas at every
// exponent up to the largest, and both sides of 2^64, of powers of ten where a group of nine
// digits begins, of 2^128 and of the largest double.
TEST(Fixed6, LargeIntegerPathAgreesWithTheExactConversion) {
    std::mt19937_64 random(0xD1B54A32D192ED03ULL);
    const auto check = [](double value) {
        CheckAgainstTheExactConversion(WriteFixed6LargeInteger, value);
    };
    for (int exponent = 64; exponent < 1024; ++exponent)
        for (int i = 0; i < 100; ++i)
            check(std::ldexp(static_cast<double>((random() >> 11) | (1ULL << 52)), exponent - 52));
    const double largest = std::numeric_limits<double>::max();
    const double edges[] = {18446744073709551616.0, 1e27, 1e36, 1e45, 0x1p128, 1e300, largest};
    for (const double edge : edges) {
        check(edge);
        if (edge > 18446744073709551616.0)
            check(std::nextafter(edge, 0.0));
        if (edge < largest)
            check(std::nextafter(edge, HUGE_VAL));
    }
}

} // namespace
