// SPDX-License-Identifier: MIT
#pragma once

// The character check of the readers, many characters at a time: whether every character of a
// numeral is a digit of its base or the one point, and where the point stands; and the search
// for the end of a run of zero digits. With SSE2 (baseline on x86-64) the checks take 64
// characters a step (binary numerals' digits eight); the scalar path, used elsewhere and as
// the reference in the tests, one.

#include <cassert>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace digit_scan {

// The value of each ASCII character as a digit, 100 for none ("." included: it is no digit).
inline constexpr struct DigitTable {
    std::uint8_t values[128];
    constexpr DigitTable() : values() {
        for (auto& v : values)
            v = 100;
        for (int c = 0; c < 10; ++c)
            values['0' + c] = static_cast<std::uint8_t>(c);
        for (int c = 0; c < 6; ++c) {
            values['A' + c] = static_cast<std::uint8_t>(10 + c);
            values['a' + c] = static_cast<std::uint8_t>(10 + c);
        }
    }
} kDigitTable;

// Whether c is a digit of a base whose highest digit is Highest (1, 7, 9 or 15).
template <std::int32_t Highest> constexpr bool IsDigit(char16_t c) {
    return c < 128 && kDigitTable.values[c] <= Highest;
}

// Checks characters [from, to): false at the first character that is no digit or at a second
// point; point holds noPoint until a point is seen, then its position.
template <std::int32_t Highest>
bool ScanScalar(const char16_t* characters, std::size_t from, std::size_t to, std::size_t noPoint,
                std::size_t& point) {
    assert(from <= to && (to == from || characters != nullptr));
    for (std::size_t i = from; i < to; ++i) {
        const char16_t c = characters[i];
        if (IsDigit<Highest>(c))
            continue;
        if (c != u'.' || point != noPoint)
            return false;
        point = i;
    }
    return true;
}

// The first position from `from` on whose character is not "0", or n.
inline std::size_t SkipZerosScalar(const char16_t* characters, std::size_t from, std::size_t n) {
    while (from < n && characters[from] == u'0')
        ++from;
    return from;
}

#if defined(__SSE2__)

// For a base of at most ten: (c - '0') - Highest, saturating at zero, for the eight characters at
// p (the subtraction wraps below '0'); zero exactly where c is a digit of the base.
template <std::int32_t Highest> inline __m128i DigitExcess(const char16_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(u'0')), _mm_set1_epi16(Highest));
}

// All ones in each of the eight characters at p that is a digit of the base.
template <std::int32_t Highest> inline __m128i DigitLanes(const char16_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // c - '0' below Highest + 1, as unsigned 16-bit numbers (SSE2 compares only signed ones:
    // flipping the top bit makes the signed order the unsigned one).
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i offset = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(u'0')), flip);
    constexpr int decimalDigits = Highest < 9 ? Highest + 1 : 10;
    __m128i ok =
        _mm_cmplt_epi16(offset, _mm_set1_epi16(static_cast<short>(decimalDigits ^ 0x8000)));
    if constexpr (Highest == 15) {
        // "A"-"F" and "a"-"f": with bit 0x20 set both are "a"-"f".
        const __m128i lower = _mm_or_si128(v, _mm_set1_epi16(0x20));
        const __m128i letter = _mm_xor_si128(_mm_sub_epi16(lower, _mm_set1_epi16(u'a')), flip);
        ok = _mm_or_si128(ok,
                          _mm_cmplt_epi16(letter, _mm_set1_epi16(static_cast<short>(6 ^ 0x8000))));
    }
    return ok;
}

// For a base of at most ten: (c - '0') - Highest, saturating at zero, for the sixteen characters
// at p as bytes: zero exactly where c is a digit of the base. The characters are packed to bytes
// with unsigned saturation first (see HexDigitBytes): a code of 256 or more becomes 255 or 0,
// and neither is a digit.
template <std::int32_t Highest> inline __m128i DigitExcessBytes(const char16_t* p) {
    const __m128i bytes =
        _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    return _mm_subs_epu8(_mm_sub_epi8(bytes, _mm_set1_epi8('0')),
                         _mm_set1_epi8(static_cast<char>(Highest)));
}

