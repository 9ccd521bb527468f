// SPDX-License-Identifier: MIT
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

// glibc's strtod rounds correctly; the power table is computed independently, so the two must
// agree for every exponent.
TEST(Power, TenIsTheNearestDoubleForEveryExponent) {
    for (int e = -400; e <= 330; ++e) {
        const std::string literal = "1e" + std::to_string(e);
        ASSERT_EQ(Power(10.0, e), std::strtod(literal.c_str(), nullptr)) << literal;
    }
    EXPECT_EQ(Power(10.0, 23), 1e23);
    EXPECT_EQ(Power(10.0, 309), HUGE_VAL);
    EXPECT_EQ(Power(10.0, 1e9), HUGE_VAL);
    EXPECT_EQ(Power(10.0, -324), 0.0);
    EXPECT_EQ(Power(10.0, -1e9), 0.0);
}

TEST(Power, PowersOfTwoEightAndSixteenAreExact) {
    const struct {
        double base;
        int bitsPerDigit;
    } bases[] = {{2.0, 1}, {8.0, 3}, {16.0, 4}};
    for (const auto& b : bases)
        for (int e = -400; e <= 1100; ++e)
            ASSERT_EQ(Power(b.base, e), std::ldexp(1.0, e * b.bitsPerDigit)) << b.base << "^" << e;
    EXPECT_EQ(Power(2.0, 1024), HUGE_VAL);
    EXPECT_EQ(Power(2.0, -1074), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(Power(16.0, 1e12), HUGE_VAL);
    EXPECT_EQ(Power(16.0, -1e12), 0.0);
    // The readers' own entry, over the normal range, both sides of it, and far beyond.
    for (std::int64_t e = -1200; e <= 1200; ++e)
        ASSERT_EQ(PowerOfTwo(e), std::ldexp(1.0, static_cast<int>(e))) << "2^" << e;
    EXPECT_EQ(PowerOfTwo(4 * 32767), HUGE_VAL);
    EXPECT_EQ(PowerOfTwo(-4 * 32767), 0.0);
}

// The writer truncates digit * base, below 16, so no input of the converter reaches the cases out
// of range: they are the function's own guard, a defined result (x86's) where a cast would be
// undefined behaviour, for any double a caller may give it.
TEST(Numbers, TruncateToInt32GivesADefinedResultForEveryDouble) {
    const struct {
        double value;
        std::int32_t result;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {-0.5, 0},
                 {2147483647.9, 2147483647},
                 {-2147483648.9, INT32_MIN},
                 {2147483648.0, INT32_MIN},
                 {-2147483649.0, INT32_MIN},
                 {HUGE_VAL, INT32_MIN},
                 {std::nan(""), INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToInt32(c.value), c.result) << c.value;
}

} // namespace

// The half gap from the bits against nextafter: every exponent, with mantissas at both ends and
// random ones between, subnormals and the largest double included.
TEST(Numbers, HalfGapAboveIsTheNextDoubleUpsHalfGap) {
    std::mt19937_64 random(0x9E3779B97F4A7C15ULL);
    for (std::uint64_t biased = 0; biased < 2047; ++biased) {
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t mantissa = i == 0   ? 0
                                           : i == 1 ? (std::uint64_t{1} << 52) - 1
                                           : i == 2 ? 1
                                                    : random() & ((std::uint64_t{1} << 52) - 1);
            const auto value = BitCast<double>((biased << 52) | mantissa);
            if (!(value > 0.0))
                continue;
            const double expected = (std::nextafter(value, HUGE_VAL) - value) / 2;
            ASSERT_EQ(BitCast<std::uint64_t>(HalfGapAbove(value)), BitCast<std::uint64_t>(expected))
                << std::hexfloat << value;
        }
    }
}
