// SPDX-License-Identifier: MIT
// The exact arithmetic behind --explain: the big integer, the four-digit rounding of a binary
// fraction (against exact small cases and at every rounding boundary), the difference of a
// numeral and a double, and the shortest decimal.

#include "explain/Exactness.h"
#include "explain/BigInt.h"
#include "explain/PortableForms.h"
#include "platform/text/BitCast.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using explain::BigInt;
using explain::RoundedDifference;

TEST(BigInt, AgreesWithSixtyFourBitArithmetic) {
    const std::uint64_t values[] = {0, 1, 0xFFFFFFFF, 0x100000000, 0x123456789ABCDEF, ~0ULL >> 1};
    for (const std::uint64_t a : values) {
        for (const std::uint64_t b : values) {
            SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
            EXPECT_EQ(Compare(BigInt(a), BigInt(b)), a < b ? -1 : a > b ? 1 : 0);
            if (a >= b) {
                BigInt difference(a);
                difference.Subtract(BigInt(b));
                EXPECT_EQ(difference, BigInt(a - b));
            }
            if (b <= 0xFFFFFFFF && a <= 0xFFFFFFFF) {
                EXPECT_EQ(BigInt(a) * BigInt(b), BigInt(a * b));
                BigInt sum(a);
                sum.Add(BigInt(b));
                EXPECT_EQ(sum, BigInt(a + b));
            }
        }
    }
}

// The product from 40 words up (Karatsuba's) is the schoolbook one, for balanced and unbalanced
// operands around the switch and far above it, of random words and of all-ones words (every
// carry taken); and their squares.
TEST(BigInt, ProductsAreTheSchoolbookOnes) {
    std::mt19937 random(20261219);
    const auto make = [&random](std::size_t words, bool ones) {
        std::vector<std::uint8_t> digits(words * 8);
        for (auto& digit : digits)
            digit = ones ? 15 : static_cast<std::uint8_t>(random() % 16);
        if (!ones)
            digits[0] = static_cast<std::uint8_t>(1 + random() % 15);
        return BigInt::FromDigits(digits, 4);
    };
    const std::pair<std::size_t, std::size_t> sizes[] = {
        {39, 39},
        {40, 40},
        {41, 40},
        {79, 40},
        {80, 40},
        {81, 41},
        {100, 63},
        {257, 129},
        {1000, 45},
        {1000, 999},
        {2048, 1500},
        {5, 3000},
        // Toom-Cook from 2,048 words in both: at the switch, thirds of unequal length, and
        // an operand whose top third is short
        {2048, 2048},
        {2049, 2048},
        {3000, 2100},
        {4095, 2050},
        {6145, 6144}};
    for (const auto& [na, nb] : sizes) {
        for (const bool ones : {false, true}) {
            SCOPED_TRACE(testing::Message() << na << " x " << nb << (ones ? " ones" : ""));
            const BigInt a = make(na, ones);
            const BigInt b = make(nb, ones);
            EXPECT_TRUE(a * b == BigInt::SchoolbookProduct(a, b));
            // and the square, whose halves stay squares
            EXPECT_TRUE(a * a == BigInt::SchoolbookProduct(a, a));
        }
    }
}

TEST(BigInt, ShiftsCarryAcrossWordsAndTellWhatWasDropped) {
    BigInt x(0b1011);
    x.ShiftLeft(95);
    EXPECT_EQ(x.BitLength(), 99U);
    EXPECT_EQ(x.TrailingZeros(), 95U);
    EXPECT_FALSE(x.ShiftRight(95));
    EXPECT_EQ(x, BigInt(0b1011));
    EXPECT_TRUE(x.ShiftRight(1)); // drops a one
    EXPECT_EQ(x, BigInt(0b101));
    EXPECT_TRUE(x.ShiftRight(200));
    EXPECT_TRUE(x.IsZero());
}