// All ones in each of the sixteen characters at p that is a hexadecimal digit. The characters
// are packed to bytes with unsigned saturation first: a code below 256 stays itself, any other
// becomes 255 (256 to 32,767) or 0 (from 32,768 on, which the packing reads as negative), and
// neither is a digit; so one byte test covers two characters' worth of 16-bit tests. A byte is
// a digit when it is within ten of "0", or when with bit 0x20 set it is within six of "a" (that
// maps "A"-"F" onto "a"-"f" and nothing else there; the digits are tested without it, which would
// map 0x10-0x19 onto them). The saturating subtractions leave zero exactly in range.
inline __m128i HexDigitBytes(const char16_t* p) {
    const __m128i bytes =
        _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i zero = _mm_setzero_si128();
    const __m128i digit = _mm_cmpeq_epi8(
        _mm_subs_epu8(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), _mm_set1_epi8(9)), zero);
    const __m128i letter = _mm_cmpeq_epi8(
        _mm_subs_epu8(_mm_sub_epi8(lower, _mm_set1_epi8('a')), _mm_set1_epi8(5)), zero);
    return _mm_or_si128(digit, letter);
}

// Whether the eight characters at p are all digits of the base.
template <std::int32_t Highest> inline bool EightDigits(const char16_t* p) {
    if constexpr (Highest < 10)
        return _mm_movemask_epi8(_mm_cmpeq_epi16(DigitExcess<Highest>(p), _mm_setzero_si128())) ==
               0xFFFF;
    else
        return _mm_movemask_epi8(DigitLanes<Highest>(p)) == 0xFFFF;
}

// Checks characters [from, to), a multiple of eight long, eight at a time: a group of eight
// digits in one test, any other group one character at a time (as ScanScalar).
template <std::int32_t Highest>
inline bool ScanEights(const char16_t* characters, std::size_t from, std::size_t to,
                       std::size_t noPoint, std::size_t& point) {
    assert((to - from) % 8 == 0);
    for (std::size_t i = from; i < to; i += 8) {
        if (EightDigits<Highest>(characters + i))
            continue;
        if (!ScanScalar<Highest>(characters, i, i + 8, noPoint, point))
            return false;
    }
    return true;
}

#endif

// Whether characters [0, n) are digits of the base with at most one point; point is the point's
// position, or n when there is none. zerosUpTo, when given, is set to a position before which
// every character is "0" (0 when none is known).
template <std::int32_t Highest>
bool Scan(const char16_t* characters, std::size_t n, std::size_t& point,
          std::size_t* zerosUpTo = nullptr) {
    point = n;
    if (zerosUpTo != nullptr)
        *zerosUpTo = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (Highest < 10) {
        // Leading zeros, 64 a step: all digits, and all of them to be skipped by the sum, so the
        // sum need not walk them again (zerosUpTo). Sixteen characters to a byte vector, packed
        // with unsigned saturation: a code of 256 or more becomes 255 or 0, neither "0".
        const __m128i zero = _mm_set1_epi8('0');
        const auto notZero = [&zero](const char16_t* p) {
            return _mm_xor_si128(
                _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8))),
                zero);
        };
        for (const char16_t* p = characters; i + 64 <= n; i += 64, p += 64) {
            const __m128i rest = _mm_or_si128(_mm_or_si128(notZero(p), notZero(p + 16)),
                                              _mm_or_si128(notZero(p + 32), notZero(p + 48)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(rest, _mm_setzero_si128())) != 0xFFFF)
                break;
        }
        if (zerosUpTo != nullptr)
            *zerosUpTo = i;
        // Sixty-four characters a step while all are digits: (c - '0') - Highest, saturating at
        // zero, is zero exactly for the digits (sixteen characters to a byte vector, as
        // DigitExcessBytes says), so one test covers the step. The step with anything else (the
        // point, or a character that fails the read) is looked at eight characters at a time.
        for (const char16_t* p = characters + i; i + 64 <= n; i += 64, p += 64) {
            const __m128i excess = _mm_or_si128(
                _mm_or_si128(DigitExcessBytes<Highest>(p), DigitExcessBytes<Highest>(p + 16)),
                _mm_or_si128(DigitExcessBytes<Highest>(p + 32), DigitExcessBytes<Highest>(p + 48)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) == 0xFFFF) [[likely]]
                continue;
            // The step with the point (or a character that fails): eight at a time, and only
            // the eight with something else in them one at a time.
            if (!ScanEights<Highest>(characters, i, i + 64, n, point))
                return false;
        }
    } else {
        // Hexadecimal: digits or letters, 64 characters a step, sixteen to a byte vector.
        for (const char16_t* p = characters; i + 64 <= n; i += 64, p += 64) {
            const __m128i all =
                _mm_and_si128(_mm_and_si128(HexDigitBytes(p), HexDigitBytes(p + 16)),
                              _mm_and_si128(HexDigitBytes(p + 32), HexDigitBytes(p + 48)));
            if (_mm_movemask_epi8(all) == 0xFFFF) [[likely]]
                continue;
            if (!ScanEights<Highest>(characters, i, i + 64, n, point))
                return false;
        }
    }
    // What is left of the numeral: eight a step, then the last few one at a time.
    const std::size_t eights = i + (n - i) / 8 * 8;
    if (!ScanEights<Highest>(characters, i, eights, n, point))
        return false;
    i = eights;
