// SPDX-License-Identifier: MIT
#pragma once

// UTF-8 in and out of the program's 16-bit texts, for the command line and standard streams
// (Escape.h has the escaped forms of bytes in messages and JSON).

#include "platform/text/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Replaces out with the decoded bytes: each well-formed sequence becomes its UTF-16 code units;
// each ill-formed part (a stray or missing continuation byte, an overlong form, a surrogate, a
// code above U+10FFFF) becomes one U+FFFD per maximal invalid subpart, as Unicode recommends.
// Decodes straight into out's storage, which is kept from call to call.
void DecodeUtf8(std::string_view bytes, Text& out);
Text DecodeUtf8(std::string_view bytes);

// Where the decoder put a U+FFFD for bytes that are no UTF-8: the unit it wrote and the bytes it
// stands for (one maximal invalid subpart).
struct Replacement {
    std::size_t unit;
    std::size_t byteOffset;
    std::size_t byteCount;
};
// Decodes as above and records every replacement, in order (a typed U+FFFD is none).
void DecodeUtf8(std::string_view bytes, Text& out, std::vector<Replacement>& replacements);

// The code point that starts at units[i], a surrogate pair read as one; i moves past it. An
// unpaired surrogate is answered as it is.
std::uint32_t NextCodePoint(std::u16string_view units, std::size_t& i);
// The well-formed UTF-8 sequence at bytes[i] (i < size): its length and code; or length 0 when
// the bytes there are ill-formed, `consumed` then being the length of the maximal invalid subpart.
struct Utf8Sequence {
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::size_t consumed = 1;
};
Utf8Sequence NextUtf8Sequence(std::string_view bytes, std::size_t i);

// Appends the UTF-8 form of one code point (at most U+10FFFF, no surrogate) to out.
void AppendCodePoint(std::string& out, std::uint32_t code);

// Appends the UTF-8 form of a text to out; an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, const Text& text);
// Widens the bytes to units, one each, when all are ASCII (many at a time where the target has
// SSE2); false when one is not (units then holds a part of them). The one-by-one form, from a
// position on, is the plain reference the tests hold the other against.
bool WidenAscii(std::string_view bytes, char16_t* units);
bool WidenAsciiOneByOne(std::string_view bytes, std::size_t from, char16_t* units);
// Copies the units to out, one byte each, when all are ASCII (their UTF-8 form); false when one
// is not (out then holds a part of them). Eight at a time where the target has SSE2; the
// one-by-one form, from a position on, is the reference of the tests.
bool NarrowAscii(std::u16string_view units, char* out);
bool NarrowAsciiOneByOne(std::u16string_view units, std::size_t from, char* out);
std::string EncodeUtf8(const Text& text);

} // namespace text