TEST(BigInt, DigitsAndPowers) {
    const std::vector<std::uint8_t> hex = {0xF, 0x0, 0xA, 0x5, 0x3, 0xC, 0x1, 0x2, 0x9};
    EXPECT_EQ(BigInt::FromDigits(hex, 4), BigInt(0xF0A53C129));
    const std::vector<std::uint8_t> octal = {7, 7, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0}; // 36 bits
    EXPECT_EQ(BigInt::FromDigits(octal, 3), BigInt(0777100000000));
    const std::vector<std::uint8_t> binary = {1, 0, 1, 1};
    EXPECT_EQ(BigInt::FromDigits(binary, 1), BigInt(11));
    EXPECT_EQ(BigInt::Power(10, 19), BigInt(10000000000000000000ULL));
    // Powers of 5 and 10 by repeated multiplication, on both sides of the switch from one
    // word's power at a time (up to 520 and 360) to squarings.
    for (const std::uint32_t base : {5U, 10U}) {
        BigInt slow(1);
        for (std::uint64_t exponent = 0; exponent <= 1200; ++exponent) {
            if (exponent % 7 == 0 || (exponent >= 355 && exponent <= 525)) {
                ASSERT_EQ(BigInt::Power(base, exponent), slow) << base << "^" << exponent;
            }
            slow.MultiplyAdd(base, 0);
        }
    }
}

TEST(BigInt, TruncatedPowersBracketTheExactOne) {
    for (const std::uint64_t exponent : {0ULL, 1ULL, 27ULL, 100ULL, 1000ULL, 4321ULL}) {
        SCOPED_TRACE(exponent);
        const BigInt exact = BigInt::Power(5, exponent);
        const explain::ScaledBound below = explain::TruncatedPower(5, exponent, 64, false);
        const explain::ScaledBound above = explain::TruncatedPower(5, exponent, 64, true);
        BigInt low = below.mantissa;
        low.ShiftLeft(static_cast<std::size_t>(below.shift));
        BigInt high = above.mantissa;
        high.ShiftLeft(static_cast<std::size_t>(above.shift));
        EXPECT_LE(Compare(low, exact), 0);
        EXPECT_GE(Compare(high, exact), 0);
        EXPECT_LE(below.mantissa.BitLength(), 64U);
        // Close: within 2^-50 of each other, relatively.
        BigInt gap = high;
        gap.Subtract(low);
        gap.ShiftLeft(50);
        EXPECT_LE(Compare(gap, exact), 0);
    }
}

TEST(RoundDyadic, FourDigitsHalfToEven) {
    const struct {
        std::uint64_t magnitude;
        std::int64_t exponent; // value = magnitude * 2^-exponent
        std::uint32_t digits;
        std::int64_t decimalExponent;
    } cases[] = {
        {1, 0, 1000, 0},                 // 1
        {3, 1, 1500, 0},                 // 1.5
        {12345, 0, 1234, 4},             // 12345: a tie, to even
        {12355, 0, 1236, 4},             // 12355: a tie, to even
        {12346, 0, 1235, 4},             //
        {99995, 0, 1000, 5},             // a tie that carries: 1.000e5
        {99985, 0, 9998, 4},             // a tie to even
        {7, 5, 2188, -1},                // 0.21875, a tie, up to even
        {3, 5, 9375, -2},                // 0.09375 exactly
        {1, 1074, 4941, -324},           // the smallest subnormal, 4.940656...e-324
        {1, -1023, 8988, 307},           // 2^1023 = 8.98846...e307
        {(1ULL << 53) - 1, 53, 1000, 0}, // 0.99999999999999989 rounds up to 1.000e0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.magnitude) + " * 2^-" + std::to_string(c.exponent));
        const RoundedDifference rounded = explain::RoundDyadic(BigInt(c.magnitude), c.exponent);
        EXPECT_EQ(rounded.digits, c.digits);
        EXPECT_EQ(rounded.exponent, c.decimalExponent);
    }
}

// Every magnitude below 2^53 times a power of two is a double, whose four-digit rounding the C++
// library gives independently (to_chars rounds the exact value half to even): doubles of every
// size, from the quotients by one word of a small difference to those of a large one, and the
// ties of short binary fractions.
TEST(RoundDyadic, AgreesWithTheLibrarysRoundingOfDoubles) {
    std::mt19937_64 random(20261219);
    const auto next = [&random] { return random() >> 11; };
    for (int i = 0; i < 20000; ++i) {
        // Short magnitudes make the ties: 0.21875 is 2187.5 units of the fourth digit.
        const std::uint64_t magnitude = i % 2 == 0 ? next() | 1 : (next() >> 40) | 1;
        const auto exponent = static_cast<std::int64_t>(next() % 2000) - 970;
        const double value =
            std::ldexp(static_cast<double>(magnitude), static_cast<int>(-exponent));
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 3);
        const std::string expected(text, written.ptr); // d.ddde[+-]x
        const RoundedDifference rounded = explain::RoundDyadic(BigInt(magnitude), exponent);
        const std::string digits = std::to_string(rounded.digits);
        const std::string got = digits.substr(0, 1) + "." + digits.substr(1) + "e" +
                                (rounded.exponent < 0 ? "-" : "+") +
                                (std::abs(rounded.exponent) < 10 ? "0" : "") +
                                std::to_string(std::abs(rounded.exponent));
        ASSERT_EQ(got, expected) << magnitude << " * 2^-" << exponent;
    }
}

