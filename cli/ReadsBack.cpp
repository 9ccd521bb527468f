// SPDX-License-Identifier: MIT
#include "ReadsBack.h"

#include "convert/Conversion.h"
#include "platform/text/BitCast.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace cli {

namespace {

constexpr std::uint64_t kNearest = 1024;

// 10^0 to 10^18.
constexpr auto kPowers = [] {
    std::array<std::uint64_t, 19> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// The gap from value to the next double up (down from the largest finite one): one unit in the
// last place, exact.
double Gap(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    if (value == std::numeric_limits<double>::max())
        return value - BitCast<double>(bits - 1);
    return BitCast<double>(bits + 1) - value;
}

// k * 10^q in fixed notation, without a fraction's trailing zeros: "816.9375", "100000", "0.05".
// The characters go to out, which holds kFixedLength; their count is returned.
// The longest: "0." and 341 places (17 digits ending at 10^-341, below the least subnormal).
constexpr std::size_t kFixedLength = 360;
std::size_t Fixed(std::uint64_t k, int q, char16_t* out) {
    char digits[24];
    const auto n =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, k).ptr - digits);
    std::size_t length = 0;
    if (q >= 0) {
        for (std::size_t i = 0; i < n; ++i)
            out[length++] = static_cast<char16_t>(digits[i]);
        for (int i = 0; i < q; ++i)
            out[length++] = u'0';
        return length;
    }
    const auto fraction = static_cast<std::size_t>(-q);
    // Digits before the point; then zeros and the rest of the digits after it.
    const std::size_t whole = n > fraction ? n - fraction : 0;
    for (std::size_t i = 0; i < whole; ++i)
        out[length++] = static_cast<char16_t>(digits[i]);
    if (whole == 0)
        out[length++] = u'0';
    out[length++] = u'.';
    for (std::size_t i = n; i < fraction; ++i)
        out[length++] = u'0';
    for (std::size_t i = whole; i < n; ++i)
        out[length++] = static_cast<char16_t>(digits[i]);
    while (out[length - 1] == u'0')
        --length;
    if (out[length - 1] == u'.')
        --length;
    return length;
}

// One grid of n-digit decimals k * scale next to the centre (all in units of m's last digit, or
// tenths of them), walked nearest first: one cursor down from the centre, one up.
struct Grid {
    std::uint64_t scale = 1;
    std::uint64_t centre = 0;
    bool finer = false; // distances in tenths of a unit
    int shift = 0;
    std::uint64_t down = 0, downEnd = 0; // next k below (or at) the centre, and one past the last
    std::uint64_t up = 0, upEnd = 0;     // next k above the centre, and one past the last

    // The distance of k * scale from the centre, in units (a tenth's rest dropped, as compared).
    std::uint64_t Distance(std::uint64_t k) const {
        const std::uint64_t at = k * scale;
        const std::uint64_t d = at > centre ? at - centre : centre - at;
        return finer ? d / 10 : d;
    }
};

// The order of the walk: distance, then k, then the grid (for a tie between grids).
struct Next {
    std::uint64_t distance;
    std::uint64_t k;
    int shift;
    bool operator<(const Next& other) const {
        if (distance != other.distance)
            return distance < other.distance;
        return k != other.k ? k < other.k : shift < other.shift;
    }
};

} // namespace