#endif
    return ScanScalar<Highest>(characters, i, n, n, point);
}

// A numeral of "0" and "1" alone (no point), fewer than 64 characters, as one integer, most
// significant digit first: false when any character is something else, value then unspecified.
inline bool BinaryDigitsScalar(const char16_t* characters, std::size_t n, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned digit = static_cast<unsigned>(characters[i]) - u'0';
        if (digit > 1)
            return false;
        value = (value << 1) | digit;
    }
    return true;
}

inline bool BinaryDigits(const char16_t* characters, std::size_t n, std::uint64_t& value) {
    assert(n < 64); // the digits fit the integer
    std::size_t i = 0;
    std::uint64_t high = 0;
#if defined(__SSE2__)
    // Eight characters a step: all are "0" or "1" when (c - '0') - 1, saturating at zero, is zero
    // in every lane; then the lanes, reversed so that the first character is the highest bit,
    // compared with "1" give the eight bits through one byte mask.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i));
        const __m128i excess =
            _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(u'0')), _mm_set1_epi16(1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(excess, _mm_setzero_si128())) != 0xFFFF)
            return false;
        const __m128i reversed =
            _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B), 0x4E);
        const __m128i ones = _mm_cmpeq_epi16(reversed, _mm_set1_epi16(u'1'));
        high = (high << 8) |
               static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_packs_epi16(ones, ones)) & 0xFF);
    }
#endif
    std::uint64_t low = 0;
    if (!BinaryDigitsScalar(characters + i, n - i, low))
        return false;
    value = (n - i == 0 ? high : (high << (n - i)) | low);
    return true;
}

template <std::int32_t Highest>
bool ScanOneByOne(const char16_t* characters, std::size_t n, std::size_t& point) {
    point = n;
    return ScanScalar<Highest>(characters, 0, n, n, point);
}

inline std::size_t SkipZeros(const char16_t* characters, std::size_t from, std::size_t n) {
    assert(from <= n);
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi16(u'0');
    // Thirty-two at a time through a long run, then eight at a time to its end.
    while (from + 32 <= n) {
        const char16_t* p = characters + from;
        const __m128i load0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i load1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i load2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i load3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24));
        const __m128i all = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi16(load0, zero), _mm_cmpeq_epi16(load1, zero)),
            _mm_and_si128(_mm_cmpeq_epi16(load2, zero), _mm_cmpeq_epi16(load3, zero)));
        if (_mm_movemask_epi8(all) != 0xFFFF)
            break;
        from += 32;
    }
    while (from + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + from));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero));
        if (same != 0xFFFF)
            return from + static_cast<std::size_t>(__builtin_ctz(~same & 0xFFFF) / 2);
        from += 8;
    }
#endif
    return SkipZerosScalar(characters, from, n);
}

} // namespace digit_scan
