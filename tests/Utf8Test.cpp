// SPDX-License-Identifier: MIT
#include "platform/text/Utf8.h"
#include "TextTesting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace text;

namespace {

TEST(Utf8, DecodesWellFormedAndReplacesEachIllFormedPart) {
    const struct {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"FF.8", u"FF.8"},
        {"\xC4\xB1", u"\u0131"},
        {"\xE0\xA5\xA6", u"\u0966"},
        {"\xEF\xBC\x91", u"\uFF11"},
        {"\xF0\x9D\x9F\x8F", u"\U0001D7CF"},
        {"\xFF", u"\uFFFD"},
        {"1\x80"
         "2",
         u"1\uFFFD2"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xE0\xA5", u"\uFFFD"},                 // cut short: one maximal subpart
        {"\xE0\xA5"
         "1",
         u"\uFFFD1"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {std::string("1\0"
                     "2",
                     3),
         std::u16string(u"1\0"
                        "2",
                        3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(Text(c.units)));
        EXPECT_EQ(DecodeUtf8(c.bytes).View(), c.units);
    }
}

TEST(Utf8, EncodesAndRoundTrips) {
    for (const char* s : {"", "Base !!!", "\xC4\xB1", "\xF0\x9D\x9F\x8F", "\xEF\xBC\x91"})
        EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
    EXPECT_EQ(EncodeUtf8(Text(std::u16string(1, char16_t{0xDC00}))), "\xEF\xBF\xBD");
}

// The widening of ASCII, many bytes a step, against the plain loop: every length up to 160,
// with a byte of 0x80 or more at each place, or none.
TEST(Utf8, WideningManyAtATimeAgreesWithOneByOne) {
    std::mt19937 random(20261219);
    for (std::size_t length = 0; length <= 160; ++length) {
        for (std::size_t bad = 0; bad <= length; ++bad) {
            std::string bytes(length, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random() % 128);
            if (bad < length)
                bytes[bad] = static_cast<char>(0x80 + random() % 128);
            std::u16string fast(length, u'x');
            std::u16string plain(length, u'x');
            const bool fastOk = WidenAscii(bytes, fast.data());
            const bool plainOk = WidenAsciiOneByOne(bytes, 0, plain.data());
            ASSERT_EQ(fastOk, plainOk) << length << " " << bad;
            ASSERT_EQ(fastOk, bad == length);
            if (fastOk) {
                ASSERT_EQ(fast, plain) << length;
                // Against the test's own widening too: without SSE2 the two above are one loop.
                ASSERT_EQ(fast, std::u16string(bytes.begin(), bytes.end())) << length;
            }
        }
    }
}

// The narrowing to ASCII, eight units a step, against the plain loop: every length up to 40,
// with a unit of 0x80 or more (or 0x100 and up, whose low byte is ASCII) at each place, or none.
TEST(Utf8, NarrowingManyAtATimeAgreesWithOneByOne) {
    std::mt19937 random(20261219);
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t bad = 0; bad <= length; ++bad) {
            std::u16string units(length, u'\0');
            for (char16_t& c : units)
                c = static_cast<char16_t>(random() % 128);
            if (bad < length)
                units[bad] = static_cast<char16_t>(bad % 2 == 0 ? 0x80 + random() % 128
                                                                : 0x100 + random() % 128);
            std::string fast(length, 'x');
            std::string plain(length, 'x');
            const bool fastOk = NarrowAscii(units, fast.data());
            const bool plainOk = NarrowAsciiOneByOne(units, 0, plain.data());
            ASSERT_EQ(fastOk, plainOk) << length << " " << bad;
            ASSERT_EQ(fastOk, bad == length);
            if (fastOk) {
                ASSERT_EQ(fast, plain) << length;
                ASSERT_EQ(fast, std::string(units.begin(), units.end())) << length;
            }
        }
    }
}

} // namespace
