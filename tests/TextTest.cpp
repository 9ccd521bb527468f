#include "platform/text/Text.h"
#include "ConversionTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string Fixed(double value) {
    Text text;
    text.Format(u"%f", value);
    return Narrow(text);
}

TEST(Text, LiteralsWidenEachByte) {
    const Text text("A\xE8\xFF");
    ASSERT_EQ(text.Length(), 3U);
    EXPECT_EQ(text.At(0), u'A');
    EXPECT_EQ(text.At(1), u'\u00E8');
    EXPECT_EQ(text.At(2), u'\u00FF');
    EXPECT_TRUE(Text("").IsEmpty());
}

TEST(Text, ConcatenationAndEquality) {
    const Text ab = Text("A") + Text("B");
    EXPECT_EQ(Narrow(u'<' + ab + u'>'), "<AB>");
    EXPECT_EQ(ab, Text("AB"));
    EXPECT_NE(ab, Text("ab"));
    EXPECT_NE(ab, Text("AB "));
    Text copy = ab;
    copy = "changed";
    EXPECT_EQ(Narrow(ab), "AB"); // assignment gives an independent copy
}

TEST(Text, FixedFormatHasSixExactlyRoundedDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.000000"},
        {10.625, "10.625000"},
        {0.99609375, "0.996094"},
        {2.4999999999999998e-6, "0.000002"},
        {6.5000000000000004e-6, "0.000007"},
        {0.0078125, "0.007812"}, // an exact tie goes to the even digit
        {0.0234375, "0.023438"},
        {-0.1, "-0.100000"},
        {18014398509481984.0, "18014398509481984.000000"},
        {1e23, "99999999999999991611392.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fixed(c.value), c.text) << c.value;
    EXPECT_EQ(Fixed(1.7976931348623157e308).size(), 309 + 7U);
}

// glibc's printf rounds exactly; the two must agree on every value the readers can make.
TEST(Text, FixedFormatAgreesWithTheCLibraryInTheCLocale) {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double value = std::ldexp(static_cast<double>(state >> 11), -53 + (i % 80) - 20);
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", value);
        ASSERT_EQ(Fixed(value), expected) << value;
    }
    // Integer parts of every length up to 2^66, whole or not: the digits go in groups of eight.
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double value = std::ldexp(static_cast<double>(state >> (11 + i % 53)), i % 67 - 20);
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", value);
        ASSERT_EQ(Fixed(value), expected) << value;
    }
}

TEST(Text, FormatKeepsOtherCharacters) {
    Text text("old");
    text.Format(u"[%f] 100%%", 1.5);
    EXPECT_EQ(Narrow(text), "[1.500000] 100%");
}

} // namespace
