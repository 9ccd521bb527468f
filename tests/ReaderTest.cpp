// SPDX-License-Identifier: MIT
#include "ConversionTesting.h"
#include "platform/text/BitCast.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using C = CConversion;
using Reader = void (C::*)();

struct ReaderInfo {
    Reader read;
    const char* name;
};
const ReaderInfo kDec{&C::ReadDecimal, "ReadDecimal"};
const ReaderInfo kHex{&C::ReadHex, "ReadHex"};
const ReaderInfo kBin{&C::ReadBinary, "ReadBinary"};
const ReaderInfo kOct{&C::ReadOctal, "ReadOctal"};
const ReaderInfo kAll[] = {kDec, kHex, kBin, kOct};

struct ReadCase {
    ReaderInfo reader;
    std::string numeral;
    const char* decimal;
    double value;
};

std::uint64_t Bits(double value) {
    return BitCast<std::uint64_t>(value);
}

TEST(Reader, SingleReadsGiveTextAndExactValue) {
    const ReadCase cases[] = {
        {kDec, "255", "255.000000", 255},
        {kHex, "FF", "255.000000", 255},
        {kHex, "ff", "255.000000", 255},
        {kHex, "fF", "255.000000", 255},
        {kBin, "1010.101", "10.625000", 10.625},
        {kOct, "17.4", "15.500000", 15.5},
        {kDec, "12.5", "12.500000", 12.5},
        {kHex, "A.C", "10.750000", 10.75},
        {kHex, "0.ff", "0.996094", 0.99609375},
        {kOct, "777.77", "511.984375", 511.984375},
        {kHex, "FFFFFFFF", "4294967295.000000", 4294967295.0},
        {kDec, "5.", "5.000000", 5},
        {kDec, ".5", "0.500000", 0.5},
        {kHex, ".8", "0.500000", 0.5},
        {kBin, ".1", "0.500000", 0.5},
        {kOct, ".4", "0.500000", 0.5},
        {kOct, "007", "7.000000", 7},
        {kHex, "1e5", "485.000000", 485},
        {kDec, "0.1", "0.100000", 0.1},
        {kDec, "0.3", "0.300000", 0.30000000000000004},
        {kDec, "0.7", "0.700000", 0.7000000000000001},
        {kDec, "0.12", "0.120000", 0.12000000000000001},
        {kDec, "0.0000005", "0.000000", 5e-7},
        {kDec, "0.0000025", "0.000002", 2.4999999999999998e-6},
        {kDec, "0.0000065", "0.000007", 6.5000000000000004e-6},
        {kDec, "0.9999999", "1.000000", 0.9999999},
        {kBin, std::string(53, '1'), "9007199254740991.000000", 9007199254740991.0},
        {kBin, std::string(54, '1'), "18014398509481984.000000", 18014398509481984.0},
        {kDec, "55555555555555555", "55555555555555560.000000", 55555555555555560.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader.name) + " \"" + c.numeral + "\"");
        C fields;
        fields.m_strInput = c.numeral.c_str();
        (fields.*c.reader.read)();
        EXPECT_EQ(Narrow(fields.m_strDecimal), c.decimal);
        EXPECT_EQ(Bits(fields.m_dValue), Bits(c.value)) << fields.m_dValue;
    }
}

