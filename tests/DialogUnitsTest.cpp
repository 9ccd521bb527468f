// SPDX-License-Identifier: MIT
// Dialog units as pixels, the rule both backends lay a dialog out by.

#include "platform/resources/DialogUnits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Dialog units to pixels, half away from zero on both sides of zero (templates may place a
// control at a negative position).
TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
    const struct {
        int value, numerator, denominator, expected;
    } cases[] = {
        {10, 6, 4, 15},
        {3, 5, 4, 4},
        {1, 2, 4, 1},
        {1, 1, 4, 0},
        {0, 7, 8, 0},
        {-10, 6, 4, -15},
        {-3, 5, 4, -4},
        {-1, 2, 4, -1},
        {-1, 1, 4, 0},
        {-3, 7, 8, -3},
        {3, -5, 4, -4},
        {-3, -5, 4, 4},
        {-7, 13, 8, -11},
        {7, 13, 8, 11},
        {INT32_MAX, 4, 8, 1073741824},
        {INT32_MIN, 4, 8, -1073741824},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " * " << c.numerator << " / " << c.denominator;
}

// Base units of 7 × 13 pixels (those of the desktop's dialog font), and rectangles of the
// template in them.
TEST(DialogUnits, BaseUnitsAndRectanglesInPixels) {
    constexpr DialogUnits units = DialogUnits::FromMeasures(346, 13);
    static_assert(units.baseX == 7 && units.baseY == 13);
    // Half the average width, rounded half up: 13.3 / 2 gives 7, 12.9 / 2 gives 6.
    static_assert(DialogUnits::FromMeasures(26 * 13, 10).baseX == 7);
    static_assert(DialogUnits::FromMeasures(26 * 13 - 1, 10).baseX == 6);
    const PixelRect r = units.ToPixels(85, 17, 40, 14);
    EXPECT_EQ(r.x, 149); // 85 * 7 / 4 = 148.75
    EXPECT_EQ(r.y, 28);  // 17 * 13 / 8 = 27.625
    EXPECT_EQ(r.cx, 70);
    EXPECT_EQ(r.cy, 23);                           // 22.75
    EXPECT_EQ(units.ToPixels(-3, -5, 0, 0).x, -5); // -5.25
    EXPECT_EQ(units.ToPixels(-3, -5, 0, 0).y, -8); // -8.125
}

} // namespace
