// SPDX-License-Identifier: MIT
// numerello-convert --explain and --json: the facts of each request, read from the JSON form,
// for the requests whose explanation a user most often asks for.

#include "cli/Explain.h"
#include "explain/Exactness.h"
#include "explain/Facts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using C = CConversion;

// prefix, count copies of c, then suffix, built by appending (g++ 12 at -O3 for 32-bit ARM takes
// "literal" + std::string for an overlapping copy and warns, -Wrestrict).
std::string Repeated(const char* prefix, std::size_t count, char c, const char* suffix = "") {
    std::string text = prefix;
    text.append(count, c);
    text += suffix;
    return text;
}

std::string Explain(const std::string& numeral, std::int32_t from, std::int32_t to, bool json) {
    CConversion fields;
    return cli::ExplainRequest(fields, {numeral, "", "", from, to}, json);
}

TEST(Explain, FactsOfEachRequest) {
    const struct {
        const char* name;
        std::string numeral;
        std::int32_t from;
        std::int32_t to;
        std::vector<std::string> facts; // each must stand in the JSON object
    } cases[] = {
        {"0.1 to binary",
         "0.1",
         C::FromDec,
         C::ToBin,
         {R"("output":"0.000110011001100")", R"("exact":false)", R"("difference":"-5.551e-18")",
          R"("cut":true)", R"("fraction_digits_full":55)", R"("value_hex":"0x1.999999999999ap-4")",
          R"("value_exact":"0.1000000000000000055511151231257827021181583404541015625")"}},
        {"0.3 to hexadecimal",
         "0.3",
         C::FromDec,
         C::ToHex,
         {R"("output":"0.4CCCCCCCCCCCD")", R"("value_shortest":"0.30000000000000004")",
          R"("exact":false)", R"("cut":false)", R"("decimal_rounded":true)"}},
        {"10.625 is exact",
         "10.625",
         C::FromDec,
         C::ToBin,
         {R"("output":"1010.101")", R"("exact":true)", R"("difference":null)", R"("cut":false)",
          R"("decimal_rounded":false)", R"("error":null)"}},
        {"12G fails at G",
         "12G",
         C::FromHex,
         C::ToOct,
         {R"("output":"Errore")", R"("error":{"kind":"character","position":3,"code_point":71})",
          R"("sentinel":true)"}},
        {"a second point",
         "1.2.5",
         C::FromDec,
         C::ToDec,
         {R"("error":{"kind":"second point","position":4)"}},
        {"400 zeros then 1",
         Repeated("", 400, '0', "1"),
         C::FromDec,
         C::ToDec,
         {R"("output":"1.000000")", R"("exact":true)"}},
        {"beyond the double range",
         Repeated("1", 309, '0'),
         C::FromDec,
         C::ToHex,
         {R"("error":{"kind":"range")", R"("output":"Errore")"}},
        // Every digit of the largest power of ten in range; a subnormal value (5 times the
        // double nearest to 1e-323, itself twice the smallest subnormal).
        {"1e308 in full",
         Repeated("1", 308, '0'),
         C::FromDec,
         C::ToDec,
         {R"("value_exact":"100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336")"}},
        {"a subnormal",
         Repeated("0.", 322, '0', "5"),
         C::FromDec,
         C::ToDec,
         {R"("value_hex":"0x0.000000000000ap-1022")", R"("exact":false)"}},
        {"FFFFFFFF to decimal",
         "FFFFFFFF",
         C::FromHex,
         C::ToDec,
         {R"("output":"4294967295.000000")", R"("exact":true)"}},
        {"no source base",
         "5",
         C::kNoBase,
         C::ToDec,
         {R"("output":"0000")", R"("value_shortest":"0")", R"("sentinel":true)"}},
        {"no target base",
         "5",
         C::FromDec,
         C::kNoBase,
         {R"("output":"Base !!!")", R"("cut":null)"}},
        {"stopped by the threshold",
         "1.0000001",
         C::FromDec,
         C::ToBin,
         {R"("output":"1.0")", R"("cut":true)"}},
        {"quote and control characters",
         "\"\\\x01",
         C::FromDec,
         C::ToBin,
         {R"("input":"\"\\\u0001")", R"("position":1,"code_point":34)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = Explain(c.numeral, c.from, c.to, true);
        for (const std::string& fact : c.facts)
            EXPECT_NE(json.find(fact), std::string::npos) << fact << " not in " << json;
    }
}

TEST(Explain, TextNamesTheFailingCharacterAndTheCut) {
    const std::string failed = Explain("12G", C::FromHex, C::ToOct, false);
    EXPECT_NE(failed.find("character 3, 'G' (U+0047), is no hexadecimal digit"), std::string::npos)
        << failed;
    const std::string cut = Explain("0.1", C::FromDec, C::ToBin, false);
    EXPECT_NE(cut.find("cut at 15 digits; its full expansion has 55"), std::string::npos) << cut;
    const std::string big = Explain("FFFFFFFFF", C::FromHex, C::ToHex, false);
    EXPECT_NE(big.find("2^31 or more, is written exactly"), std::string::npos) << big;
    // A subnormal that no decimal of up to 17 digits reads back to.
    const std::string coarse =
        Explain(Repeated("0.", 263, '0', "A076F0"), C::FromHex, C::ToDec, false);
    EXPECT_NE(coarse.find("retype:   no decimal of up to 17 digits reads back to it in Numerello"),
              std::string::npos)
        << coarse;
}

// Each fact here was false or missing once: shortest texts that were not the shortest, a tie
// rounded the wrong way, invalid UTF-8 claimed for a typed U+FFFD, long numerals not compared.
TEST(Explain, TellsOnlyTheTruth) {
    const struct {
        const char* name;
        std::string numeral;
        std::int32_t from;
        std::int32_t to;
        std::string fact;   // in the JSON object
        std::string absent; // not in the text, when given
    } cases[] = {
        {"2^60 in 16 significant digits", "1152921504606846976", C::FromDec, C::ToDec,
         R"("value_shortest":"1152921504606847000")", ""},
        {"a decimal tie, to even", "32482120943115.324", C::FromDec, C::ToHex,
         R"("difference":"-2.188e-4")", ""},
        {"an octal tie, to even", "22155001066421546.35", C::FromOct, C::ToBin,
         R"("difference":"-4.688e-2")", ""},
        {"a typed U+FFFD is a character", "1\xEF\xBF\xBD", C::FromHex, C::ToDec,
         R"("error":{"kind":"character","position":2,"code_point":65533})", "UTF-8"},
        {"bytes that are no UTF-8", "1\xFF\xFE", C::FromHex, C::ToDec,
         R"("error":{"kind":"invalid utf-8","position":2,"code_point":65533,"bytes":[255,254]})",
         ""},
        {"a numeral of 32,767 characters", Repeated("0.", 32764, '1', "3"), C::FromDec, C::ToBin,
         R"("exact":false,"difference":"-7.710e-18")", ""},
        {"zero", "0", C::FromDec, C::ToBin, R"("class":"zero")", "(-1022)"},
        {"a subnormal", Repeated("0.", 322, '0', "5"), C::FromDec, C::ToDec,
         R"("class":"subnormal")", "(-1022)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = Explain(c.numeral, c.from, c.to, true);
        EXPECT_NE(json.find(c.fact), std::string::npos) << c.fact << " not in " << json;
        if (!c.absent.empty()) {
            const std::string text = Explain(c.numeral, c.from, c.to, false);
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
    const std::string invalid = Explain("1\xFF\xFE", C::FromHex, C::ToDec, false);
    EXPECT_NE(invalid.find("character 2: the bytes \\xff \\xfe are no UTF-8"), std::string::npos)
        << invalid;
    const std::string zero = Explain("0", C::FromDec, C::ToBin, false);
    EXPECT_NE(zero.find("the value is zero"), std::string::npos) << zero;
    const std::string one = Explain("1.0000001", C::FromDec, C::ToBin, false);
    EXPECT_NE(one.find("stops after 1 digit, where"), std::string::npos) << one;
}

// The fraction's full expansion, which the page draws beside the written digits: as long as the
// facts count, ending in a nonzero digit, worth exactly the value's fraction, and beginning with
// the digits the writer wrote. Over numerals whose values have from none to 1074 fraction bits.
TEST(Explain, TheFullFractionBeginsWithTheWrittenDigits) {
    std::mt19937 random(37);
    std::vector<std::string> numerals = {"0.1",
                                         "10.625",
                                         "0",
                                         "255",
                                         "0.000001",
                                         "1.0000001",
                                         Repeated("0.", 323, '0', "5"),
                                         "4503599627370495.5"};
    for (int i = 0; i < 3000; ++i) {
        std::string numeral = std::to_string(random() % 100000) + ".";
        numeral.append(random() % 330, '0');
        for (auto n = 1 + random() % 20; n > 0; --n)
            numeral += static_cast<char>('0' + random() % 10);
        numerals.push_back(numeral);
    }
    for (const auto& numeral : numerals) {
        for (const std::int32_t to : {C::ToBin, C::ToOct, C::ToHex}) {
            SCOPED_TRACE(numeral + " to " + std::to_string(to));
            CConversion fields;
            const explain::Facts facts = explain::Gather(fields, numeral, C::FromDec, to);
            ASSERT_TRUE(facts.fraction);
            const auto bits = static_cast<unsigned>(CConversion::BitsPerDigit(facts.targetBase));
            const std::string full = explain::FullFraction(facts.value, bits);
            ASSERT_EQ(full.size(), facts.fraction->full);
            if (full.empty()) {
                EXPECT_EQ(facts.value, std::trunc(facts.value));
                continue;
            }
            EXPECT_NE(full.back(), '0');
            // Every partial sum has no more significant bits than the fraction: each is exact.
            double sum = 0;
            for (std::size_t k = 0; k < full.size(); ++k)
                sum += CConversion::DigitValue(static_cast<char16_t>(full[k])) *
                       std::ldexp(1.0, -static_cast<int>((k + 1) * bits));
            EXPECT_EQ(sum, facts.value - std::trunc(facts.value));
            const std::string written = facts.output.substr(facts.output.find('.') + 1);
            EXPECT_EQ(full.compare(0, written.size(), written), 0) << written << " " << full;
        }
    }
}

} // namespace