// Four-digit boundaries across a decade (every 37th), met exactly and missed by one unit below
// and above, with magnitudes long enough to take the bounded path: the bounds never decide
// wrongly, and where they cannot decide the exact path does.
TEST(RoundDyadic, LongMagnitudesAtEveryBoundary) {
    for (std::uint32_t m = 1000; m < 10000; m += 37) {
        // m + 1/2 as (2m + 1) * 2^5000 * 2^-5001, a tie; and one unit of 2^-5001 below and
        // above it.
        BigInt tie(2 * m + 1);
        tie.ShiftLeft(5000);
        BigInt below = tie;
        below.Subtract(BigInt(1));
        BigInt above = tie;
        above.Add(BigInt(1));
        const RoundedDifference atTie = explain::RoundDyadic(tie, 5001);
        const RoundedDifference belowTie = explain::RoundDyadic(below, 5001);
        const RoundedDifference aboveTie = explain::RoundDyadic(above, 5001);
        EXPECT_EQ(atTie.digits % 2, 0U) << m;   // to even
        EXPECT_EQ(belowTie.digits, m) << m;     // just below: down
        EXPECT_EQ(aboveTie.digits, m + 1) << m; // just above: up
    }
}

double Parse(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Significant digits of a decimal: those between the first and the last nonzero digit.
std::size_t Significant(std::string text) {
    if (const auto e = text.find('e'); e != std::string::npos)
        text.erase(e);
    std::erase(text, '.');
    const auto first = text.find_first_not_of('0');
    const auto last = text.find_last_not_of('0');
    return first == std::string::npos ? 0 : last - first + 1;
}

TEST(ShortestDecimal, FewestDigitsThatReadBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {1152921504606846976.0, "1152921504606847000"},
        {1e22, "1e+22"},
        {5e-324, "5e-324"},
        {0.0, "0"},
        {100.0, "100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explain::ShortestDecimal(c.value), c.text);
    // Every power of two in range and its neighbours: the text reads back to the value, and no
    // decimal of one digit fewer does (checked with %.*e, which rounds correctly, and its
    // neighbours one unit away in the last place).
    for (int e = -1074; e <= 1023; ++e) {
        const double power = std::ldexp(1.0, e);
        for (const double value :
             {std::nextafter(power, 0.0), power,
              std::nextafter(power, std::numeric_limits<double>::infinity())}) {
            if (value == 0 || std::isinf(value))
                continue;
            const std::string text = explain::ShortestDecimal(value);
            ASSERT_EQ(Parse(text), value) << text;
            const std::size_t digits = Significant(text);
            if (digits <= 1)
                continue;
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits) - 2, value);
            const std::string mantissa(shorter, std::string(shorter).find('e'));
            const std::string exponent(std::string(shorter).substr(mantissa.size()));
            // The nearest decimal of digits - 1 digits and the ones a unit below and above it.
            for (const int step : {-1, 0, 1}) {
                std::string candidate = mantissa;
                std::erase(candidate, '.');
                long long n = std::stoll(candidate) + step;
                const std::string written =
                    std::to_string(n) + "e" +
                    std::to_string(std::stoi(exponent.substr(1)) - static_cast<int>(digits) + 2);
                EXPECT_NE(Parse(written), value) << text << " has a shorter form " << written;
            }
        }
    }
}

