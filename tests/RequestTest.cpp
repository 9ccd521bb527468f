// SPDX-License-Identifier: MIT
#include "ConversionTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using C = CConversion;
// Runs whole conversion requests, from a numeral with its source and target indices to the output
// text. The source step comes first and leaves its result in m_dValue and m_strDecimal, and the
// target step then writes from one of the two. The table tests check single requests, while the
// state tests keep one C object across calls to pin down what a request leaves for the next.
constexpr std::int32_t kNone = C::kNoBase;

// A null output, used only in LargeIntegerParts, tells the loop there to build the expected text
// itself.
struct RequestCase {
    const char* input;
    std::int32_t from;
    std::int32_t to;
    const char* output;
};

// Binary, octal and hex fractions stop at 15 digits or once the rest is below 0.000001, but have
// at least one digit. Hex 0.000001 is 16^-6: its first digit is 0 and leaves a rest of about
// 0.00000095, hence "0.0".
const RequestCase kRequests[] = {
    {"10.625", C::FromDec, C::ToBin, "1010.101"},
    {"10.625", C::FromDec, C::ToHex, "A.A"},
    {"10.625", C::FromDec, C::ToOct, "12.5"},
    {"10.625", C::FromDec, C::ToDec, "10.625000"},
    {"0.1", C::FromDec, C::ToBin, "0.000110011001100"},
    {"0.3", C::FromDec, C::ToHex, "0.4CCCCCCCCCCCD"},
    {"0.1234567", C::FromDec, C::ToDec, "0.123457"},
    {"FF.8", C::FromHex, C::ToDec, "255.500000"},
    {"ff.8", C::FromHex, C::ToHex, "FF.8"},
    {"1e5", C::FromHex, C::ToDec, "485.000000"},
    {"17.4", C::FromOct, C::ToBin, "1111.1"},
    {"255", C::FromDec, C::ToHex, "FF.0"},
    {"0.000001", C::FromHex, C::ToHex, "0.0"},
    {"", C::FromDec, C::ToBin, "0.0"},
    {"", C::FromDec, C::ToDec, "0.000000"},
    {"12G", C::FromHex, kNone, "Base !!!"},
    {"42", kNone, C::ToDec, "0000"},
    {"42", kNone, kNone, "Base !!!"},
    // The same base on both sides rewrites the numeral in the writer's form.
    {"FF", C::FromHex, C::ToHex, "FF.0"},
    {"007", C::FromOct, C::ToOct, "7.0"},
    {"1010.101", C::FromBin, C::ToBin, "1010.101"},
    // Indices outside 0 to 3 take the "none" row of either dispatch.
    {"42", 4, C::ToDec, "0000"},
    {"42", C::FromDec, 7, "Base !!!"},
};

TEST(Request, WholeRequestTable) {
    for (const auto& c : kRequests) {
        SCOPED_TRACE(std::string("\"") + c.input + "\" from " + std::to_string(c.from) + " to " +
                     std::to_string(c.to));
        EXPECT_EQ(Request(c.input, c.from, c.to), c.output);
    }
}

// G is no hex digit, 2 is no binary digit, a sign is not accepted, and e, a digit in hex, is no
// exponent in decimal.
TEST(Request, BadNumeralIsErroreOnEveryTarget) {
    const struct {
        const char* input;
        std::int32_t from;
    } failures[] = {
        {"12G", C::FromHex}, {"102", C::FromBin}, {"-5", C::FromDec}, {"1e5", C::FromDec}};
    for (const auto& f : failures)
        for (std::int32_t to : {C::ToBin, C::ToHex, C::ToOct, C::ToDec}) {
            SCOPED_TRACE(std::string(f.input) + " to " + std::to_string(to));
            EXPECT_EQ(Request(f.input, f.from, to), "Errore");
        }
}

TEST(Request, ReadRunsEvenWithoutTarget) {
    C fields;
    EXPECT_EQ(Request(fields, "FF", C::FromHex, kNone), "Base !!!");
    EXPECT_EQ(Narrow(fields.m_strDecimal), "255.000000");
    EXPECT_EQ(fields.m_dValue, 255.0);
}

