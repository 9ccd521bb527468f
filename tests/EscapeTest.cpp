// SPDX-License-Identifier: MIT
// Messages that are safe to print and JSON strings that are safe to read, whatever the bytes.

#include "platform/text/Escape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace text;

namespace {

TEST(Printable, EscapesWhatCouldDriveATerminal) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"dec", "dec"},
        {"\xC3\xA8 \xE2\x82\xAC", "\xC3\xA8 \xE2\x82\xAC"}, // è €
        {"\x1b[2J", "\\x1b[2J"},
        {"a\tb\rc\nd\\", "a\\tb\\rc\\nd\\\\"},
        {"\x7f", "\\x7f"},
        {"\xC2\x9B", "\\xc2\\x9b"},          // C1 control sequence introducer
        {"\xE2\x80\xAE", "\\xe2\\x80\\xae"}, // right-to-left override
        {"\xff\xc3", "\\xff\\xc3"},
        {"\xE0\xA5"
         "1",
         "\\xe0\\xa51"},
        {std::string("\0", 1), "\\x00"},
        // Invisible and bidirectional marks: a second byte-order mark before "dec", marks, a
        // zero-width space and joiner, a word joiner, a language tag.
        {"\xEF\xBB\xBF"
         "dec",
         "\\xef\\xbb\\xbf"
         "dec"},
        {"\xE2\x80\x8E\xE2\x80\x8F", "\\xe2\\x80\\x8e\\xe2\\x80\\x8f"}, // LRM, RLM
        {"\xD8\x9C", "\\xd8\\x9c"},                                     // Arabic letter mark
        {"\xE2\x80\x8B\xE2\x80\x8D", "\\xe2\\x80\\x8b\\xe2\\x80\\x8d"}, // ZWSP, ZWJ
        {"\xE2\x81\xA0", "\\xe2\\x81\\xa0"},                            // word joiner
        {"\xF3\xA0\x80\x81", "\\xf3\\xa0\\x80\\x81"},                   // U+E0001 language tag
        // Default-ignorable code points, which a terminal shows as nothing: a variation selector
        // after "dec" reads as "dec", the combining grapheme joiner, a Hangul filler, a
        // Mongolian free variation selector, a variation selector of the supplement.
        {"dec\xEF\xB8\x8F", "dec\\xef\\xb8\\x8f"},    // U+FE0F
        {"\xCD\x8F", "\\xcd\\x8f"},                   // U+034F
        {"\xE3\x85\xA4", "\\xe3\\x85\\xa4"},          // U+3164
        {"\xE1\xA0\x8B", "\\xe1\\xa0\\x8b"},          // U+180B
        {"\xF3\xA0\x84\x80", "\\xf3\\xa0\\x84\\x80"}, // U+E0100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Printable(c.bytes), c.shown);
    }
}

TEST(JsonString, EscapesWhatATerminalOrAnOlderReaderWouldObey) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"10.625", "\"10.625\""},
        {"\"\\", "\"\\\"\\\\\""},
        {"\xC3\xA8", "\"\xC3\xA8\""},
        {"\x01\x7f", "\"\\u0001\\u007f\""},
        {"\xC2\x9B", "\"\\u009b\""},                        // C1
        {"\xE2\x80\xAE\xE2\x81\xA6", "\"\\u202e\\u2066\""}, // RLO, LRI
        {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""}, // line and paragraph separators
        {"\xEF\xBB\xBF", "\"\\ufeff\""},
        {"\xF3\xA0\x80\x81", "\"\\udb40\\udc01\""},         // U+E0001, as a surrogate pair
        {"\xEF\xB8\x8F\xEF\xBE\xA0", "\"\\ufe0f\\uffa0\""}, // default-ignorable
        {"\xFF", "\"\\ufffd\""},
        {"1\xEF\xBF\xBD"
         "2",
         "\"1\\ufffd2\""}, // U+FFFD, as the bytes it replaced
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

// Runs of bytes taken as they are go eight a step: every byte value at every place of a word, in
// runs longer than one, is escaped as it is alone (the one-by-one path), in both escapings.
TEST(JsonString, LongRunsEscapeEachByteAsItIsAlone) {
    const auto unquoted = [](std::string_view text) {
        const std::string json = JsonString(text);
        return json.substr(1, json.size() - 2);
    };
    for (int byte = 0; byte < 256; ++byte) {
        const std::string alone(1, static_cast<char>(byte));
        for (std::size_t at = 0; at < 20; ++at) {
            const std::string before(at, 'a');
            const std::string after(20 - at, 'b');
            const std::string text = before + alone + after;
            ASSERT_EQ(unquoted(text), before + unquoted(alone) + after) << byte << " at " << at;
            ASSERT_EQ(Printable(text), before + Printable(alone) + after) << byte << " at " << at;
        }
    }
}

} // namespace
