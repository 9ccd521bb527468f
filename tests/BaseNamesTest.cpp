// SPDX-License-Identifier: MIT
// The command line's base names against a plain reference: every name of three bytes (alone, and
// both names of a batch line at once), and every one-byte change of "none", is known exactly when
// it is one of the five words in any case.

#include "cli/BaseNames.h"
#include "convert/Conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using namespace cli;

namespace {

using C = CConversion;

// The plain rule: ASCII letters fold, nothing else does.
std::string Lower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<std::int32_t> PlainSource(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "dec")
        return C::FromDec;
    if (lower == "hex")
        return C::FromHex;
    if (lower == "bin")
        return C::FromBin;
    if (lower == "oct")
        return C::FromOct;
    if (lower == "none")
        return C::kNoBase;
    return std::nullopt;
}

TEST(BaseNames, EveryThreeByteNameAsThePlainRuleHasIt) {
    std::string name(3, '\0');
    int known = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                name[0] = static_cast<char>(a);
                name[1] = static_cast<char>(b);
                name[2] = static_cast<char>(c);
                const auto index = SourceIndex(name);
                if (index != PlainSource(name))
                    FAIL() << "bytes " << a << " " << b << " " << c;
                known += index.has_value() ? 1 : 0;
            }
    EXPECT_EQ(known, 4 * 8); // dec, hex, bin, oct in each of their eight cases
}

// The same for the target group, by the source's answer.
std::optional<std::int32_t> PlainTarget(std::string_view name) {
    const auto source = PlainSource(name);
    if (!source)
        return std::nullopt;
    switch (*source) {
    case C::FromDec:
        return C::ToDec;
    case C::FromHex:
        return C::ToHex;
    case C::FromBin:
        return C::ToBin;
    case C::FromOct:
        return C::ToOct;
    default:
        return C::kNoBase;
    }
}

// Both names of a batch line read at once, against the plain rule for each: every three-byte
// name as the source and, in the same line, as the target.
TEST(BaseNames, ThreeLetterNamesOfALineAsThePlainRuleHasThem) {
    std::string line = "...\t...\t1";
    int known = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                line[0] = line[4] = static_cast<char>(a);
                line[1] = line[5] = static_cast<char>(b);
                line[2] = line[6] = static_cast<char>(c);
                const auto pair = ThreeLetterNames(line);
                const std::string_view name(line.data(), 3);
                const auto from = PlainSource(name);
                if (pair.has_value() != from.has_value() ||
                    (pair && (pair->from != *from || pair->to != PlainTarget(name))))
                    FAIL() << "bytes " << a << " " << b << " " << c;
                known += pair.has_value() ? 1 : 0;
            }
    EXPECT_EQ(known, 4 * 8);
    // One known and one unknown name, and the other shapes of a line: read name by name.
    for (const char* other : {"dec\tdex\t1", "dex\tdec\t1", "none\tdec\t1", "dec\tnone\t1",
                              "dec\thex", "dec\thex 1", "dec\t\thex\t1", "dec hex\t1", ""})
        EXPECT_EQ(ThreeLetterNames(other), std::nullopt) << other;
    const auto empty = ThreeLetterNames("OCT\tBin\t");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->from, C::FromOct);
    EXPECT_EQ(empty->to, C::ToBin);
}

TEST(BaseNames, NoneInAnyCaseAndNothingNextToIt) {
    const std::string none = "none";
    for (std::size_t position = 0; position < none.size(); ++position)
        for (int byte = 0; byte < 256; ++byte) {
            std::string name = none;
            name[position] = static_cast<char>(byte);
            ASSERT_EQ(SourceIndex(name), PlainSource(name)) << position << " " << byte;
            ASSERT_EQ(TargetIndex(name).has_value(), PlainSource(name).has_value());
        }
    EXPECT_EQ(TargetIndex("NoNe"), C::kNoBase);
    EXPECT_EQ(TargetIndex("DEC"), C::ToDec);
    EXPECT_EQ(TargetIndex("bIn"), C::ToBin);
    EXPECT_EQ(SourceIndex(""), std::nullopt);
    EXPECT_EQ(SourceIndex("deci"), std::nullopt);
    EXPECT_EQ(SourceIndex(std::string_view("de\0", 3)), std::nullopt);
}

} // namespace
