// SPDX-License-Identifier: MIT
#pragma once

// Dialog units, in which a template gives every position and size, as pixels: the rule every
// backend lays a dialog out by. A horizontal dialog unit is a quarter of the average character
// width of the dialog's font, a vertical one an eighth of its character height (base units
// baseX × baseY pixels, which each backend measures in its own font).

#include <cassert>
#include <cstdint>

// value * numerator / denominator, rounded half away from zero, in 64-bit arithmetic: how dialog
// units become pixels, negative positions included (denominator > 0; the result fits an int).
// The product of two ints fits 63 bits, and so does its negation.
constexpr int MulDiv(int value, int numerator, int denominator) {
    assert(denominator > 0);
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    const long long quotient =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    assert(quotient >= INT32_MIN && quotient <= INT32_MAX);
    return static_cast<int>(quotient);
}

struct PixelRect {
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogUnits {
    int baseX = 0;
    int baseY = 0;

    // The base units of a font from its measures: the advance of the 52 letters A to Z and a to
    // z together (half of their average width, rounded half up) and the character height.
    static constexpr DialogUnits FromMeasures(int alphabetWidth, int height) {
        return {(alphabetWidth / 26 + 1) / 2, height};
    }
    constexpr int ToPixelsX(int x) const { return MulDiv(x, baseX, 4); }
    constexpr int ToPixelsY(int y) const { return MulDiv(y, baseY, 8); }
    constexpr PixelRect ToPixels(int x, int y, int cx, int cy) const {
        return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy)};
    }
};
