// SPDX-License-Identifier: MIT
#include "Text.h"

#include "BitCast.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

Text& Text::Assign(std::u16string_view chars) {
    const std::size_t length = chars.size();
    if (length > m_capacity) {
        // New storage first: chars may lie in the old one.
        auto* const storage = new char16_t[length + 1];
        std::copy_n(chars.data(), length, storage);
        if (m_data != m_inline)
            delete[] m_data;
        m_data = storage;
        m_capacity = length;
    } else if (length != 0) {
        // memmove: chars may be a part of this very text.
        std::memmove(m_data, chars.data(), length * sizeof(char16_t));
    }
    m_length = length;
    m_data[length] = u'\0';
    return *this;
}

void Text::Grow(std::size_t capacity) {
    auto* const storage = new char16_t[capacity + 1];
    std::copy_n(m_data, m_length + 1, storage);
    if (m_data != m_inline)
        delete[] m_data;
    m_data = storage;
    m_capacity = capacity;
}

void Text::Reallocate(std::size_t capacity) {
    auto* const storage = new char16_t[capacity + 1];
    if (m_data != m_inline)
        delete[] m_data;
    m_data = storage;
    m_capacity = capacity;
    m_length = 0;
    m_data[0] = u'\0';
}

void Text::TakeFrom(Text& other) noexcept {
    if (this == &other)
        return;
    if (m_data != m_inline)
        delete[] m_data;
    m_length = other.m_length;
    if (other.m_data != other.m_inline) {
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        other.m_data = other.m_inline;
        other.m_capacity = kInline;
    } else {
        m_data = m_inline;
        m_capacity = kInline;
        std::copy_n(other.m_inline, other.m_length + 1, m_inline);
    }
    other.m_length = 0;
    other.m_data[0] = u'\0';
}

