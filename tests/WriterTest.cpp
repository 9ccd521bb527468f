// SPDX-License-Identifier: MIT
#include "ConversionTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using C = CConversion;

struct WriteCase {
    const char* label;
    double value;
    const char* binary;
    const char* hex;
    const char* octal;
};

std::string Write(void (C::*writer)(), double value, const char* decimal = "1.000000") {
    C fields;
    fields.m_strDecimal = decimal;
    fields.m_dValue = value;
    fields.m_strOutput = "leftover";
    (fields.*writer)();
    return Narrow(fields.m_strOutput);
}

void ExpectAllThree(const WriteCase& c) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Write(&C::WriteBinary, c.value), c.binary);
    EXPECT_EQ(Write(&C::WriteHex, c.value), c.hex);
    EXPECT_EQ(Write(&C::WriteOctal, c.value), c.octal);
}

TEST(Writer, WriterTable) {
    const WriteCase cases[] = {
        {"10", 10, "1010.0", "A.0", "12.0"},
        {"0", 0, "0.0", "0.0", "0.0"},
        {"0.5", 0.5, "0.1", "0.8", "0.4"},
        {"100", 100, "1100100.0", "64.0", "144.0"},
        {"255.75", 255.75, "11111111.11", "FF.C", "377.6"},
        {"0.1", 0.1, "0.000110011001100", "0.1999999999999A", "0.063146314631463"},
        {"1/3", 1.0 / 3.0, "0.010101010101010", "0.55555555555554", "0.252525252525252"},
        {"0.9999999", 0.9999999, "0.111111111111111", "0.FFFFFE5280D658", "0.777777762450032"},
        {"65535.9999999", 65535.9999999, "1111111111111111.111111111111111", "FFFF.FFFFFE528",
         "177777.77777776245"},
        {"0.5 + 2^-30", 0.5 + std::ldexp(1.0, -30), "0.1", "0.8", "0.4"},
        {"1.0000001", 1.0000001, "1.0", "1.000001AD7F29B", "1.0"},
        {"0.0000005", 0.0000005, "0.000000000000000", "0.000008637BD05AF", "0.000000103067572"},
        {"0.0000004", 0.0000004, "0.0", "0.000006B5FCA6AF2", "0.000000065537624"},
        {"2^31 - 1", 2147483647, "1111111111111111111111111111111.0", "7FFFFFFF.0",
         "17777777777.0"},
        {"2^31 - 0.5", 2147483647.5, "1111111111111111111111111111111.1", "7FFFFFFF.8",
         "17777777777.4"},
        {"-0.5", -0.5, "0.?", "0.?", "0.?"},
        {"-0.75", -0.75, "0.?", "0.?", "0.?"},
        {"-0.0625", -0.0625, "0.0", "0.?", "0.0"},
        {"-0.03125", -0.03125, "0.0", "0.0", "0.0"},
    };
    for (const auto& c : cases)
        ExpectAllThree(c);
}

TEST(Writer, BeyondThirtyTwoBits) {
    const WriteCase cases[] = {
        {"2^31", 2147483648.0, "10000000000000000000000000000000.0", "80000000.0", "20000000000.0"},
        {"2^32 - 1", 4294967295.0, "11111111111111111111111111111111.0", "FFFFFFFF.0",
         "37777777777.0"},
        {"2^32 + 0.25", 4294967296.25, "100000000000000000000000000000000.01", "100000000.4",
         "40000000000.2"},
        {"2^53 - 1", 9007199254740991.0, nullptr, "1FFFFFFFFFFFFF.0", "377777777777777777.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.binary) {
            EXPECT_EQ(Write(&C::WriteBinary, c.value), c.binary);
        }
        EXPECT_EQ(Write(&C::WriteHex, c.value), c.hex);
        EXPECT_EQ(Write(&C::WriteOctal, c.value), c.octal);
    }
    EXPECT_EQ(Write(&C::WriteBinary, 9007199254740991.0), std::string(53, '1') + ".0");
    EXPECT_EQ(Write(&C::WriteHex, 1e300).size(), 250 + 2U);
    EXPECT_EQ(Write(&C::WriteBinary, std::numeric_limits<double>::max()),
              std::string(53, '1') + std::string(971, '0') + ".0");
}

