// SPDX-License-Identifier: MIT
// The numeral --explain offers to retype: Numerello's own reader reads it back to the double, it
// is plain fixed notation, and no decimal with fewer significant digits reads back, searched
// here in a window twice as wide as the search's own, and three units of the last digit more
// (for a subnormal value, the 2,048 nearest of each length).

#include "cli/ReadsBack.h"
#include "convert/Conversion.h"
#include "platform/text/BitCast.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// What Numerello's decimal reader makes of a numeral; nullopt for "Errore".
std::optional<double> NumerelloReads(const std::string& numeral) {
    CConversion fields;
    text::DecodeUtf8(numeral, fields.m_strInput);
    fields.ReadDecimal();
    if (fields.m_strDecimal == Text(CConversion::kErrore))
        return std::nullopt;
    return fields.m_dValue;
}

bool Same(std::optional<double> read, double value) {
    return read && BitCast<std::uint64_t>(*read) == BitCast<std::uint64_t>(value);
}

int SignificantDigits(const std::string& numeral) {
    std::string digits;
    for (const char c : numeral)
        if (c != '.')
            digits += c;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 1;
    const auto last = digits.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

// Every decimal of n significant digits k * 10^q within `units` of the grid's nearest to value,
// in each of the three grids next to value's exponent, formatted from the C++ library's own
// scientific text (independent of the search's formatting).
std::vector<std::string> Around(double value, int n, std::uint64_t units) {
    std::vector<std::string> numerals;
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, n - 1);
    const std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const int exponent = std::stoi(text.substr(e + 1));
    const std::uint64_t centre = std::stoull(mantissa);
    for (int shift = -1; shift <= 1; ++shift) {
        // The same neighbourhood on the grid one place finer or coarser.
        const std::uint64_t middle = shift == 0 ? centre : shift < 0 ? centre * 10 : centre / 10;
        const int q = exponent - n + 1 + shift;
        for (std::uint64_t k = middle > units ? middle - units : 1; k <= middle + units; ++k) {
            std::string digits = std::to_string(k);
            if (static_cast<int>(digits.size()) != n)
                continue;
            // k * 10^q written out with a point, as Numerello takes it.
            std::string numeral;
            if (q >= 0) {
                numeral = digits + std::string(static_cast<std::size_t>(q), '0');
            } else {
                const auto fraction = static_cast<std::size_t>(-q);
                if (digits.size() <= fraction)
                    digits.insert(0, fraction - digits.size() + 1, '0');
                numeral = digits.substr(0, digits.size() - fraction) + "." +
                          digits.substr(digits.size() - fraction);
            }
            numerals.push_back(numeral);
        }
    }
    return numerals;
}

void Check(double value) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << value);
    const std::optional<std::string> shortest = cli::ShortestNumerelloReadsBack(value);
    const int found = shortest ? SignificantDigits(*shortest) : cli::kReadsBackDigits + 1;
    if (shortest) {
        EXPECT_TRUE(Same(NumerelloReads(*shortest), value)) << *shortest;
        EXPECT_EQ(shortest->find_first_not_of("0123456789."), std::string::npos) << *shortest;
        EXPECT_LE(std::count(shortest->begin(), shortest->end(), '.'), 1) << *shortest;
    }
    const auto bits = BitCast<std::uint64_t>(value);
    const double gap = value == std::numeric_limits<double>::max()
                           ? value - BitCast<double>(bits - 1)
                           : BitCast<double>(bits + 1) - value;
    for (int n = 1; n < found && n <= cli::kReadsBackDigits; ++n) {
        // The search's window, (n + 2) gaps, in units of the n-th digit (value / 10^(n-1) or
        // more), twice, and three units more.
        double digit = 1;
        for (int i = 1; i < n; ++i)
            digit *= 10;
        // (The search tries at most the 1,024 nearest a length, which covers every normal
        // value's window; a subnormal's is wider, and checked as far as twice that.)
        const double window = 2 * (n + 2) * gap / value * digit * 10 + 3;
        const auto units = static_cast<std::uint64_t>(window < 2048 ? window : 2048);
        for (const std::string& numeral : Around(value, n, units))
            ASSERT_FALSE(Same(NumerelloReads(numeral), value))
                << numeral << " has " << n << " digits, fewer than " << found;
    }
}

TEST(ReadsBack, TheShortestNumeralNumerelloReadsBack) {
    // The cases a user meets: the values of short decimals and of hexadecimal fractions, read by
    // Numerello, and of exact binary fractions; then doubles of every magnitude, and the edges.
    std::mt19937_64 random(20261219);
    std::vector<double> values = {816.9375,
                                  0.1,
                                  100000,
                                  1e23,
                                  9007199254740993.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  0.5,
                                  1.0 / 3};
    for (int i = 0; i < 200; ++i) {
        const std::string numeral =
            std::to_string(random() % 10000) + "." + std::to_string(random() % 10000);
        values.push_back(*NumerelloReads(numeral));
        values.push_back(static_cast<double>(random() % 100000) / 65536);
    }
    for (int i = 0; i < 200; ++i) {
        const double value = BitCast<double>(random() & 0x7FEF'FFFF'FFFF'FFFFU);
        values.push_back(value);
    }
    int none = 0;
    for (const double value : values) {
        Check(value);
        none += cli::ShortestNumerelloReadsBack(value) ? 0 : 1;
    }
    EXPECT_EQ(cli::ShortestNumerelloReadsBack(0.0), "0");
    RecordProperty("values without a numeral of up to 17 digits", none);
}

} // namespace