TEST(NumeralMinusDouble, ExactInEveryBaseAndLinearInLength) {
    const struct {
        std::u16string numeral;
        int base;
        double value;
        std::string difference;
    } cases[] = {
        {u"32482120943115.324", 10, 32482120943115.324, "-2.188e-4"}, // -7/32000, a tie
        {u"0.1", 10, 0.1, "-5.551e-18"},
        {u"10.625", 10, 10.625, "0"},
        {u"000010.62500000", 10, 10.625, "0"},
        {u"22155001066421546.35", 8, 640809269076838.5, "-4.688e-2"}, // -3/64, a tie
        {u"FF.8", 16, 255.5, "0"},
        {u"0.1", 2, 0.5, "0"},
        {u"1.1", 2, 1.0, "+5.000e-1"},
        {u"0.1", 10, 0.0, "+1.000e-1"},
        // bases 2, 8 and 16: the same odd part at another power, zeros around, 64 and 65 bits
        {u"00FF.800", 16, 255.5, "0"},
        {u"1", 2, 2.0, "-1.000e+0"},
        {u"0.1", 16, 0.5, "-4.375e-1"},
        {u"10", 2, 1.0, "+1.000e+0"},
        {u"0.0", 16, 0.0, "0"},
        {u"0", 2, 4.9406564584124654e-324, "-4.941e-324"},
        {u"FFFFFFFFFFFFF800", 16, 18446744073709549568.0, "0"},
        {u"1.0000000000000001", 16, 1.0, "+5.421e-20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explain::ToString(explain::NumeralMinusDouble(c.numeral, c.base, c.value)),
                  c.difference)
            << std::string(c.numeral.begin(), c.numeral.end());

    // A million digits after the double's own: far below its last bit, in both directions.
    const std::u16string tail(1000000, u'0');
    EXPECT_EQ(explain::ToString(explain::NumeralMinusDouble(u"1." + tail + u"1", 10, 1.0)),
              "+1.000e-1000001");
    EXPECT_EQ(explain::ToString(
                  explain::NumeralMinusDouble(u"0." + std::u16string(1000000, u'1'), 2, 1.0)),
              "-1.010e-301030"); // 2^-1000000 = 1.0101...e-301030
    EXPECT_EQ(explain::ToString(explain::NumeralMinusDouble(u"1." + tail + u"8", 16, 1.0)),
              "+5.204e-1204121"); // 8 * 16^-1000001 = 2^-4000001 = 5.2037...e-1204121
}

TEST(NumeralMinusDouble, TheDecimalWindowAgreesWithTheFullSubtraction) {
    // The window from the first differing place, against every place subtracted: numerals next
    // to a double's exact expansion (cut short, carried on with zeros and a digit, changed at
    // one place, a run of zeros or nines put in, which makes long borrows), and the cases that
    // leave the window (1 - 0.999...).
    std::mt19937_64 random(34);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"1", "0." + std::string(60, '9')},
        {u"1." + std::u16string(40, u'0') + u"1", "0." + std::string(45, '9')},
        {u"0." + std::u16string(70, u'9'), "1"},
        {u"10", "9." + std::string(31, '9') + "8"},
        {u"123.5", "123.5"},
        // a borrow from below the window turns ...5000 into ...4999: 1.2344999... rounds down
        {u"2.2345", "1." + std::string(44, '0') + "1"},
        // only the places below the window make a tie into more than a tie: 1.235e-1
        {u"1.12345" + std::u16string(40, u'0') + u"1", "1"},
    };
    for (int i = 0; i < 3000; ++i) {
        const double value =
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
        const std::string exact = explain::ExactDecimal(value);
        std::string numeral = exact;
        switch (i % 5) {
        case 0: // cut short
            numeral.resize(1 + pick(numeral.size()));
            break;
        case 1: // carried on
            if (numeral.find('.') == std::string::npos)
                numeral += '.';
            numeral += std::string(pick(80), '0') + static_cast<char>('1' + pick(9));
            break;
        case 2: { // one place changed
            const std::size_t at = pick(numeral.size());
            if (numeral[at] != '.')
                numeral[at] = static_cast<char>('0' + pick(10));
            break;
        }
        default: { // a run of zeros or nines from a place on
            const std::size_t at = pick(numeral.size());
            const char run = i % 5 == 3 ? '0' : '9';
            for (std::size_t k = at; k < numeral.size() && k < at + 40; ++k)
                if (numeral[k] != '.')
                    numeral[k] = run;
            break;
        }
        }
        if (numeral.back() == '.')
            numeral.pop_back();
        cases.emplace_back(std::u16string(numeral.begin(), numeral.end()), exact);
    }
    int windowed = 0;
    for (const auto& [numeral, exact] : cases) {
        const RoundedDifference full = explain::DecimalDifferenceInFull(numeral, exact);
        EXPECT_EQ(explain::DecimalDifference(numeral, exact), full)
            << std::string(numeral.begin(), numeral.end()) << " - " << exact << " = "
            << explain::ToString(full);
        windowed += full.sign != 0 ? 1 : 0;
    }
    EXPECT_GT(windowed, 2000); // most of them differ
}

