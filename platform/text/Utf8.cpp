// SPDX-License-Identifier: MIT
#include "Utf8.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

Utf8Sequence NextUtf8Sequence(std::string_view bytes, std::size_t i) {
    assert(i < bytes.size());
    const auto lead = static_cast<unsigned char>(bytes[i]);
    Utf8Sequence sequence;
    if (lead < 0x80) {
        sequence.length = 1;
        sequence.code = lead;
        return sequence;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The allowed range of the second byte excludes overlong forms, surrogates and codes above
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return sequence;
    }
    std::size_t next = i + 1;
    for (std::size_t k = 1; k < length; ++k, ++next) {
        if (next >= bytes.size()) {
            sequence.consumed = next - i;
            return sequence;
        }
        const auto byte = static_cast<unsigned char>(bytes[next]);
        if (!(k == 1 ? byte >= low && byte <= high : IsContinuation(byte))) {
            sequence.consumed = next - i; // the maximal subpart read so far
            return sequence;
        }
        code = (code << 6) | (byte & 0x3FU);
    }
    sequence.length = length;
    sequence.code = code;
    sequence.consumed = length;
    return sequence;
}

void AppendCodePoint(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

namespace {

// Decodes sequence by sequence, recording each replacement when asked to.
void DecodeSlowly(std::string_view bytes, Text& out, std::vector<Replacement>* replacements) {
    out.Clear();
    out.Reserve(bytes.size()); // never more units than bytes
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.Append(lead);
            ++i;
            continue;
        }
        const Utf8Sequence sequence = NextUtf8Sequence(bytes, i);
        if (sequence.length == 0) {
            if (replacements != nullptr)
                replacements->push_back({out.Length(), i, sequence.consumed});
            out.Append(kReplacement);
            i += sequence.consumed;
            continue;
        }
        std::uint32_t code = sequence.code;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.Append(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.Append(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.Append(static_cast<char16_t>(code));
        }
        i += sequence.length;
    }
}

} // namespace

bool WidenAsciiOneByOne(std::string_view bytes, std::size_t from, char16_t* units) {
    unsigned char any = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        any |= byte;
        units[i] = byte;
    }
    return any < 0x80;
}

#if defined(__SSE2__)
namespace {

// Four bytes from p into the low lane of a vector, the rest zero.
__m128i LoadFour(const void* p) {
    std::int32_t word;
    std::memcpy(&word, p, sizeof word);
    return _mm_cvtsi32_si128(word);
}

} // namespace
#endif

bool WidenAscii(std::string_view bytes, char16_t* units) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const std::size_t n = bytes.size();
    const char* const data = bytes.data();
    // A short numeral: its first and last four or eight bytes, which overlap or meet, cover it;
    // the units they give at the same places are the same.
    if (n >= 4 && n < 16) {
        const bool eights = n >= 8;
        const __m128i first =
            eights ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data)) : LoadFour(data);
        const __m128i last = eights
                                 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + n - 8))
                                 : LoadFour(data + n - 4);
        if (_mm_movemask_epi8(_mm_or_si128(first, last)) != 0)
            return false;
        if (eights) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(first, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(units + n - 8),
                             _mm_unpacklo_epi8(last, zero));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(first, zero));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(units + n - 4),
                             _mm_unpacklo_epi8(last, zero));
        }
        return true;
    }
    if (n < 16)
        return WidenAsciiOneByOne(bytes, 0, units);
    // Sixteen bytes a step, each zero-extended to its unit (the low and high eight apart), four
    // steps to a turn of the loop while 64 bytes are left, the last step ending at the last
    // byte; a byte of 0x80 or more anywhere sets a top bit in the or of all the steps. GCC 12
    // does not vectorise the one-by-one loop by itself at -O2. Held against it, for every
    // length up to 160, by Utf8.WideningManyAtATimeAgreesWithOneByOne.
    __m128i seen = zero;
    const auto widen = [&](std::size_t at, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + at + 8), _mm_unpackhi_epi8(v, zero));
    };
    const auto load = [data](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    };
    const auto step = [&](std::size_t at) {
        const __m128i v = load(at);
        seen = _mm_or_si128(seen, v);
        widen(at, v);
    };
    for (; i + 64 <= n; i += 64) {
        const __m128i a = load(i);
        const __m128i b = load(i + 16);
        const __m128i c = load(i + 32);
        const __m128i d = load(i + 48);
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        widen(i, a);
        widen(i + 16, b);
        widen(i + 32, c);
        widen(i + 48, d);
    }
    for (; i + 16 <= n; i += 16)
        step(i);
    if (i < n)
        step(n - 16);
    return _mm_movemask_epi8(seen) == 0;
