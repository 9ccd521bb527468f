// SPDX-License-Identifier: MIT
#include "ReadsBack.h"

#include "Exactness.h"
#include "convert/Conversion.h"
#include "platform/text/BitCast.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>

namespace cli {

namespace {

// More decimals of a length than any window from kReadsBackCoarseBelow up holds (469, below).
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
// What the last call left in out: for a numeral below one, "0." and the zeros before the digits,
// which stay right for the next numeral of the same length n and exponent q.
struct Layout {
    std::size_t n = 0;
    int q = 0;
    bool belowOne = false;
};

std::size_t Fixed(std::uint64_t k, std::size_t n, int q, char16_t* out, Layout& last) {
    // k's n digits, two at a time from the last.
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (std::size_t v = 0; v < 100; ++v) {
            pairs[2 * v] = static_cast<char>('0' + v / 10);
            pairs[2 * v + 1] = static_cast<char>('0' + v % 10);
        }
        return pairs;
    }();
    char16_t digits[20];
    std::size_t i = n;
    // From the last digit, two at a time, in 32-bit pieces of eight digits (k < 10^17).
    const auto pairs = [&digits, &i](std::uint32_t piece, std::size_t count) {
        for (; count >= 2; count -= 2, piece /= 100) {
            const std::size_t at = 2 * (piece % 100);
            digits[--i] = static_cast<char16_t>(kPairs[at + 1]);
            digits[--i] = static_cast<char16_t>(kPairs[at]);
        }
        if (count == 1)
            digits[--i] = static_cast<char16_t>('0' + piece);
    };
    while (i > 8) { // (pairs moves i down)
        pairs(static_cast<std::uint32_t>(k % 100000000), 8);
        k /= 100000000;
    }
    pairs(static_cast<std::uint32_t>(k), i);
    assert(i == 0);
    if (q >= 0) {
        last.belowOne = false;
        std::fill_n(std::copy(digits, digits + n, out), q, u'0');
        return n + static_cast<std::size_t>(q);
    }
    std::size_t length = 0;
    const auto fraction = static_cast<std::size_t>(-q);
    // Digits before the point; then zeros and the rest of the digits after it.
    const std::size_t whole = n > fraction ? n - fraction : 0;
    if (whole == 0 && last.belowOne && last.n == n && last.q == q) {
        length = 2 + fraction - n; // "0." and the zeros, as the last call wrote them
    } else {
        last = {n, q, whole == 0};
        for (std::size_t j = 0; j < whole; ++j)
            out[length++] = digits[j];
        if (whole == 0)
            out[length++] = u'0';
        out[length++] = u'.';
        if (fraction > n) {
            std::fill_n(out + length, fraction - n, u'0');
            length += fraction - n;
        }
    }
    for (std::size_t j = whole; j < n; ++j)
        out[length++] = digits[j];
    while (out[length - 1] == u'0')
        --length;
    if (out[length - 1] == u'.')
        --length;
    return length;
}

// One grid of n-digit decimals k * scale next to the centre (all in units of m's last digit, or
// tenths of them), walked nearest first: one cursor down from the centre, one up.
struct Grid {
    std::uint64_t scale;
    std::uint64_t centre;
    bool finer; // distances in tenths of a unit
    int shift;
    std::uint64_t down, downEnd; // next k below (or at) the centre, and one past the last
    std::uint64_t up, upEnd;     // next k above the centre, and one past the last