TEST(ExactDecimal, EveryDigitOfTheValue) {
    // The value's every decimal: as many as its binary fraction has bits, from the C++ library's
    // fixed notation, against the fixed-point digits used for fractions of up to 60 bits. Values
    // on both sides of that edge, integers, and doubles of every magnitude.
    std::mt19937_64 random(60);
    std::vector<double> values = {0.0,
                                  0.5,
                                  1.0,
                                  10.625,
                                  0.1,
                                  255.5,
                                  9007199254740991.0,
                                  std::ldexp(1.0, -60),
                                  std::ldexp(1.0, -61),
                                  std::ldexp(3.0, -61),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min()};
    for (int i = 0; i < 20000; ++i) {
        const int shift = i % 2 == 0 ? -static_cast<int>(random() % 70) - 1
                                     : static_cast<int>(random() % 2100) - 1100;
        values.push_back(std::ldexp(static_cast<double>(random() >> (11 + random() % 50)), shift));
    }
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        int exponent = 0;
        const double fraction = std::frexp(value, &exponent); // value = fraction * 2^exponent
        // The binary places below the point down to the lowest set bit.
        int decimals = 0;
        if (value != 0) {
            const auto integer = static_cast<std::int64_t>(std::ldexp(fraction, 53));
            decimals =
                std::max(0, 53 - exponent - std::countr_zero(static_cast<std::uint64_t>(integer)));
        }
        char text[1500];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        EXPECT_EQ(explain::ExactDecimal(value), std::string(text, written.ptr))
            << std::hexfloat << value;
    }
}

// The forms the web build computes with integers alone against the library's std::to_chars:
// doubles of every exponent (subnormals and the largest included), with the smallest, the
// largest and random significands, powers of two (whose gap below is half the one above),
// integers, and the doubles nearest to short decimals and to their midpoints (the ties).
TEST(PortableForms, AreTheLibrarysOnDoublesOfEveryExponent) {
    std::mt19937_64 random(37);
    std::vector<double> values = {0.0, 5e-324, 1.7976931348623157e308, 0.1, 0.3,
                                  1.0, 2.0,    9007199254740993.0};
    for (std::uint64_t biased = 0; biased < 2047; ++biased) {
        for (const std::uint64_t fraction :
             {std::uint64_t{0}, std::uint64_t{1}, (std::uint64_t{1} << 52) - 1, random() >> 12,
              random() >> 12, random() >> 12, random() >> 40})
            values.push_back(BitCast<double>(biased << 52 | fraction));
    }
    for (int i = 0; i < 3000; ++i) {
        const double digits = static_cast<double>(random() % 100000);
        const int exponent = static_cast<int>(random() % 60) - 30;
        values.push_back(digits * std::pow(10.0, exponent));
        values.push_back((digits + 0.5) * std::pow(10.0, exponent));
        values.push_back(static_cast<double>(random() >> (random() % 64)));
    }
    for (const double value : values) {
        if (!(value >= 0) || std::isinf(value))
            continue;
        char text[1600];
        // The shortest digits and exponent, from the scientific form.
        const auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
        const std::string scientific(text, end);
        std::string digits;
        for (char c : scientific.substr(0, scientific.find('e')))
            if (c != '.')
                digits += c;
        const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
        const explain::ShortestDigits shortest = explain::PortableShortestDigits(value);
        ASSERT_EQ(shortest.digits, value == 0 ? "0" : digits) << std::hexfloat << value;
        ASSERT_EQ(shortest.exponent, value == 0 ? 0 : exponent) << std::hexfloat << value;
        const auto hex = std::to_chars(text, text + sizeof text, value, std::chars_format::hex).ptr;
        ASSERT_EQ(explain::PortableHexForm(value), "0x" + std::string(text, hex)) << value;
        ASSERT_EQ(explain::PortableExactDecimal(value), explain::ExactDecimal(value))
            << std::hexfloat << value;
    }
}

} // namespace
