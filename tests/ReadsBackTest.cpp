// SPDX-License-Identifier: MIT
// The numeral --explain offers to retype: Numerello's own reader reads it back to the double, it
// is plain fixed notation, and no decimal with fewer significant digits reads back, searched
// here in a window of twice the reader's worst error, and three units of the last digit more
// (the 2,048 nearest of each length at most); and it is never longer than a numeral known to
// read back.

#include "explain/ReadsBack.h"
#include "convert/Conversion.h"
#include "explain/Exactness.h"
#include "platform/text/BitCast.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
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

// k * 10^q written out with a point where q < 0.
std::string Decimal(const std::string& digits, int q) {
    if (q >= 0)
        return digits + std::string(static_cast<std::size_t>(q), '0');
    std::string numeral = digits;
    const auto fraction = static_cast<std::size_t>(-q);
    if (numeral.size() <= fraction)
        numeral.insert(0, fraction - numeral.size() + 1, '0');
    numeral.insert(numeral.size() - fraction, 1, '.');
    return numeral;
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
            const std::string digits = std::to_string(k);
            if (static_cast<int>(digits.size()) != n)
                continue;
            numerals.push_back(Decimal(digits, q));
        }
    }
    return numerals;
}

// Fixed-notation decimals (digits and at most one point) as exact numbers: a's sign against b.
int Compare(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& x) {
        const std::size_t point = std::min(x.find('.'), x.size());
        std::string whole = x.substr(0, point);
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
        return std::pair(whole, point < x.size() ? x.substr(point + 1) : std::string());
    };
    auto [aWhole, aFraction] = split(a);
    auto [bWhole, bFraction] = split(b);
    if (aWhole.size() != bWhole.size())
        return aWhole.size() < bWhole.size() ? -1 : 1;
    const std::size_t places = std::max(aFraction.size(), bFraction.size());
    aFraction.resize(places, '0');
    bFraction.resize(places, '0');
    const int order = (aWhole + aFraction).compare(bWhole + bFraction);
    return (order > 0) - (order < 0);
}

// (a + b) / 2, exactly, in fixed notation.
std::string Midpoint(const std::string& a, const std::string& b) {
    const auto fractionOf = [](const std::string& x) {
        const std::size_t point = x.find('.');
        return point == std::string::npos ? 0 : x.size() - point - 1;
    };
    // Both as integers of the same places, one place more for the half.
    const std::size_t places = std::max(fractionOf(a), fractionOf(b)) + 1;
    const auto integer = [&](std::string x) {
        x.append(places - fractionOf(x), '0');
        x.erase(std::remove(x.begin(), x.end(), '.'), x.end());
        return std::string(x.rbegin(), x.rend()); // the last digit first
    };
    const std::string x = integer(a);
    const std::string y = integer(b);
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(x.size(), y.size()) || carry != 0; ++i) {
        const int digit = (i < x.size() ? x[i] - '0' : 0) + (i < y.size() ? y[i] - '0' : 0) + carry;
        sum += static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    std::string half;
    int rest = 0;
    for (auto at = sum.rbegin(); at != sum.rend(); ++at) { // the first digit first
        const int digit = rest * 10 + (*at - '0');
        half += static_cast<char>('0' + digit / 2);
        rest = digit % 2;
    } // rest is 0: the sum's last digit is 0, one place more than either numeral has
    half.insert(half.size() - places, 1, '.');
    return half;
}