namespace {

// fraction * 10^6 / 2^shift for fraction < 2^shift and 44 < shift <= 74: the quotient (below
// 10^6), and whether the rest is above or at half of 2^shift. The product has at most 94 bits.
struct ScaledDecimals {
    std::uint64_t quotient;
    int restAgainstHalf; // -1 below half, 0 at half, 1 above
};

ScaledDecimals ScaleFraction(std::uint64_t fraction, int shift) {
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide; // GCC and clang have it on 64-bit targets
    const Wide scaled = static_cast<Wide>(fraction) * 1000000U;
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    return {static_cast<std::uint64_t>(scaled >> shift), rest > half ? 1 : rest == half ? 0 : -1};
#else
    // The product as high and low 64-bit words, from two 32 x 20-bit products.
    const std::uint64_t low = (fraction & 0xFFFFFFFFU) * 1000000U;
    const std::uint64_t high = (fraction >> 32) * 1000000U;
    const std::uint64_t word0 = low + (high << 32);
    const std::uint64_t word1 = (high >> 32) + (word0 < low ? 1 : 0);
    // shift is 45 to 74: the quotient takes bits from both words when shift < 64.
    const std::uint64_t quotient =
        shift < 64 ? (word0 >> shift) | (word1 << (64 - shift)) : word1 >> (shift - 64);
    std::uint64_t rest1 = 0; // the rest's high word (bits 64 and up), then its low word
    std::uint64_t rest0 = word0;
    std::uint64_t half1 = 0;
    std::uint64_t half0 = 0;
    if (shift < 64) {
        rest0 = word0 & ((std::uint64_t{1} << shift) - 1);
        half0 = std::uint64_t{1} << (shift - 1);
    } else {
        rest1 = word1 & ((std::uint64_t{1} << (shift - 64)) - 1);
        if (shift == 64)
            half0 = std::uint64_t{1} << 63;
        else
            half1 = std::uint64_t{1} << (shift - 65);
    }
    const int order = rest1 != half1   ? (rest1 > half1 ? 1 : -1)
                      : rest0 != half0 ? (rest0 > half0 ? 1 : -1)
                                       : 0;
    return {quotient, order};
#endif
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                          "25262728293031323334353637383940414243444546474849"
                          "50515253545556575859606162636465666768697071727374"
                          "75767778798081828384858687888990919293949596979899";

inline void PutPair(std::uint64_t twoDigits, char16_t* out) {
    out[0] = static_cast<unsigned char>(kPairs[2 * twoDigits]);
    out[1] = static_cast<unsigned char>(kPairs[2 * twoDigits + 1]);
}

// The 2 * Pairs digits of value (below 100^Pairs), leading zeros included, without a division:
// value * ceil(2^48 / 100^(Pairs - 1)) holds the first pair above bit 48 and the rest below it
// as a fraction; each multiplication of the fraction by 100 brings up the next pair. (The scale
// leaves every value below 10^8 and 10^6 right, as a check of all of them showed; the tests
// compare "%f" of every length with the C library.)
template <int Pairs> inline void WriteDigitPairs(std::uint64_t value, char16_t* out) {
    constexpr std::uint64_t kScale = [] {
        std::uint64_t power = 1;
        for (int i = 1; i < Pairs; ++i)
            power *= 100;
        return ((std::uint64_t{1} << 48) + power - 1) / power;
    }();
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 48) - 1;
    std::uint64_t y = value * kScale;
#pragma GCC unroll 4
    for (int i = 0; i < Pairs; ++i) {
        PutPair(y >> 48, out + 2 * i);
        y = (y & kFraction) * 100;
    }
}

// The common case of WriteFixed6 in integer arithmetic: a non-negative value below 2^64 and not
// below 2^-22 (smaller ones round to zero). value = mantissa * 2^-shift; the six decimals are
// fraction * 10^6 / 2^shift, rounded half to even, carried into the integer part.
std::size_t WriteFixed6Fast(char16_t* out, double value) {
    if (!(value < 18446744073709551616.0))
        return 0;
    const auto bits = BitCast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t integer = 0;
    std::uint64_t decimals = 0;
    if (biased >= 1023 - 22) {
        const std::uint64_t mantissa =
            (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        int shift = 1075 - biased; // value = mantissa / 2^shift
        if (shift <= 0) {
            integer = mantissa << -shift;
        } else {
            // Without the mantissa's trailing zeros most short values need only 64 bits below.
            const int zeros = std::min(std::countr_zero(mantissa), shift);
            const std::uint64_t odd = mantissa >> zeros;
            shift -= zeros;
            integer = shift < 64 ? odd >> shift : 0;
            const std::uint64_t fraction =
                shift < 64 ? odd & ((std::uint64_t{1} << shift) - 1) : odd;
            bool up = false;
            if (shift == 0) {
                decimals = 0;
            } else if (shift <= 44) { // fraction < 2^44, so fraction * 10^6 < 2^64
                const std::uint64_t scaled = fraction * 1000000U;
                decimals = scaled >> shift;
                const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
                const std::uint64_t half = std::uint64_t{1} << (shift - 1);
                up = rest > half || (rest == half && (decimals & 1U) != 0);
            } else {
                const ScaledDecimals scaled = ScaleFraction(fraction, shift);
                decimals = scaled.quotient;
                up = scaled.restAgainstHalf > 0 ||
                     (scaled.restAgainstHalf == 0 && (decimals & 1U) != 0);
            }
            if (up)
                ++decimals;
            if (decimals == 1000000) {
                decimals = 0;
                if (++integer == 0)
                    return 0; // 2^64 - 0.5 and up: leave it to the general path
            }
        }
    }
    // The integer's digit count first (about log10 by its bit width, then one comparison), so
    // that the digits go straight to their places, from the last one back.
    static constexpr std::uint64_t kPowers[] = {1ULL,
                                                10ULL,
                                                100ULL,
                                                1000ULL,
                                                10000ULL,
                                                100000ULL,
                                                1000000ULL,
                                                10000000ULL,
                                                100000000ULL,
                                                1000000000ULL,
                                                10000000000ULL,
                                                100000000000ULL,
                                                1000000000000ULL,
                                                10000000000000ULL,
                                                100000000000000ULL,
                                                1000000000000000ULL,
                                                10000000000000000ULL,
                                                100000000000000000ULL,
                                                1000000000000000000ULL,
                                                10000000000000000000ULL};
    const std::uint64_t counted = integer | 1; // as many digits as integer, and 0 has one
    const auto guess = static_cast<std::size_t>((std::bit_width(counted) * 1233) >> 12); // ~log10
    const std::size_t integerDigits = guess + 1 - (counted < kPowers[guess] ? 1 : 0);
    const std::size_t length = integerDigits + 7;
    char16_t* begin = out + integerDigits;
    *begin = u'.';
    WriteDigitPairs<3>(decimals, begin + 1);
    // Eight digits at a time while more than eight are left, then two at a time.
    if (integer >= 100000000) [[unlikely]] {
        do {
            begin -= 8;
            WriteDigitPairs<4>(integer % 100000000, begin);
            integer /= 100000000;
        } while (integer >= 100000000);
        if (begin - out == 8) { // eight digits left: in one go as well
            WriteDigitPairs<4>(integer, out);
            return length;
        }
    }
    for (; integer >= 100; integer /= 100)
        PutPair(integer % 100, begin -= 2);
    if (integer >= 10)
        PutPair(integer, begin - 2);
    else
        *--begin = static_cast<char16_t>(u'0' + integer);
    return length;
}

} // namespace

std::size_t WriteFixed6(char16_t* out, double value) {
    // Exact and locale-free; snprintf would follow LC_NUMERIC, which the toolkit sets from the
    // environment (an Italian desktop would get a comma).
    std::size_t length = 0;
    if (std::signbit(value)) {
        out[length++] = u'-';
        value = -value;
    }
    const auto literal = [&](std::u16string_view word) {
        std::copy(word.begin(), word.end(), out + length);
        return length + word.size();
    };
    if (std::isnan(value))
        return literal(u"nan");
    if (std::isinf(value))
        return literal(u"inf");
    if (const std::size_t written = WriteFixed6Fast(out + length, value); written != 0)
        return length + written;
    // The largest double has 309 integer digits; with the point and six decimals 320 suffice.
    char digits[kFixed6Room];
#if defined(__EMSCRIPTEN__)
    // Emscripten's C++ library has no floating-point to_chars. Its C library's snprintf is exact
    // (every digit of the binary value, ties to even) and has no locale in WebAssembly: "." is
    // always the point.
    const int written = std::snprintf(digits, sizeof digits, "%.6f", value);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof digits)
        return length;
    const char* const end = digits + written;
#else
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    if (error != std::errc{})
        return length;
#endif
    for (const char* c = digits; c != end && length < kFixed6Room; ++c)
        out[length++] = static_cast<unsigned char>(*c);
    return length;
}

