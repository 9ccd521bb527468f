// SPDX-License-Identifier: MIT
#include "Escape.h"

#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace text {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

struct CodeRange {
    std::uint32_t first;
    std::uint32_t last;
};
constexpr CodeRange kInvisible[] = {
#include "InvisibleCharacters.inc"
};

// The bytes Printable and a JSON string take as they are on their own: printable ASCII but the
// backslash, and for JSON the quote too.
constexpr std::array<bool, 256> AsIs(char alsoEscaped) {
    std::array<bool, 256> asIs{};
    for (int byte = 0x20; byte < 0x7F; ++byte)
        asIs[static_cast<std::size_t>(byte)] = byte != '\\' && byte != alsoEscaped;
    return asIs;
}
constexpr auto kPrintableAsIs = AsIs('\\');
constexpr auto kJsonAsIs = AsIs('"');

// The end of the run of bytes from i on that asIs takes as they are, asIs being one of the two
// above and alsoEscaped its other escaped byte. Eight bytes a step while each is one it takes:
// (v - 0x01..) & ~v & 0x80.. has a bit set exactly when some byte of v is zero (a borrow only
// runs past a zero byte), and with 0x20 for 0x01 when some byte is below 0x20; so a word passes
// when no byte is below 0x20, has its top bit, or is 0x7F, the backslash or alsoEscaped. The
// bytes after the last whole word that passes go one by one, by the table.
std::size_t EndOfRun(std::string_view bytes, std::size_t i, const std::array<bool, 256>& asIs,
                     char alsoEscaped) {
    constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101U;
    constexpr std::uint64_t kTops = 0x8080'8080'8080'8080U;
    const auto below = [](std::uint64_t v, std::uint64_t n) {
        return (v - n * kOnes) & ~v & kTops;
    };
    const auto equal = [&below](std::uint64_t v, unsigned char byte) {
        return below(v ^ (byte * kOnes), 1);
    };
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, bytes.data() + i, sizeof v);
        if ((below(v, 0x20) | (v & kTops) | equal(v, 0x7F) | equal(v, '\\') |
             equal(v, static_cast<unsigned char>(alsoEscaped))) != 0)
            break;
    }
    while (i < bytes.size() && asIs[static_cast<unsigned char>(bytes[i])])
        ++i;
    return i;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0xF]);
}

// Decodes sequence by sequence, recording each replacement when asked to.
} // namespace

std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A run of printable ASCII but the backslash is written as it is, in one piece: the
        // general case below would copy each of its bytes unchanged.
        const std::size_t run = EndOfRun(bytes, i, kPrintableAsIs, '\\');
        if (run > i) {
            out.append(bytes.substr(i, run - i));
            i = run;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\t' || byte == '\r' || byte == '\n' || byte == '\\') {
            out.push_back('\\');
            out.push_back(byte == '\t' ? 't' : byte == '\r' ? 'r' : byte == '\n' ? 'n' : '\\');
            ++i;
            continue;
        }
        const Utf8Sequence sequence = NextUtf8Sequence(bytes, i);
        // Line and paragraph separators, bidirectional controls and invisible characters would
        // break the line, reorder what the reader sees or hide a difference.
        if (sequence.length == 0 || IsControlOrInvisible(sequence.code)) {
            const std::size_t count = sequence.length == 0 ? sequence.consumed : sequence.length;
            for (std::size_t k = 0; k < count; ++k)
                AppendHexByte(out, static_cast<unsigned char>(bytes[i + k]));
            i += count;
            continue;
        }
        out.append(bytes.substr(i, sequence.length));
        i += sequence.length;
    }
    return out;
}

std::string PrintableCharacter(std::uint32_t code) {
    std::string character;
    AppendCodePoint(character, code < 0xD800 || code > 0xDFFF ? code : 0xFFFD);
    return Printable(character);
}

void AppendJsonString(std::string& out, std::string_view text) {
    // Most texts need no escape: the quotes and the text, in one piece.
    if (EndOfRun(text, 0, kJsonAsIs, '"') == text.size()) {
        const std::size_t at = out.size();
        out.append(text.size() + 2, '"');
        std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 1));
        return;
    }
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    const auto escape = [&out](std::uint32_t unit) { // unit < 0x10000
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHexDigits[(unit >> shift) & 0xF];
    };
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of printable ASCII other than the quote and the backslash is written as it is,
        // in one piece: each of its bytes is a whole sequence that is no control and not
        // invisible, which the general case below would copy unchanged one at a time.
        const std::size_t run = EndOfRun(text, i, kJsonAsIs, '"');
        if (run > i) {
            out.append(text.substr(i, run - i));
            i = run;
            continue;
        }
        const char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
            ++i;
            continue;
        }
        const Utf8Sequence sequence = NextUtf8Sequence(text, i);
        if (sequence.length == 0) { // not UTF-8: what a decoder would read
            escape(0xFFFD);
            i += sequence.consumed;
            continue;
        }
        // U+FFFD as \ufffd too, as the bytes it stands for are written: a replaced character
        // reads the same in every field.
        if (!IsControlOrInvisible(sequence.code) && sequence.code != 0xFFFD) {
            out.append(text.substr(i, sequence.length));
        } else if (sequence.code >= 0x10000) {
            const std::uint32_t c16 = sequence.code - 0x10000;
            escape(0xD800 + (c16 >> 10));
            escape(0xDC00 + (c16 & 0x3FF));
        } else {
            escape(sequence.code);
        }
        i += sequence.length;
    }
    out += '"';
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

bool IsControlOrInvisible(std::uint32_t code) {
    // Below U+00A0 only the controls are, the table starting above: no search for ASCII.
    static_assert(std::begin(kInvisible)->first >= 0xA0);
    if (code < 0xA0)
        return code < 0x20 || code >= 0x7F;
    const auto* range =
        std::upper_bound(std::begin(kInvisible), std::end(kInvisible), code,
                         [](std::uint32_t c, const CodeRange& r) { return c < r.first; });
    return range != std::begin(kInvisible) && code <= std::prev(range)->last;
}

} // namespace text