    // The distance of k * scale from the centre, in units (a tenth's rest dropped, as compared).
    std::uint64_t Distance(std::uint64_t k) const {
        const std::uint64_t at = k * scale;
        const std::uint64_t d = at > centre ? at - centre : centre - at;
        return finer ? d / 10 : d;
    }
    // Moves both cursors past multiples of ten: shorter decimals, tried at their own length.
    void SkipShorter() {
        while (down != downEnd && down % 10 == 0)
            --down;
        while (up != upEnd && up % 10 == 0)
            ++up;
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

// An exact decimal expansion (ExactDecimal's form, not zero) rounded half to even to 17
// significant digits: m * 10^(exponent - 16), 10^16 <= m < 10^17.
std::pair<std::uint64_t, int> SeventeenDigits(std::string_view exact) {
    const std::size_t point = std::min(exact.find('.'), exact.size());
    const std::size_t first = exact.find_first_not_of("0.");
    int exponent =
        first < point ? static_cast<int>(point - first) - 1 : -static_cast<int>(first - point);
    std::uint64_t m = 0;
    int count = 0;
    std::size_t at = first;
    for (; at < exact.size() && count < 17; ++at)
        if (exact[at] != '.')
            m = m * 10 + static_cast<std::uint64_t>(exact[at] - '0'), ++count;
    for (; count < 17; ++count)
        m *= 10;
    // The digit after the 17th and whether any after it is no zero.
    while (at < exact.size() && exact[at] == '.')
        ++at;
    const int next = at < exact.size() ? exact[at] - '0' : 0;
    const bool sticky =
        at < exact.size() && exact.find_first_not_of("0.", at + 1) != std::string_view::npos;
    if (next > 5 || (next == 5 && (sticky || m % 2 == 1)))
        ++m;
    if (m == kPowers[17]) {
        m = kPowers[16];
        ++exponent;
    }
    return {m, exponent};
}

} // namespace

std::optional<std::string> ShortestNumerelloReadsBack(double value, std::string_view exactDecimal) {
    if (value == 0)
        return "0";
    const double gap = Gap(value);
    // value to 17 significant digits, m * 10^(exponent - 16) with 10^16 <= m < 10^17, rounded
    // half to even from its exact decimal expansion: every distance below is measured in units
    // of its last digit, in integers.
    const std::string ownExact = exactDecimal.empty() ? ExactDecimal(value) : std::string();
    const std::string_view exact = exactDecimal.empty() ? std::string_view(ownExact) : exactDecimal;
    const auto [m, exponent] = SeventeenDigits(exact);
    const auto power = [](int e) { return kPowers[static_cast<std::size_t>(e)]; };
    const bool tiny = value < kReadsBackCoarseBelow;
    const std::uint64_t nearest = tiny ? kReadsBackNearest : kNearest;
    char16_t numeral[kFixedLength];
    Layout layout;
    Grid grids[3];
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
        int count = 0; // the grids with decimals in reach
        for (int shift = -1; shift <= 1; ++shift) {
            // The decades below and above (10^16 <= m < 10^17 units) hold no decimal within
            // reach unless m is that near their edge; the bounds below would find them empty.
            if ((shift < 0 && m - power(16) > reach) || (shift > 0 && power(17) - m > reach))
                continue;
            const int places = 17 - n + shift;
            const std::uint64_t scale = places >= 0 ? power(places) : 1;
            const std::uint64_t centre = places >= 0 ? m : m * 10;
            const std::uint64_t tolerance = places >= 0 ? reach : reach * 10 + 9;
            std::uint64_t from = std::max(
                power(n - 1), centre > tolerance ? (centre - tolerance + scale - 1) / scale : 0);
            std::uint64_t to = std::min(power(n) - 1, (centre + tolerance) / scale);
            // At most `nearest` a grid, around the centre. A gap is at most 2^-52 * 10^17 (22.3)
            // units, so from 10^-290 up a window is at most 234 units each side, 469 decimals:
            // all are tried. Below, where the windows of the smallest normal values and of the
            // subnormal ones (whose gap is a larger part of them) are wider, the 256 nearest: on
            // 20,000 values there the 1,024 nearest found the same numerals.
            const std::uint64_t middle = centre / scale;
            if (to >= from && to - from >= nearest) {
                from = std::max(from, middle > nearest / 2 ? middle - nearest / 2 : 0);
                to = std::min(to, from + nearest - 1);
            }
            if (to < from)
                continue;
            // Down from min(middle, to) to from; up from max(middle + 1, from) to to.
            const std::uint64_t split = std::clamp(middle, from - 1, to);
            Grid& grid = grids[count++];
            grid = {scale, centre, places < 0, shift, split, from - 1, split + 1, to + 1};
            if (n > 1)
                grid.SkipShorter();
        }
        // Nearest first: the first that reads back is the answer. Each step takes the nearest
        // of the cursors' decimals.
        for (;;) {
            Next best{std::numeric_limits<std::uint64_t>::max(), 0, 0};
            Grid* from = nullptr;
            bool downward = false;
            for (Grid* grid = grids; grid != grids + count; ++grid) {
                if (grid->down != grid->downEnd) {
                    const Next next{grid->Distance(grid->down), grid->down, grid->shift};
                    if (from == nullptr || next < best)
                        best = next, from = grid, downward = true;
                }
                if (grid->up != grid->upEnd) {
                    const Next next{grid->Distance(grid->up), grid->up, grid->shift};
                    if (from == nullptr || next < best)
                        best = next, from = grid, downward = false;
                }
            }
            if (from == nullptr)
                break;
            if (downward)
                --from->down;
            else
                ++from->up;
            if (n > 1)
                from->SkipShorter();
            const std::size_t length = Fixed(best.k, static_cast<std::size_t>(n),
                                             exponent + best.shift - n + 1, numeral, layout);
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