// The decimal text is written when first read: it is still the text of the read that set it,
// whatever the fields did since (a new value put in, other requests' writers run), and a request's
// reads and texts that set it later replace it, read or not.
TEST(Reader, TheDecimalTextIsTheLastReadsWhenEverItIsRead) {
    C fields;
    fields.m_strInput = "18446744073709551616.5"; // 2^64 and more: the long form
    fields.ReadDecimal();
    fields.m_dValue = 7.0;
    fields.m_nToBase = C::ToBin;
    fields.WriteBinary();
    EXPECT_EQ(Narrow(fields.m_strDecimal), "18446744073709551616.000000");
    EXPECT_EQ(Narrow(fields.m_strDecimal), "18446744073709551616.000000"); // and again
    fields.m_strInput = "2.5";
    fields.ReadDecimal(); // never read, then replaced
    fields.m_strInput = "0.25";
    fields.ReadDecimal();
    EXPECT_EQ(Narrow(fields.m_strDecimal), "0.250000");
    fields.m_strInput = "9";
    fields.ReadDecimal();
    fields.m_strInput = "x";
    fields.ReadDecimal(); // a failed read after a good one never read
    EXPECT_EQ(Narrow(fields.m_strDecimal), "Errore");
    EXPECT_EQ(fields.m_dValue, 9.0);
    // A request: its target decimal shows the text of its own read.
    fields.Load("3.75", C::FromDec, C::ToBin);
    fields.Convert();
    fields.Load("1.5", C::FromDec, C::ToDec);
    fields.Convert();
    EXPECT_EQ(Narrow(fields.m_strOutput), "1.500000");
    fields.Load("1.5", C::kNoBase, C::ToBin);
    fields.Convert();
    EXPECT_EQ(Narrow(fields.m_strDecimal), "0000");
    EXPECT_EQ(Narrow(fields.m_strOutput), "1.1");
}

// The summation order is what makes these values one unit off the nearest double.
TEST(Reader, DecimalSumsAreOneUnitOffWhereTheOrderSaysSo) {
    C fields;
    fields.m_strInput = "0.3";
    fields.ReadDecimal();
    EXPECT_EQ(fields.m_dValue, std::nextafter(0.3, 1.0));
    fields.m_strInput = "0.0000025";
    fields.ReadDecimal();
    EXPECT_EQ(fields.m_dValue, std::nextafter(2.5e-6, 0.0));
    fields.m_strInput = "55555555555555555";
    fields.ReadDecimal();
    EXPECT_NE(fields.m_dValue, 55555555555555552.0);
}

TEST(Reader, EmptyAndLonePointReadAsPositiveZero) {
    for (const auto& reader : kAll)
        for (const char* numeral : {"", "."}) {
            SCOPED_TRACE(std::string(reader.name) + " \"" + numeral + "\"");
            C fields;
            fields.m_dValue = 99.0;
            fields.m_strInput = numeral;
            (fields.*reader.read)();
            EXPECT_EQ(Narrow(fields.m_strDecimal), "0.000000");
            EXPECT_EQ(Bits(fields.m_dValue), Bits(+0.0));
        }
}

struct FailCase {
    ReaderInfo reader;
    std::u16string numeral;
};

TEST(Reader, FailedReadsSayErroreAndKeepTheValue) {
    std::vector<FailCase> cases = {
        {kBin, u"2"}, {kOct, u"8"},  {kDec, u"A"},   {kDec, u"1e5"},
        {kHex, u"G"}, {kHex, u"1g"}, {kBin, u"1.2"}, {kOct, u"7.9"},
    };
    // Blanks, signs, commas, characters outside the table, several points: in every base.
    const std::u16string everywhere[] = {
        u" 1",
        u"1 ",
        u"-1",
        u"+1",
        u"1,5",
        u"\u0131",
        u"1\u0131",
        u"\u0966",
        u"1\u0966",
        u"\uFF11",
        u"1.\uFF11",
        u"\U0001D7CF",
        u"1.2.5",
        u"..",
        u"1..",
        std::u16string(1, char16_t{0xD835}),
        std::u16string{u'1', u'\0', u'1'},
        u"\u0130",
    };
    for (const auto& reader : kAll)
        for (const auto& numeral : everywhere)
            cases.push_back({reader, numeral});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader.name) + " \"" + Narrow(Text(c.numeral)) + "\"");
        C fields;
        fields.m_dValue = 12.0;
        fields.m_strInput = Text(c.numeral);
        (fields.*c.reader.read)();
        EXPECT_EQ(Narrow(fields.m_strDecimal), "Errore");
        EXPECT_EQ(fields.m_dValue, 12.0);
    }
}

TEST(Reader, FailedReadAfterGoodReadKeepsItsValue) {
    C fields;
    fields.m_strInput = "12";
    fields.ReadDecimal();
    fields.m_strInput = "9";
    fields.ReadOctal();
    EXPECT_EQ(Narrow(fields.m_strDecimal), "Errore");
    EXPECT_EQ(fields.m_dValue, 12.0);
}