// A whole number of 2^64 or more in base 2^bits, digit by digit from its bits: each digit the bit
// group of mantissa * 2^shift under it.
std::string DigitByDigit(double integer, int bits) {
    int exponent = 0;
    const double fraction = std::frexp(integer, &exponent); // integer = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    const int count = (exponent + bits - 1) / bits;
    std::string out;
    for (int j = count - 1; j >= 0; --j) {
        const int offset = j * bits - shift; // the mantissa's bit under digit j's lowest
        std::uint64_t digit = 0;
        if (offset >= 0 && offset < 64)
            digit = mantissa >> offset;
        else if (offset < 0 && offset > -bits)
            digit = mantissa << -offset;
        out += C::DigitChar(static_cast<std::int32_t>(digit & ((1U << bits) - 1)));
    }
    return out + ".0";
}

TEST(Writer, IntegersFrom2To64OnAreTheMantissasBitGroups) {
    // Every shift from 2^64 to the largest double (so every alignment of the mantissa against
    // the digits), with random mantissas and all-ones ones.
    std::mt19937_64 random(64);
    for (int exponent = 64; exponent <= 1024; ++exponent) {
        for (const bool ones : {false, true}) {
            const std::uint64_t mantissa =
                ones ? (std::uint64_t{1} << 53) - 1 : (random() >> 11) | (std::uint64_t{1} << 52);
            const double value = std::ldexp(static_cast<double>(mantissa), exponent - 53);
            SCOPED_TRACE(testing::Message() << std::hexfloat << value);
            EXPECT_EQ(Write(&C::WriteBinary, value), DigitByDigit(value, 1));
            EXPECT_EQ(Write(&C::WriteOctal, value), DigitByDigit(value, 3));
            EXPECT_EQ(Write(&C::WriteHex, value), DigitByDigit(value, 4));
        }
    }
}

// No reader gives a negative or a non-finite value (a numeral has no sign, and one beyond the
// double range reads as "Errore"), so no input of the dialog or the converter reaches the next
// two tests. They hold the writers' own contract for any value a caller puts in m_dValue (the
// fields are public): a defined text with question marks, never undefined behaviour.
TEST(Writer, ValuesOfMinusOneOrLessWriteTheMagnitudeAndOneQuestionMark) {
    const WriteCase cases[] = {
        {"-1", -1.0, "1.?", "1.?", "1.?"},
        {"-10.25", -10.25, "1010.?", "A.?", "12.?"},
        {"-2^31", -2147483648.0, "10000000000000000000000000000000.?", "80000000.?",
         "20000000000.?"},
        {"-1e20", -1e20, "1010110101111000111010111100010110101100011000100000000000000000000.?",
         "56BC75E2D63100000.?", "12657072742654304000000.?"},
    };
    for (const auto& c : cases)
        ExpectAllThree(c);
}

TEST(Writer, NonFiniteValuesWriteQuestionMarks) {
    for (double value : {HUGE_VAL, -HUGE_VAL, std::nan("")})
        EXPECT_EQ(Write(&C::WriteHex, value), "?.?") << value;
}

TEST(Writer, ErroreIsCopiedThroughAndZeroZeroZeroZeroIsNot) {
    for (auto writer : {&C::WriteBinary, &C::WriteHex, &C::WriteOctal}) {
        EXPECT_EQ(Write(writer, 5.0, "Errore"), "Errore");
        EXPECT_EQ(Write(writer, std::nan(""), "Errore"), "Errore");
        EXPECT_EQ(Write(writer, 1.0, "0000"), "1.0");
        // Only the exact word counts: case and length matter.
        EXPECT_EQ(Write(writer, 1.0, "errore"), "1.0");
        EXPECT_EQ(Write(writer, 1.0, "Errore "), "1.0");
    }
}

TEST(Writer, DigitChar) {
    const struct {
        std::int32_t digit;
        char character;
    } cases[] = {{0, '0'},  {9, '9'},   {10, 'A'},        {15, 'F'},       {16, '?'},
                 {-1, '?'}, {100, '?'}, {INT32_MIN, '?'}, {INT32_MAX, '?'}};
    for (const auto& c : cases)
        EXPECT_EQ(C::DigitChar(c.digit), c.character) << c.digit;
}

} // namespace