TEST(Request, FailedReadAndMissingSourceKeepTheLastValue) {
    C fields;
    EXPECT_EQ(Request(fields, "10.625", C::FromDec, C::ToBin), "1010.101");
    EXPECT_EQ(Request(fields, "12G", C::FromDec, C::ToHex), "Errore");
    EXPECT_EQ(fields.m_dValue, 10.625);
    // Without a source the text becomes "0000" but m_dValue stays at 10.625, so the binary target
    // writes the old value while the decimal target, which takes the text, gives "0000".
    EXPECT_EQ(Request(fields, "anything", kNone, C::ToBin), "1010.101");
    EXPECT_EQ(Narrow(fields.m_strDecimal), "0000");
    EXPECT_EQ(Request(fields, "anything", kNone, C::ToDec), "0000");
}

TEST(Request, PreviousOutputNeverMatters) {
    C fields;
    // A writer that appended without clearing first would show this text, or double its digits on
    // the second call.
    fields.m_strOutput = "leftover";
    EXPECT_EQ(Request(fields, "0.1", C::FromDec, C::ToOct), "0.063146314631463");
    EXPECT_EQ(Request(fields, "0.1", C::FromDec, C::ToOct), "0.063146314631463");
}

TEST(Request, InputAndIndicesAreLeftAsTheyWere) {
    C fields;
    Request(fields, "ff.8", C::FromHex, C::ToOct);
    EXPECT_EQ(Narrow(fields.m_strInput), "ff.8");
    EXPECT_EQ(fields.m_nFromBase, C::FromHex);
    EXPECT_EQ(fields.m_nToBase, C::ToOct);
}

TEST(Request, ConstructionContents) {
    C fields;
    EXPECT_TRUE(fields.m_strOutput.IsEmpty());
    EXPECT_TRUE(fields.m_strInput.IsEmpty());
    EXPECT_TRUE(fields.m_strDecimal.IsEmpty());
    // -1 lies outside 0 to 3, so an object with no selection takes the "none" rows.
    EXPECT_EQ(fields.m_nToBase, -1);
    EXPECT_EQ(fields.m_nFromBase, -1);
    // +0.0, not -0.0: before any read a request without source writes "0.0".
    EXPECT_EQ(fields.m_dValue, 0.0);
    // The comparison above also holds for -0.0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(fields.m_dValue));
    for (std::int32_t to : {C::ToBin, C::ToHex, C::ToOct}) {
        C fresh;
        EXPECT_EQ(Request(fresh, "", kNone, to), "0.0");
    }
}

// Integer parts of 2^31 and more are written with their exact digits.
TEST(Request, LargeIntegerParts) {
    // 54 ones are 2^54 - 1, one bit too many for a double, and round up to 2^54: a one and 54
    // zeros. The string must outlive the table, which keeps only its pointer.
    const std::string ones54(54, '1');
    const RequestCase cases[] = {
        {"FFFFFFFF", C::FromHex, C::ToHex, "FFFFFFFF.0"},
        {"80000000", C::FromHex, C::ToBin, "10000000000000000000000000000000.0"},
        {ones54.c_str(), C::FromBin, C::ToBin, nullptr},
        {"FFFFFFFFFFFFF.8", C::FromHex, C::ToHex, "FFFFFFFFFFFFF.8"},
        {"4294967296.5", C::FromDec, C::ToOct, "40000000000.4"},
        {"10000000000000000", C::FromHex, C::ToHex, "10000000000000000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string expected = c.output ? c.output : "1" + std::string(54, '0') + ".0";
        EXPECT_EQ(Request(c.input, c.from, c.to), expected);
    }
    // The largest double: 1024 binary digits, 256 hexadecimal ones, all exact.
    const std::string largest = std::string(13, 'F') + "8" + std::string(242, '0');
    // 13 F digits and the top bit of the 8 make the 53 significant bits; 242 zeros fill up the 256
    // digits.
    EXPECT_EQ(Request(Text(largest.c_str()), C::FromHex, C::ToHex), largest + ".0");
}

} // namespace
