// SPDX-License-Identifier: MIT
// The engine takes shortcuts that must give the very bits of the place-by-place steps: the
// exact-base reader sums the digits as one integer when they fit 53 bits, the decimal reader
// sums up to 15 integer digits as an integer and takes its weights from the table of powers,
// both readers stop the fraction early and skip zeros many at a time, and the writer computes
// each fraction digit from the fraction instead of from the previous rest. These tests run the
// plain steps beside the engine on random numerals and values.

#include "ConversionTesting.h"
#include "platform/text/BitCast.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using C = CConversion;

// The writer's steps through 32-bit integers, for values of 0 or more below 2^31.
std::string ThirtyTwoBitWriter(double value, int base) {
    const std::int32_t whole = static_cast<std::int32_t>(value);
    std::int32_t magnitude = whole < 0 ? -whole : whole;
    double rest = value - magnitude;
    std::string out;
    if (magnitude == 0)
        out = "0";
    while (magnitude != 0) {
        out.insert(out.begin(), C::DigitChar(magnitude % base));
        magnitude /= base;
    }
    out += '.';
    int written = 0;
    while (true) {
        const double scaled = rest * base;
        const std::int32_t digit = static_cast<std::int32_t>(scaled);
        rest = scaled - digit;
        out += C::DigitChar(digit);
        ++written;
        if (!(rest >= 0.000001) || written >= 15)
            break;
    }
    return out;
}

