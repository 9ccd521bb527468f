// SPDX-License-Identifier: MIT
// The readers' many-at-a-time character check and zero skipping against the one-at-a-time
// reference, over numerals built to put every kind of character at every position of a block;
// and both against what the test itself knows of each numeral, so that a target without SSE2,
// whose many-at-a-time path is the one-at-a-time one, still tests it against something else.

#include "convert/DigitScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// The digit a character stands for in any base up to 16, or -1.
int DigitOf(char16_t c) {
    return c >= u'0' && c <= u'9'   ? c - u'0'
           : c >= u'A' && c <= u'F' ? c - u'A' + 10
           : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                    : -1;
}

template <std::int32_t Highest> void CompareScans(const std::u16string& numeral) {
    std::size_t fast = 0;
    std::size_t slow = 0;
    std::size_t zerosUpTo = numeral.size() + 1;
    const bool fastOk = digit_scan::Scan<Highest>(numeral.data(), numeral.size(), fast, &zerosUpTo);
    ASSERT_LE(zerosUpTo, numeral.size());
    for (std::size_t i = 0; i < zerosUpTo; ++i)
        ASSERT_EQ(numeral[i], u'0') << "zeros up to " << zerosUpTo;
    const bool slowOk = digit_scan::ScanOneByOne<Highest>(numeral.data(), numeral.size(), slow);
    ASSERT_EQ(fastOk, slowOk) << "highest digit " << Highest << ", length " << numeral.size();
    // Every character a digit of the base or the one point; the point's place, or the length.
    const bool valid = std::count(numeral.begin(), numeral.end(), u'.') <= 1 &&
                       std::all_of(numeral.begin(), numeral.end(), [](char16_t c) {
                           return c == u'.' || (DigitOf(c) >= 0 && DigitOf(c) <= Highest);
                       });
    ASSERT_EQ(fastOk, valid) << "highest digit " << Highest << ", length " << numeral.size();
    if (fastOk) {
        ASSERT_EQ(fast, slow) << "highest digit " << Highest << ", length " << numeral.size();
        ASSERT_EQ(fast, std::min(numeral.find(u'.'), numeral.size()));
    }
}

TEST(DigitScan, ManyAtATimeAgreesWithOneByOne) {
    // Characters that sit just inside and just outside every base's digits, the point, letters of
    // both cases, and codes whose low byte looks like a digit.
    const std::u16string kinds = u"012789/:.AFafGg@`\u0010\u0019\u0130\u0131\u0966\uFF11";
    std::mt19937 random(20261218);
    for (const std::size_t length : {0UL, 1UL, 15UL, 31UL, 32UL, 33UL, 63UL, 64UL, 65UL, 100UL,
                                     127UL, 128UL, 129UL, 200UL, 300UL}) {
        for (int trial = 0; trial < 300; ++trial) {
            // Runs of leading zeros of every length, then ones.
            std::u16string numeral(length, u'1');
            std::fill_n(numeral.begin(), random() % (length + 1), u'0');
            // Mostly digits, with a few other characters dropped in at random places.
            const int others = static_cast<int>(random() % 3);
            for (int k = 0; k < others && length > 0; ++k)
                numeral[random() % length] = kinds[random() % kinds.size()];
            CompareScans<1>(numeral);
            CompareScans<7>(numeral);
            CompareScans<9>(numeral);
            CompareScans<15>(numeral);
        }
    }
}

TEST(DigitScan, SkipZerosFindsTheEndOfEveryRun) {
    for (const std::size_t length : {0UL, 1UL, 7UL, 8UL, 9UL, 31UL, 32UL, 33UL, 100UL}) {
        for (std::size_t end = 0; end <= length; ++end) {
            std::u16string text(length, u'0');
            if (end < length)
                text[end] = end % 2 == 0 ? u'5' : u'\u0130'; // a code whose low byte is '0'
            EXPECT_EQ(digit_scan::SkipZeros(text.data(), 0, length),
                      digit_scan::SkipZerosScalar(text.data(), 0, length))
                << "length " << length << ", run to " << end;
            EXPECT_EQ(digit_scan::SkipZeros(text.data(), 0, length), end) << "length " << length;
        }
    }
}

TEST(DigitScan, BinaryDigitsManyAtATimeAgreeWithOneByOne) {
    std::mt19937 random(20261219);
    const std::u16string kinds = u"01.2/\u0130\u0131";
    for (std::size_t length = 0; length < 64; ++length) {
        for (int trial = 0; trial < 50; ++trial) {
            std::u16string numeral(length, u'0');
            for (auto& c : numeral)
                c = random() % 2 == 0 ? u'0' : u'1';
            if (trial % 5 == 4 && length > 0)
                numeral[random() % length] = kinds[random() % kinds.size()];
            std::uint64_t expected = 0;
            std::uint64_t actual = 0;
            const bool slowOk = digit_scan::BinaryDigitsScalar(numeral.data(), length, expected);
            ASSERT_EQ(digit_scan::BinaryDigits(numeral.data(), length, actual), slowOk)
                << "length " << length;
            if (slowOk) {
                ASSERT_EQ(actual, expected) << "length " << length;
                ASSERT_EQ(actual, length == 0
                                      ? 0
                                      : std::stoull(std::string(numeral.begin(), numeral.end()),
                                                    nullptr, 2));
            }
        }
    }
}

} // namespace