#else
    return WidenAsciiOneByOne(bytes, i, units);
#endif
}

void DecodeUtf8(std::string_view bytes, Text& out) {
    // Most numerals are ASCII: each byte is then its own code unit. Widened in one pass that
    // also tells whether any byte was not ASCII (and then decoded again below).
    if (WidenAscii(bytes, out.Overwrite(bytes.size()))) {
        out.SetLength(bytes.size());
        return;
    }
    DecodeSlowly(bytes, out, nullptr);
}

void DecodeUtf8(std::string_view bytes, Text& out, std::vector<Replacement>& replacements) {
    replacements.clear();
    // ASCII has nothing to replace.
    if (WidenAscii(bytes, out.Overwrite(bytes.size()))) {
        out.SetLength(bytes.size());
        return;
    }
    DecodeSlowly(bytes, out, &replacements);
}

std::uint32_t NextCodePoint(std::u16string_view units, std::size_t& i) {
    assert(i < units.size());
    std::uint32_t code = units[i++];
    if (code >= 0xD800 && code <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 &&
        units[i] <= 0xDFFF)
        code = 0x10000 + ((code - 0xD800) << 10) + (units[i++] - 0xDC00U);
    return code;
}

Text DecodeUtf8(std::string_view bytes) {
    Text text;
    DecodeUtf8(bytes, text);
    return text;
}

void AppendUtf8(std::string& out, const Text& text) {
    const std::u16string_view units = text.View();
    // The ASCII start of the text (every output of the engine is ASCII) in one pass: room for
    // all of it first, then narrowed in place until a unit is not ASCII.
    const std::size_t start = out.size();
    out.resize(start + units.size());
    char* const place = out.data() + start;
    std::size_t ascii = 0;
    while (ascii < units.size() && units[ascii] < 0x80) {
        place[ascii] = static_cast<char>(units[ascii]);
        ++ascii;
    }
    if (ascii == units.size())
        return;
    out.resize(start + ascii);
    for (std::size_t i = ascii; i < units.size();) {
        std::uint32_t code = NextCodePoint(units, i);
        if (code >= 0xD800 && code <= 0xDFFF)
            code = kReplacement;
        AppendCodePoint(out, code);
    }
}

bool NarrowAsciiOneByOne(std::u16string_view units, std::size_t from, char* out) {
    for (std::size_t i = from; i < units.size(); ++i) {
        if (units[i] >= 0x80)
            return false;
        out[i] = static_cast<char>(units[i]);
    }
    return true;
}

bool NarrowAscii(std::u16string_view units, char* out) {
#if defined(__SSE2__)
    // Eight units a step (four for a text of four to seven), the last step ending at the last
    // unit: all ASCII when no bit above the low seven is set in any of them; then the packing to
    // bytes keeps each unit's value, and overlapping steps write the same bytes. Held against
    // the one-by-one loop, for every length up to 40, by
    // Utf8.NarrowingManyAtATimeAgreesWithOneByOne.
    const std::size_t n = units.size();
    const char16_t* const data = units.data();
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const auto ascii = [&](__m128i v) {
        return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) ==
               0xFFFF;
    };
    if (n >= 8) {
        const auto step = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            if (!ascii(v))
                return false;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(v, v));
            return true;
        };
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8)
            if (!step(i))
                return false;
        return i == n || step(n - 8);
    }
    if (n >= 4) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data));
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + n - 4));
        if (!ascii(_mm_or_si128(first, last)))
            return false;
        const std::int32_t firstBytes = _mm_cvtsi128_si32(_mm_packus_epi16(first, first));
        const std::int32_t lastBytes = _mm_cvtsi128_si32(_mm_packus_epi16(last, last));
        std::memcpy(out, &firstBytes, sizeof firstBytes);
        std::memcpy(out + n - 4, &lastBytes, sizeof lastBytes);
        return true;
    }
#endif
    return NarrowAsciiOneByOne(units, 0, out);
}

std::string EncodeUtf8(const Text& text) {
    std::string out;
    out.reserve(text.Length());
    AppendUtf8(out, text);
    return out;
}

} // namespace text