// Why a read fails, as the engine tells it: the first unit that is no digit or a second point,
// at every length (the long check finds no place of its own), else the range; and a read that
// fails exactly when the reader writes "Errore".
TEST(Reader, WhyAReadFailsNamesTheFirstFaultyUnit) {
    using Fault = C::ReadFault;
    const std::u16string ones(1100, u'1');
    const std::u16string longDecimal = u"1" + std::u16string(70, u'0');
    const struct {
        std::u16string numeral;
        int radix;
        Fault fault;
        std::size_t unit;
    } cases[] = {
        {u"12a", 10, Fault::kNotADigit, 2},
        {u"1.2.3", 10, Fault::kSecondPoint, 3},
        {u"..", 16, Fault::kSecondPoint, 1},
        {u"\U0001D7CF1", 10, Fault::kNotADigit, 0},
        {u"102", 2, Fault::kNotADigit, 2},
        {u"778", 8, Fault::kNotADigit, 2},
        {longDecimal + u"x", 10, Fault::kNotADigit, 71},
        {longDecimal + u"." + longDecimal + u".", 10, Fault::kSecondPoint, 143},
        {ones + u"2", 2, Fault::kNotADigit, 1100},
        {ones, 2, Fault::kBeyondRange, 0},
        {u"1" + std::u16string(309, u'0'), 10, Fault::kBeyondRange, 0},
        {u"1" + std::u16string(308, u'0'), 10, Fault::kRead, 0},
        {u"FF.8", 16, Fault::kRead, 0},
        {u"", 10, Fault::kRead, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(Text(c.numeral.substr(0, 80))) + " in base " + std::to_string(c.radix));
        const C::ReadOutcome outcome = C::WhyReadFails(c.numeral, c.radix);
        EXPECT_EQ(outcome.fault, c.fault);
        EXPECT_EQ(outcome.unit, c.unit);
    }
    // Random numerals of digits, points and other characters, short and long.
    std::mt19937 random(36);
    const std::u16string alphabet = u"0123456789ABCDEFabcdef..xG ";
    const ReaderInfo* readers[] = {&kBin, &kOct, &kDec, &kHex};
    const int radices[] = {2, 8, 10, 16};
    for (int i = 0; i < 20000; ++i) {
        std::u16string numeral;
        const std::size_t length = random() % 2 == 0 ? random() % 12 : 60 + random() % 400;
        const std::size_t kinds = random() % 2 == 0 ? 2 : alphabet.size(); // mostly valid, or not
        for (std::size_t k = 0; k < length; ++k)
            numeral += alphabet[random() % kinds];
        const std::size_t base = random() % 4;
        C fields;
        fields.m_strInput = Text(numeral);
        (fields.*readers[base]->read)();
        const C::ReadOutcome outcome = C::WhyReadFails(numeral, radices[base]);
        ASSERT_EQ(outcome.fault == Fault::kRead, Narrow(fields.m_strDecimal) != "Errore")
            << Narrow(Text(numeral)) << " in base " << radices[base];
        if (outcome.fault == Fault::kNotADigit || outcome.fault == Fault::kSecondPoint) {
            // Every unit before it is a digit of the base or the first point.
            const std::u16string_view before(numeral.data(), outcome.unit);
            ASSERT_LE(std::count(before.begin(), before.end(), u'.'), 1) << Narrow(Text(numeral));
            for (char16_t unit : before)
                ASSERT_TRUE(unit == u'.' || C::DigitValue(unit) < radices[base])
                    << Narrow(Text(numeral));
            const char16_t at = numeral[outcome.unit];
            ASSERT_EQ(outcome.fault == Fault::kSecondPoint, at == u'.') << Narrow(Text(numeral));
            ASSERT_TRUE(at == u'.' ||
                        !(C::DigitValue(at) >= 0 && C::DigitValue(at) < radices[base]));
        }
    }
}