std::optional<std::string> ShortestNumerelloReadsBack(double value) {
    if (value == 0)
        return "0";
    const double gap = Gap(value);
    // value to 17 significant digits, m * 10^(exponent - 16) with 10^16 <= m < 10^17, exactly
    // rounded (the C++ library): every distance below is measured in units of its last digit,
    // in integers.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
    // "d.ddddddddddddddddde+x": the first digit, the sixteen after the point, the exponent.
    std::uint64_t rest = 0;
    std::from_chars(buffer + 2, buffer + 18, rest);
    const std::uint64_t m = static_cast<std::uint64_t>(buffer[0] - '0') * kPowers[16] + rest;
    int exponent = 0;
    std::from_chars(buffer + 19 + (buffer[19] == '+'), written.ptr, exponent);
    const auto& power = kPowers;
    const bool tiny = exponent < -290;
    char16_t numeral[kFixedLength];
    for (int n = 1; n <= kReadsBackDigits; ++n) {
        // The window. The reader adds at most n products d_j * w_j (w_j the double nearest the
        // place's power of ten), most significant first, to an exact start (zero, or an integer
        // part below 10^15); a decimal x that reads back to value has every partial sum at most
        // value (the addends are positive and rounding is monotonic), so:
        //   - each of the at most n sums is rounded by at most half of value's gap;
        //   - the products' roundings add up to at most 2^-53 * x, and the weights' errors,
        //     times their digits, to at most 2^-53 * x as well, while every weight is normal;
        //     2^-53 * value is below value's gap (value < 2^(e+1), its gap 2^(e-52)), and x is
        //     within a few gaps of value (the factor 1 + 2^-40 below).
        // So x lies within (n / 2 + 2) gaps of value. Below 10^-290 a 17-digit decimal's places
        // reach the subnormal weights (below 10^-307), each off by up to half of 2^-1074, times
        // a digit up to 9, and its product rounded by up to half of 2^-1074 as well: 5 * 2^-1074
        // more a place, which is 5 gaps a place for the smallest normal values and the
        // subnormal ones, and almost nothing at 10^-300.
        // In units u of m's last digit: value is m + e units with |e| <= 1/2, so u is at least
        // value / (m + 1); and half a unit more for e.
        const double gaps = n / 2.0 + 2 + (tiny ? 5 * n * 0x1p-1074 / gap : 0);
        const double window = gaps * gap / value * static_cast<double>(m + 1) * (1 + 0x1p-40);
        const auto reach = static_cast<std::uint64_t>(window + 0.5);
        // An n-digit decimal k * 10^(exponent + shift - n + 1) next to value: shift 0 in value's
        // decade, -1 and 1 in the decades below and above, next to a power of ten. In units u
        // it is k * 10^(17 - n + shift), compared with m (both times 10 for the one place finer
        // than u, n = 17 and shift -1).
        Grid grids[3];
        for (int shift = -1; shift <= 1; ++shift) {
            Grid& grid = grids[shift + 1];
            // The decades below and above (10^16 <= m < 10^17 units) hold no decimal within
            // reach unless m is that near their edge; the bounds below would find them empty.
            if ((shift < 0 && m - power[16] > reach) || (shift > 0 && power[17] - m > reach))
                continue;
            const int places = 17 - n + shift;
            grid.shift = shift;
            grid.finer = places < 0;
            grid.scale = places >= 0 ? power[places] : 1;
            grid.centre = places >= 0 ? m : m * 10;
            const std::uint64_t tolerance = places >= 0 ? reach : reach * 10 + 9;
            std::uint64_t from =
                std::max(power[n - 1], grid.centre > tolerance
                                           ? (grid.centre - tolerance + grid.scale - 1) / grid.scale
                                           : 0);
            std::uint64_t to = std::min(power[n] - 1, (grid.centre + tolerance) / grid.scale);
            // At most kNearest a grid, around the centre. A gap is at most 2^-52 * 10^17 (22.3)
            // units, so from 10^-290 up a window is at most 234 units each side, 469 decimals:
            // all are tried. Below, where the windows of the smallest normal values and of the
            // subnormal ones (whose gap is a larger part of them) are wider, the 1,024 nearest.
            const std::uint64_t middle = grid.centre / grid.scale;
            if (to >= from && to - from >= kNearest) {
                from = std::max(from, middle > kNearest / 2 ? middle - kNearest / 2 : 0);
                to = std::min(to, from + kNearest - 1);
            }
            if (to < from)
                continue; // down == downEnd and up == upEnd: an empty grid
            // Down from min(middle, to) to from; up from max(middle + 1, from) to to.
            const std::uint64_t split = std::clamp(middle, from - 1, to);
            grid.down = split;
            grid.downEnd = from - 1;
            grid.up = split + 1;
            grid.upEnd = to + 1;
        }
        // Nearest first: the first that reads back is the answer. Each step takes the nearest
        // of the six cursors' decimals; a multiple of ten is a shorter decimal, tried before.
        for (;;) {
            Next best{std::numeric_limits<std::uint64_t>::max(), 0, 0};
            Grid* from = nullptr;
            bool downward = false;
            for (Grid& grid : grids) {
                if (n > 1) {
                    while (grid.down != grid.downEnd && grid.down % 10 == 0)
                        --grid.down;
                    while (grid.up != grid.upEnd && grid.up % 10 == 0)
                        ++grid.up;
                }
                if (grid.down != grid.downEnd) {
                    const Next next{grid.Distance(grid.down), grid.down, grid.shift};
                    if (from == nullptr || next < best)
                        best = next, from = &grid, downward = true;
                }
                if (grid.up != grid.upEnd) {
                    const Next next{grid.Distance(grid.up), grid.up, grid.shift};
                    if (from == nullptr || next < best)
                        best = next, from = &grid, downward = false;
                }
            }
            if (from == nullptr)
                break;
            if (downward)
                --from->down;
            else
                ++from->up;
            const std::size_t length = Fixed(best.k, exponent + best.shift - n + 1, numeral);
            double read = 0;
            if (CConversion::DecimalValue({numeral, length}, read) &&
                BitCast<std::uint64_t>(read) == BitCast<std::uint64_t>(value)) {
                std::string text(length, '0');
                std::copy(numeral, numeral + length, text.begin());
                return text;
            }
        }
    }
    return std::nullopt;
}

} // namespace cli
