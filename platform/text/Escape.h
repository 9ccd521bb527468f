// SPDX-License-Identifier: MIT
#pragma once

// The escaped forms in which bytes from the input or the environment may appear in a message (the
// converter's, and the dialog's start-up lines) and in a JSON string.

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Whether a code point may not stand raw in a message or a JSON string: C0, DEL, C1, and the
// table generated from Unicode's data (invisible formatting characters, bidirectional controls
// and marks, line and paragraph separators, default-ignorable code points).
bool IsControlOrInvisible(std::uint32_t code);

// The bytes as they may stand in a one-line message on a terminal: printable ASCII and
// well-formed UTF-8 of printable characters as they are; "\t", "\r", "\n" and "\\" for those
// characters; every other control character (C0, DEL, C1), every invisible formatting character,
// bidirectional control and mark, the line and paragraph separators and every default-ignorable
// code point (a table generated from Unicode's data), and every byte of an ill-formed sequence as
// "\xHH". A crafted input cannot move the cursor, change colours, break the line, reorder the text
// or hide a character.
std::string Printable(std::string_view bytes);
// One character so shown (a surrogate code point, which no UTF-8 holds, as U+FFFD).
std::string PrintableCharacter(std::uint32_t code);

// A JSON string (RFC 8259) of UTF-8 text that a terminal and every JavaScript reader take safely:
// '"' and '\\' escaped, and C0, DEL, C1, the characters Printable escapes and (for older
// JavaScript) U+2028 and U+2029 as \uXXXX; bytes that are no UTF-8, and U+FFFD itself (which a
// decoder put in their place), as \ufffd.
std::string JsonString(std::string_view text);
// The same JSON string, appended to out.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace text