void Check(double value) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << value);
    const std::optional<std::string> shortest = explain::ShortestNumerelloReadsBack(value);
    const int found = shortest ? SignificantDigits(*shortest) : explain::kReadsBackDigits + 1;
    if (shortest) {
        EXPECT_TRUE(Same(NumerelloReads(*shortest), value)) << *shortest;
        EXPECT_EQ(shortest->find_first_not_of("0123456789."), std::string::npos) << *shortest;
        EXPECT_LE(std::count(shortest->begin(), shortest->end(), '.'), 1) << *shortest;
    }
    const auto bits = BitCast<std::uint64_t>(value);
    const double gap = value == std::numeric_limits<double>::max()
                           ? value - BitCast<double>(bits - 1)
                           : BitCast<double>(bits + 1) - value;
    for (int n = 1; n < found && n <= explain::kReadsBackDigits; ++n) {
        // Twice the reader's error, (n + 2) gaps, in units of the n-th digit (value / 10^(n-1)
        // or more), and three units more.
        double digit = 1;
        for (int i = 1; i < n; ++i)
            digit *= 10;
        // (Below 10^-290, where places reach the subnormal weights, the reader's roundings are
        // up to about 6 gaps a place, and the check goes as far as twice that.)
        const double gaps = value < 1e-290 ? 6 * n + 2 : n + 2;
        const double window = 2 * gaps * gap / value * digit * 10 + 3;
        const auto units = static_cast<std::uint64_t>(window < 2048 ? window : 2048);
        for (const std::string& numeral : Around(value, n, units))
            ASSERT_FALSE(Same(NumerelloReads(numeral), value))
                << numeral << " has " << n << " digits, fewer than " << found;
    }
    if (!shortest)
        return;
    // Of the decimals of its length that read back, the nearest (as near as any).
    double digit = 1;
    for (int i = 1; i < found; ++i)
        digit *= 10;
    const double gaps = value < 1e-290 ? 6 * found + 2 : found + 2;
    const double window = 2 * gaps * gap / value * digit * 10 + 3;
    const std::string exact = explain::ExactDecimal(value);
    for (const std::string& numeral :
         Around(value, found, static_cast<std::uint64_t>(window < 2048 ? window : 2048))) {
        if (!Same(NumerelloReads(numeral), value))
            continue;
        const int side = Compare(*shortest, numeral);
        const int middle = Compare(exact, Midpoint(*shortest, numeral));
        EXPECT_FALSE((side < 0 && middle > 0) || (side > 0 && middle < 0))
            << numeral << " is nearer than " << *shortest;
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
    // Next to the smallest normal value, where the places of a 17-digit decimal weigh
    // subnormal powers of ten: the largest subnormals and the smallest normals.
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t biased = random() % 24; // 2^-1022 to 2^-1000, and subnormals
        std::uint64_t significand = random() & 0x000F'FFFF'FFFF'FFFFU;
        if (biased == 0)
            significand |= 0x0008'0000'0000'0000U; // 2^-1023 and more
        values.push_back(BitCast<double>(biased << 52 | significand));
    }
    // The values of decimals ending in nines, and their neighbours: the reads of the prefixes
    // just above and below them are next to the value, where the bounds on what a prefix can
    // still read are tightest.
    for (int i = 0; i < 300; ++i) {
        const int n = 2 + static_cast<int>(random() % 16);
        const int nines = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(n - 1));
        std::string digits(1, static_cast<char>('1' + random() % 9));
        for (int j = 1; j < n; ++j)
            digits += j >= n - nines ? '9' : static_cast<char>('0' + random() % 10);
        const int q = static_cast<int>(random() % 600) - 330;
        const double read = *NumerelloReads(Decimal(digits, q));
        const double neighbours[] = {read, std::nextafter(read, 0.0), std::nextafter(read, 1e300)};
        values.push_back(neighbours[i % 3]);
    }
    int none = 0;
    for (const double value : values) {
        Check(value);
        none += explain::ShortestNumerelloReadsBack(value) ? 0 : 1;
    }
    EXPECT_EQ(explain::ShortestNumerelloReadsBack(0.0), "0");
    RecordProperty("values without a numeral of up to 17 digits", none);
}

TEST(ReadsBack, NoLongerThanANumeralThatReadsBack) {
    // Any n-digit decimal reads back to what Numerello reads it as, so the answer for that
    // value has n digits or fewer: a search window narrower than the reader's error misses it.
    // The reader's errors are largest for long numerals, and where the places of a 17-digit
    // decimal weigh subnormal powers of ten (below 10^-290).
    std::mt19937_64 random(1912);
    int longer = 0;
    for (int i = 0; i < 20000 && longer < 5; ++i) {
        const int n = 10 + static_cast<int>(random() % 8);
        std::string digits(1, static_cast<char>('1' + random() % 9));
        for (int j = 1; j < n; ++j)
            digits += static_cast<char>('0' + random() % 10);
        const int q = i % 2 == 0 ? -static_cast<int>(random() % 20) - 1
                                 : -307 - static_cast<int>(random() % 12);
        const std::string numeral = Decimal(digits, q);
        const std::optional<double> value = NumerelloReads(numeral);
        ASSERT_TRUE(value) << numeral;
        const std::optional<std::string> shortest = explain::ShortestNumerelloReadsBack(*value);
        if (!shortest || SignificantDigits(*shortest) > SignificantDigits(numeral)) {
            ++longer;
            ADD_FAILURE() << numeral << " reads back to " << std::hexfloat << *value
                          << ", but the answer is " << shortest.value_or("none");
        }
    }
}

} // namespace
