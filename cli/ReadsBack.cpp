// SPDX-License-Identifier: MIT
#include "ReadsBack.h"

#include "convert/Conversion.h"
#include "platform/text/BitCast.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace cli {

namespace {

constexpr std::uint64_t kNearest = 1024;

// The gap from value to the next double up (down from the largest finite one): one unit in the
// last place, exact.
double Gap(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    if (value == std::numeric_limits<double>::max())
        return value - BitCast<double>(bits - 1);
    return BitCast<double>(bits + 1) - value;
}

// k * 10^q in fixed notation, without a fraction's trailing zeros: "816.9375", "100000", "0.05".
std::string Fixed(std::uint64_t k, int q) {
    std::string digits = std::to_string(k);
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

// Numerello's own decimal reader, on fields of its own.
class NumerelloReader {
public:
    bool ReadsTo(const std::string& numeral, double value) {
        text::DecodeUtf8(numeral, m_fields.m_strInput);
        m_fields.ReadDecimal();
        return !(m_fields.m_strDecimal == Text(CConversion::kErrore)) &&
               BitCast<std::uint64_t>(m_fields.m_dValue) == BitCast<std::uint64_t>(value);
    }

private:
    CConversion m_fields;
};

} // namespace

std::optional<std::string> ShortestNumerelloReadsBack(double value) {
    if (value == 0)
        return "0";
    NumerelloReader reader;
    const double gap = Gap(value);
    // value to 17 significant digits, m * 10^(exponent - 16) with 10^16 <= m < 10^17, exactly
    // rounded (the C++ library): every distance below is measured in units of its last digit,
    // in integers.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
    std::uint64_t m = 0;
    const char* c = buffer;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            m = m * 10 + static_cast<std::uint64_t>(*c - '0');
    int exponent = 0;
    std::from_chars(c + 1 + (c[1] == '+'), written.ptr, exponent);
    std::uint64_t power[19] = {1};
    for (int i = 1; i < 19; ++i)
        power[i] = power[i - 1] * 10;
    struct Candidate {
        std::uint64_t distance; // from m, in units of its last digit
        std::uint64_t k;
        int shift;
        bool operator<(const Candidate& other) const {
            return distance != other.distance ? distance < other.distance : k < other.k;
        }
    };
    std::vector<Candidate> candidates;
    for (int n = 1; n <= kReadsBackDigits; ++n) {
        // The window: the reader adds at most n products, each of a digit and a power of ten,
        // most significant first. Every power, product and sum is rounded once, so the sum of an
        // n-digit decimal d lies within (n + 1) * 2^-53 * d of d (to first order), below
        // (n + 1) gaps of value when the sum is value (2^-53 * d is about value's gap or less; a
        // subnormal's roundings are absolute, half a gap each). So every n-digit decimal that
        // reads back lies within (n + 2) gaps of value, and each of them is tried.
        // In units u of m's last digit: value is m + e units with |e| <= 1/2, so u is at least
        // value / (m + 1); and half a unit more for e.
        const double window = (n + 2) * gap / value * static_cast<double>(m + 1) * (1 + 0x1p-40);
        const auto reach = static_cast<std::uint64_t>(window + 0.5);
        // An n-digit decimal k * 10^(exponent + shift - n + 1) next to value: shift 0 in value's
        // decade, -1 and 1 in the decades below and above, next to a power of ten. In units u
        // it is k * 10^(17 - n + shift), compared with m (both times 10 for the one place finer
        // than u, n = 17 and shift -1). Tried nearest first: the first that reads back is the
        // answer.
        candidates.clear();
        for (int shift = -1; shift <= 1; ++shift) {
            const int places = 17 - n + shift;
            const std::uint64_t scale = places >= 0 ? power[places] : 1;
            const std::uint64_t centre = places >= 0 ? m : m * 10;
            const std::uint64_t tolerance = places >= 0 ? reach : reach * 10 + 9;
            std::uint64_t from = std::max(
                power[n - 1], centre > tolerance ? (centre - tolerance + scale - 1) / scale : 0);
            std::uint64_t to = std::min(power[n] - 1, (centre + tolerance) / scale);
            // At most kNearest a grid, around the centre: every candidate of a normal value
            // (its window is at most 19 gaps, below 422 units of the 17th digit, so 845
            // candidates), the nearest of a subnormal's, whose gap is a larger part of it.
            const std::uint64_t middle = centre / scale;
            if (to >= from && to - from >= kNearest) {
                from = std::max(from, middle > kNearest / 2 ? middle - kNearest / 2 : 0);
                to = std::min(to, from + kNearest - 1);
            }
            for (std::uint64_t k = from; k <= to; ++k) {
                if (n > 1 && k % 10 == 0)
                    continue; // a shorter decimal, tried before
                const std::uint64_t at = k * scale;
                const std::uint64_t distance = at > centre ? at - centre : centre - at;
                // (on the finer grid distances are ten times as long: compared as they are)
                candidates.push_back({places >= 0 ? distance : distance / 10, k, shift});
            }
        }
        // The nearest is usually the answer where there is one: tried before the rest are
        // sorted.
        const auto nearest = std::min_element(candidates.begin(), candidates.end());
        if (nearest != candidates.end()) {
            const std::string numeral = Fixed(nearest->k, exponent + nearest->shift - n + 1);
            if (reader.ReadsTo(numeral, value))
                return numeral;
            candidates.erase(nearest);
        }
        std::sort(candidates.begin(), candidates.end());
        for (const Candidate& candidate : candidates) {
            const std::string numeral = Fixed(candidate.k, exponent + candidate.shift - n + 1);
            if (reader.ReadsTo(numeral, value))
                return numeral;
        }
    }
    return std::nullopt;
}

} // namespace cli