// Whether the reader gives the place-by-place sum's bits ("Errore" where it is infinite).
testing::AssertionResult ReadsAsThePlaceByPlaceSum(const std::string& numeral, int base,
                                                   void (C::*read)()) {
    C fields;
    fields.m_strInput = numeral.c_str();
    (fields.*read)();
    const double expected = PlaceByPlaceSum(numeral, base);
    if (std::isinf(expected)
            ? Narrow(fields.m_strDecimal) == "Errore"
            : BitCast<std::uint64_t>(fields.m_dValue) == BitCast<std::uint64_t>(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "base " << base << " \"" << numeral << "\" read as " << Narrow(fields.m_strDecimal);
}

TEST(Shortcut, ReadsMatchThePlaceByPlaceSum) {
    std::mt19937_64 random(20261218);
    const struct {
        int base;
        void (C::*read)();
    } readers[] = {
        {2, &C::ReadBinary}, {8, &C::ReadOctal}, {16, &C::ReadHex}, {10, &C::ReadDecimal}};
    for (const auto& reader : readers)
        for (int trial = 0; trial < 20000; ++trial) {
            // Lengths around the 53-bit edge, leading and trailing zeros, a point anywhere.
            const auto length =
                static_cast<std::size_t>(1 + random() % (trial % 3 == 0 ? 400 : 70));
            std::string numeral;
            for (std::size_t i = 0; i < length; ++i) {
                const auto roll = random() % 10;
                numeral += roll < 3
                               ? '0'
                               : "0123456789ABCDEF"[random() % static_cast<unsigned>(reader.base)];
            }
            if (random() % 4 != 0)
                numeral.insert(static_cast<std::size_t>(random() % (length + 1)), 1, '.');
            ASSERT_TRUE(ReadsAsThePlaceByPlaceSum(numeral, reader.base, reader.read));
        }
}

TEST(Shortcut, LongIntegersMatchThePlaceByPlaceSum) {
    // The integer places stop once no later place can change the sum. Every integer length in
    // each base up to well past that point (which comes after about 53 bits of digits), with
    // digits that make carries (all the largest digit), ties (a one 53 bits below the first, so
    // the place-by-place sum rounds to even there) with a last place that would break them, a
    // second one at every place, and random digits; each also with a fraction after it.
    std::mt19937_64 random(35);
    const struct {
        int base;
        int bits; // per digit, 0 for ten
        void (C::*read)();
        std::size_t longest;
    } readers[] = {{2, 1, &C::ReadBinary, 140},
                   {8, 3, &C::ReadOctal, 50},
                   {16, 4, &C::ReadHex, 40},
                   {10, 0, &C::ReadDecimal, 70}};
    int checked = 0;
    for (const auto& reader : readers) {
        const char top = "0123456789ABCDEF"[reader.base - 1];
        for (std::size_t length = 1; length <= reader.longest; ++length) {
            std::vector<std::string> numerals = {std::string(length, top)};
            std::string tie(length, '0');
            tie[0] = '1';
            // The digit that holds the bit 53 places below the first digit's one: the first
            // 54 significant bits then end in a tie. (In base ten, a 5 at the 17th place.)
            const std::size_t at = reader.bits != 0
                                       ? (53 + static_cast<std::size_t>(reader.bits) - 1) /
                                             static_cast<std::size_t>(reader.bits)
                                       : 16;
            if (at < length) {
                tie[at] =
                    reader.bits != 0
                        ? "0123456789ABCDEF"[1U
                                             << (static_cast<std::size_t>(reader.bits) * at - 53)]
                        : '5';
                numerals.push_back(tie);
                std::string broken = tie;
                broken.back() = '1';
                numerals.push_back(broken);
            }
            for (std::size_t place = 1; place < length; ++place) {
                std::string two(length, '0');
                two[0] = top;
                two[place] = top;
                numerals.push_back(two);
            }
            for (int i = 0; i < 4; ++i) {
                std::string digits(length, '0');
                for (auto& digit : digits)
                    digit = "0123456789ABCDEF"[random() % static_cast<unsigned>(reader.base)];
                digits[0] = top;
                numerals.push_back(digits);
            }
            const std::size_t count = numerals.size();
            for (std::size_t i = 0; i < count; ++i)
                numerals.push_back(numerals[i] + "." + std::string(3, top));
            for (const std::string& numeral : numerals) {
                ASSERT_TRUE(ReadsAsThePlaceByPlaceSum(numeral, reader.base, reader.read));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000);
    // Binary integers next to the top of the double range (a first one at 2^1020 to 2^1025):
    // all ones, which round up to 2^1024 where the first is at 2^1023; a tie to even (53 ones
    // and a one) and the same with a one further down; random bits.
    for (std::size_t length = 1021; length <= 1026; ++length) {
        const std::string ties = std::string(54, '1') + std::string(length - 54, '0');
        const std::string even = std::string(52, '1') + "01" + std::string(length - 54, '0');
        std::string bits(length, '0');
        for (std::size_t i = 1; i < length; ++i)
            bits[i] = random() % 2 == 0 ? '0' : '1';
        bits[0] = '1';
        for (const std::string& numeral :
             {std::string(length, '1'), ties, even, even.substr(0, length - 1) + "1", bits})
            for (const std::string& whole : {numeral, numeral + ".1", "000" + numeral})
                ASSERT_TRUE(ReadsAsThePlaceByPlaceSum(whole, 2, &C::ReadBinary));
    }
}

TEST(Shortcut, WritersMatchTheThirtyTwoBitSteps) {
    std::mt19937_64 random(7);
    const struct {
        int base;
        void (C::*write)();
    } writers[] = {{2, &C::WriteBinary}, {8, &C::WriteOctal}, {16, &C::WriteHex}};
    for (int trial = 0; trial < 30000; ++trial) {
        // Random bit patterns at every scale from 2^-40 to 2^31, and short binary fractions.
        double value = std::ldexp(static_cast<double>(random() >> 11),
                                  -53 - 40 + static_cast<int>(random() % 71));
        if (trial % 5 == 0)
            value =
                std::ldexp(static_cast<double>(random() % 4096), -static_cast<int>(random() % 24));
        for (const auto& writer : writers) {
            C fields;
            fields.m_strDecimal = "x";
            fields.m_dValue = value;
            (fields.*writer.write)();
            ASSERT_EQ(Narrow(fields.m_strOutput), ThirtyTwoBitWriter(value, writer.base))
                << "base " << writer.base << " value " << value;
        }
    }
}

} // namespace