void Text::FormatAny(const char16_t* format, double value) {
    // Built aside: the format may be taken from this very text.
    Text result;
    for (const char16_t* c = format; *c != u'\0'; ++c) {
        if (c[0] == u'%' && c[1] == u'f') {
            char16_t digits[kFixed6Room];
            const std::size_t length = WriteFixed6(digits, value);
            result.Reserve(result.Length() + length);
            for (std::size_t i = 0; i < length; ++i)
                result.Append(digits[i]);
            ++c;
        } else if (c[0] == u'%' && c[1] == u'%') {
            result.Append(u'%');
            ++c;
        } else {
            result.Append(*c);
        }
    }
    // Keeps the storage this text already owns when the result fits it.
    Assign(result.View());
}

Text operator+(const Text& left, const Text& right) {
    Text result;
    char16_t* const out = result.Prepare(left.Length() + right.Length());
    std::copy_n(left.m_data, left.Length(), out);
    std::copy_n(right.m_data, right.Length(), out + left.Length());
    return result;
}

Text operator+(char16_t left, const Text& right) {
    Text result;
    char16_t* const out = result.Prepare(right.Length() + 1);
    out[0] = left;
    std::copy_n(right.m_data, right.Length(), out + 1);
    return result;
}

Text operator+(const Text& left, char16_t right) {
    Text result;
    char16_t* const out = result.Prepare(left.Length() + 1);
    std::copy_n(left.m_data, left.Length(), out);
    out[left.Length()] = right;
    return result;
}
