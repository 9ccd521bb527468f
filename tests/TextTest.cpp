// SPDX-License-Identifier: MIT
#include "platform/text/Text.h"
#include "TextTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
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

// Texts up to 31 characters live inside the object, longer ones on the heap: copies, moves,
// growth and assignment from a part of the same text, on both sides of that line.
TEST(Text, StorageHoldsItsCharactersInsideAndOnTheHeap) {
    for (const std::size_t length : {0UL, 1UL, 30UL, 31UL, 32UL, 33UL, 100UL}) {
        std::string chars;
        for (std::size_t i = 0; i < length; ++i)
            chars += static_cast<char>('a' + i % 26);
        const Text original(chars.c_str());
        Text copy(original);
        EXPECT_EQ(Narrow(copy), chars);
        Text moved(std::move(copy));
        EXPECT_EQ(Narrow(moved), chars);
        EXPECT_TRUE(copy.IsEmpty()); // NOLINT(bugprone-use-after-move): moved-from is empty
        Text target("short");
        target = std::move(moved);
        EXPECT_EQ(Narrow(target), chars);
        EXPECT_EQ(target.Data()[length], u'\0');

        // The tail of the text assigned to the text itself.
        Text self(original);
        self.Assign(self.View().substr(length / 2));
        EXPECT_EQ(Narrow(self), chars.substr(length / 2));

        // Growing one character at a time keeps what was there.
        Text grown("x");
        for (const char c : chars)
            grown.Append(static_cast<char16_t>(c));
        EXPECT_EQ(Narrow(grown), "x" + chars);
        grown.Reserve(1000);
        EXPECT_EQ(Narrow(grown), "x" + chars);
    }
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
    std::mt19937_64 random(0x9E3779B97F4A7C15ULL);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::ldexp(static_cast<double>(random() >> 11), -53 + (i % 80) - 20);
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", value);
        ASSERT_EQ(Fixed(value), expected) << value;
    }
    // Integer parts of every length up to 2^66, whole or not: the digits go in groups of eight.
    for (int i = 0; i < 20000; ++i) {
        const double value =
            std::ldexp(static_cast<double>(random() >> (11 + i % 53)), i % 67 - 20);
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