TEST(Reader, LeadingZerosBeyondTheRangeAreHarmless) {
    for (const auto& reader : kAll) {
        SCOPED_TRACE(reader.name);
        C fields;
        fields.m_strInput = (std::string(400 * 4, '0') + "1").c_str();
        (fields.*reader.read)();
        EXPECT_EQ(Narrow(fields.m_strDecimal), "1.000000");
        EXPECT_EQ(fields.m_dValue, 1.0);
    }
}

TEST(Reader, ValuesBeyondTheDoubleRangeFail) {
    const FailCase cases[] = {
        {kDec, u"1" + std::u16string(309, u'0')},    {kHex, u"1" + std::u16string(256, u'0')},
        {kOct, u"2" + std::u16string(341, u'0')},    {kBin, u"1" + std::u16string(1024, u'0')},
        {kDec, u"9" + std::u16string(100000, u'9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader.name) + " of " + std::to_string(c.numeral.size()));
        C fields;
        fields.m_dValue = 3.0;
        fields.m_strInput = Text(c.numeral);
        (fields.*c.reader.read)();
        EXPECT_EQ(Narrow(fields.m_strDecimal), "Errore");
        EXPECT_EQ(fields.m_dValue, 3.0);
    }
    // Just inside the range: the largest power of each base still reads. (The numerals are built
    // without "1" + std::string: GCC 12 at -O3 warns falsely (-Wrestrict) inside libstdc++ on that
    // operator+, GCC bug 105329.)
    const auto one = [](std::size_t zeros) {
        std::string numeral(zeros + 1, '0');
        numeral[0] = '1';
        return numeral;
    };
    C fields;
    fields.m_strInput = one(308).c_str();
    fields.ReadDecimal();
    EXPECT_EQ(fields.m_dValue, 1e308);
    fields.m_strInput = one(1023).c_str();
    fields.ReadBinary();
    EXPECT_EQ(fields.m_dValue, std::ldexp(1.0, 1023));
}

TEST(Reader, TinyFractionsUnderflowToTheirTrueValue) {
    C fields;
    fields.m_strInput = ("0." + std::string(322, '0') + "1").c_str();
    fields.ReadDecimal();
    EXPECT_EQ(fields.m_dValue, 1e-323);
    EXPECT_EQ(Narrow(fields.m_strDecimal), "0.000000");
    fields.m_strInput = ("0." + std::string(1073, '0') + "1" + std::string(5000, '1')).c_str();
    fields.ReadBinary();
    EXPECT_EQ(fields.m_dValue, std::ldexp(1.0, -1074));
}

// Subnormal values, bit for bit, in every base: a processor left in flush-to-zero or
// denormals-are-zero mode (as a link with -ffast-math leaves it) reads each of them as zero, and
// compares them as equal to zero too, so only the bits tell.
TEST(Reader, SubnormalsReadBitForBit) {
    const auto zeros = [](std::size_t n) { return std::string(n, '0'); };
    const struct {
        ReaderInfo reader;
        std::string numeral;
        std::uint64_t bits;
    } cases[] = {
        {kBin, "0." + zeros(1073) + "1", 0x1},                // 2^-1074, the smallest
        {kBin, "0." + zeros(1022) + "1", 0x0008000000000000}, // 2^-1023
        {kBin, "0." + zeros(1021) + "1", 0x0010000000000000}, // 2^-1022, the smallest normal
        {kBin, "0." + zeros(1022) + std::string(52, '1'), 0x000FFFFFFFFFFFFF}, // the largest
        {kOct, "0." + zeros(357) + "1", 0x1},                                  // 8^-358 = 2^-1074
        {kOct, "0." + zeros(357) + "7", 0x7},
        {kHex, "0." + zeros(267) + "1", 0x4}, // 16^-268 = 2^-1072
        {kHex, "0." + zeros(267) + "8", 0x20},
        {kHex, "0." + zeros(256) + "4", 0x0001000000000000}, // 16^-257 * 4 = 2^-1026
        {kDec, "0." + zeros(322) + "1", 0x2},                // 1e-323
        {kDec, "0." + zeros(322) + "5", 0xA},                // 5e-323
        {kDec, "0." + zeros(307) + "1", 0x000730D67819E8D2}, // 1e-308
    };
    for (const auto& c : cases) {
        C fields;
        fields.m_strInput = c.numeral.c_str();
        (fields.*c.reader.read)();
        EXPECT_EQ(Bits(fields.m_dValue), c.bits) << c.reader.name << " " << c.numeral.size();
    }
}

TEST(Reader, DigitValueTable) {
    EXPECT_EQ(C::DigitValue(u'.'), -1);
    for (char16_t c = 0; c < 0xFFFF; ++c) {
        std::int32_t expected = 100;
        if (c >= u'0' && c <= u'9')
            expected = c - u'0';
        else if (c >= u'A' && c <= u'F')
            expected = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            expected = c - u'a' + 10;
        else if (c == u'.')
            expected = -1;
        ASSERT_EQ(C::DigitValue(c), expected) << "U+" << std::hex << int{c};
    }
    EXPECT_EQ(C::DigitValue(u'\uFFFF'), 100);
}

} // namespace

namespace {

TEST(Reader, LongFractionsStopEarlyWithTheBitsOfTheFullSum) {
    std::mt19937 random(7);
    const auto digits = [&random](std::size_t count, int base) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text.push_back("0123456789ABCDEF"[random() % static_cast<std::uint32_t>(base)]);
        return text;
    };
    struct Long {
        const ReaderInfo& reader;
        int base;
        std::string numeral;
    };
    const Long cases[] = {
        {kDec, 10, "12345." + digits(2000, 10)},
        {kDec, 10, "0." + std::string(300, '0') + digits(500, 10)},
        {kDec, 10, "0." + std::string(2000, '9')},
        {kDec, 10, "9." + digits(5, 10) + std::string(40, '0') + digits(900, 10)},
        {kHex, 16, "A." + digits(1000, 16)},
        {kOct, 8, "7." + digits(1000, 8)},
        {kBin, 2, "1." + digits(3000, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader.name) + " of " + std::to_string(c.numeral.size()));
        C fields;
        fields.m_strInput = c.numeral.c_str();
        (fields.*c.reader.read)();
        EXPECT_EQ(BitCast<std::uint64_t>(fields.m_dValue),
                  BitCast<std::uint64_t>(PlaceByPlaceSum(c.numeral, c.base)));
    }
}

// The search for a numeral to retype sums a decimal's places itself, one AddDecimalPlace a digit
// from +0.0: that must be the reader's own value, through every shortcut it takes (a short
// integer part summed as an integer, the early stops, the zero digits skipped), for every shape
// of numeral it may meet: up to 17 significant digits at any place, in numerals shorter and
// longer than the reader's long form.
TEST(Reader, DecimalValueIsItsPlaceStepsFromTheFirstDigit) {
    std::mt19937 random(1219);
    const auto next = [&random](std::uint32_t below) { return random() % below; };
    for (int i = 0; i < 20000; ++i) {
        const int n = 1 + static_cast<int>(next(17));
        const int lead = static_cast<int>(next(650)) - 340; // 10^-340 to 10^309
        std::string digits;
        for (int j = 0; j < n; ++j)
            digits += static_cast<char>('0' + (j == 0 ? 1 + next(9) : next(10)));
        // digits * 10^(lead - n + 1) written out with a point where it has a fraction.
        std::string numeral;
        double steps = +0.0;
        for (int j = 0; j < n; ++j)
            steps = C::AddDecimalPlace(steps, digits[static_cast<std::size_t>(j)] - '0', lead - j);
        const int last = lead - n + 1;
        if (last >= 0) {
            numeral = digits + std::string(static_cast<std::size_t>(last), '0');
        } else if (lead >= 0) {
            numeral = digits;
            numeral.insert(static_cast<std::size_t>(lead + 1), 1, '.');
        } else {
            numeral = "0." + std::string(static_cast<std::size_t>(-lead - 1), '0') + digits;
        }
        double read = 0;
        if (!C::DecimalValue(std::u16string(numeral.begin(), numeral.end()), read)) {
            EXPECT_TRUE(std::isinf(steps)) << numeral; // beyond the double range
            continue;
        }
        ASSERT_EQ(Bits(read), Bits(steps)) << numeral;
    }
}

} // namespace
