// SPDX-License-Identifier: MIT
#include "ReadsBack.h"

#include "Exactness.h"
#include "convert/Conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace explain {

namespace {

// 10^0 to 10^18.
constexpr auto kPowers = [] {
    std::array<std::uint64_t, 19> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

std::uint64_t Power(int e) {
    return kPowers[static_cast<std::size_t>(e)];
}

// k * 10^q in fixed notation, k's n digits without a fraction's trailing zeros: "816.9375",
// "100000", "0.05".
std::string Fixed(std::uint64_t k, int n, int q) {
    std::string digits(static_cast<std::size_t>(n), '0');
    for (auto at = digits.rbegin(); at != digits.rend(); ++at, k /= 10)
        *at = static_cast<char>('0' + k % 10);
    if (q >= 0)
        return digits + std::string(static_cast<std::size_t>(q), '0');
    const auto fraction = static_cast<std::size_t>(-q);
    if (digits.size() <= fraction)
        digits.insert(0, fraction - digits.size() + 1, '0');
    digits.insert(digits.size() - fraction, 1, '.');
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.')
        digits.pop_back();
    return digits;
}

// An exact decimal expansion (ExactDecimal's form, not zero) rounded half to even to 17
// significant digits: m * 10^(exponent - 16), 10^16 <= m < 10^17.
std::pair<std::uint64_t, int> SeventeenDigits(std::string_view exact) {
    const std::size_t point = std::min(exact.find('.'), exact.size());
    // The first digit that is no zero: past "0." the zeros before a small value's digits (over
    // 300 for a subnormal) eight a step.
    std::size_t first = 0;
    if (exact.starts_with("0.")) {
        for (first = 2; first + 8 <= exact.size(); first += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, exact.data() + first, sizeof eight);
            if (eight != 0x3030'3030'3030'3030U) // eight '0's
                break;
        }
    }
    while (first < exact.size() && (exact[first] == '0' || exact[first] == '.'))
        ++first;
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
    bool sticky = false;
    for (std::size_t j = at + 1; j < exact.size() && !sticky; ++j)
        sticky = exact[j] != '0' && exact[j] != '.';
    if (next > 5 || (next == 5 && (sticky || m % 2 == 1)))
        ++m;
    if (m == kPowers[17]) {
        m = kPowers[16];
        ++exponent;
    }
    return {m, exponent};
}

// A decimal's first digits: k, their n digits from the place 10^lead down, and the reader's
// sum of them.
struct Prefix {
    double sum;
    std::uint64_t k;
    int lead;
};

} // namespace

// The search. Numerello's reader sums a decimal's places most significant first from +0.0, one
// CConversion::AddDecimalPlace a digit. Every step is monotonic in the sum it is given and in
// its digit (rounding is), and adds a product that is not negative, so:
//   - a decimal reads at least the sum of its first digits: a prefix whose sum is above the
//     value has no completion that reads back;
//   - raising any one digit never lowers the read: of all completions of a prefix, the one with
//     nines in every later place (up to 17 digits in all) reads the most, and when even that
//     reads below the value no completion of the prefix reads back.
// So the decimals are walked by length, one digit more a level, keeping only the prefixes whose
// least and greatest completions enclose the value; the first level with a decimal that reads
// back holds every one of that length. Nothing is left untried, and no window of the reader's
// error is needed. A decimal's first place is next to the value's: one beginning two places
// above reads at least the double nearest that power of ten, which is above the value; one
// beginning two places below reads at most 17 nines there, about a tenth of the value, plus at
// most 17 roundings of half the least subnormal, which matter only where every such place
// weighs nothing (below 10^-323).
std::optional<std::string> ShortestNumerelloReadsBack(double value, std::string_view exactDecimal) {
    if (value == 0)
        return "0";
    // value to 17 significant digits, m * 10^(exponent - 16) with 10^16 <= m < 10^17, rounded
    // half to even from its exact decimal expansion: the decimals that read back are compared
    // by their distance from it, in units of its last digit (or tenths of them), in integers.
    const std::string ownExact = exactDecimal.empty() ? ExactDecimal(value) : std::string();
    const std::string_view exact = exactDecimal.empty() ? std::string_view(ownExact) : exactDecimal;
    const auto [m, exponent] = SeventeenDigits(exact);
    const auto weight = [](std::ptrdiff_t at) { return CConversion::AddDecimalPlace(+0.0, 1, at); };
    // Whether a prefix of n digits has a completion to kReadsBackDigits that reads the value or
    // more: whether its nines do (above). They add R = 10^(lead - n + 1) - 10^(lead - 16) in
    // all; each of their at most 16 steps rounds its weight, its product and its sum, each by at
    // most 2^-53 of itself or half the least subnormal, so the read is within
    // (sum + R) * 2^-48.8 + 2^-1067 of sum + R. Computing R and sum + R rounds by at most
    // 2^-50 of them more, so a value outside (sum + R) (1 -+ 2^-46) -+ 2^-1064 is decided
    // there; inside, which is rare but where the last places are (and there the nines are
    // few), the nines are summed, stopping once the sum reaches the value.
    const auto reachesValue = [value, &weight](const Prefix& prefix, int n) {
        const double all =
            prefix.sum + (weight(prefix.lead - n + 1) - weight(prefix.lead - kReadsBackDigits + 1));
        if (all * (1 + 0x1p-46) + 0x1p-1064 < value)
            return false;
        if (all * (1 - 0x1p-46) - 0x1p-1064 >= value)
            return true;
        double sum = prefix.sum;
        for (int j = n; j < kReadsBackDigits && sum < value; ++j)
            sum = CConversion::AddDecimalPlace(sum, 9, prefix.lead - j);
        return sum >= value;
    };
    // The levels' prefixes: few (at most 3 on 900,000 values of every magnitude, next to the
    // smallest normal value and next to decimals ending in nines), so room for 16 is made at
    // once, not grown to from one.
    std::vector<Prefix> level;
    std::vector<Prefix> next;
    level.reserve(16);
    next.reserve(16);
    for (int lead = exponent + 1; lead >= exponent - 1; --lead)
        level.push_back({+0.0, 0, lead});
    for (int n = 1; n <= kReadsBackDigits && !level.empty(); ++n) {
        // Each prefix's next digit, down from the highest whose sum does not pass the value:
        // keep those whose greatest completion still reaches it; below the first that does
        // not, none does (the greatest completion falls with the digit).
        next.clear();
        std::optional<std::pair<std::uint64_t, Prefix>> best; // distance, decimal
        for (const Prefix& prefix : level) {
            const std::ptrdiff_t at = prefix.lead - n + 1;
            const std::int32_t least = n == 1 ? 1 : 0;
            const auto sum = [&prefix, at](std::int32_t d) {
                return d == 0 ? prefix.sum : CConversion::AddDecimalPlace(prefix.sum, d, at);
            };
            // The first digit to try: an estimate from the place's weight, raised while the digit
            // above does not pass the value either (the sums rise with the digit).
            const double w = weight(at);
            const double estimate = w > 0 ? (value - prefix.sum) / w : 9;
            std::int32_t d = estimate >= 8      ? 9
                             : estimate < least ? least
                                                : static_cast<std::int32_t>(estimate) + 1;
            while (d < 9 && sum(d + 1) <= value)
                ++d;
            for (; d >= least; --d) {
                const Prefix longer{sum(d), prefix.k * 10 + static_cast<std::uint64_t>(d),
                                    prefix.lead};
                if (longer.sum > value)
                    continue;
                if (longer.sum == value && d != 0) {
                    // Reads back. Its distance from the value in units of m's last digit: it is
                    // k * 10^(17 - n + shift) units, shift its first place's offset from the
                    // value's (tenths of units when that is -1: 17 digits a place below).
                    const int places = 17 - n + (prefix.lead - exponent);
                    const std::uint64_t at10 = places >= 0 ? longer.k * Power(places) : longer.k;
                    const std::uint64_t centre = places >= 0 ? m : m * 10;
                    std::uint64_t distance = at10 > centre ? at10 - centre : centre - at10;
                    if (places < 0)
                        distance /= 10;
                    // The nearest; of two as near, the lesser k, then the lower first place.
                    if (!best || distance < best->first ||
                        (distance == best->first &&
                         (longer.k < best->second.k ||
                          (longer.k == best->second.k && longer.lead < best->second.lead))))
                        best.emplace(distance, longer);
                    continue;
                }
                if (n == kReadsBackDigits || !reachesValue(longer, n))
                    break;
                next.push_back(longer);
            }
        }
        if (best)
            return Fixed(best->second.k, n, best->second.lead - n + 1);
        std::swap(level, next);
    }
    return std::nullopt;
}

} // namespace explain
