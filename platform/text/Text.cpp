#include "Text.h"
#include "BitCast.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <system_error>

Text& Text::Assign(std::string_view bytes) {
    m_chars.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        m_chars[i] = static_cast<unsigned char>(bytes[i]);
    return *this;
}

namespace {

__extension__ typedef unsigned __int128 Wide; // GCC and clang both have it on 64-bit targets

// The common case of AppendFixed6 in integer arithmetic: a non-negative value below 2^64 and not
// below 2^-22 (smaller ones round to zero). value = mantissa * 2^-shift; the six decimals are
// fraction * 10^6 / 2^shift, rounded half to even, carried into the integer part.
bool AppendFixed6Fast(std::u16string& out, double value) {
    if (!(value < 18446744073709551616.0))
        return false;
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
                const Wide scaled = static_cast<Wide>(fraction) * 1000000U;
                decimals = static_cast<std::uint64_t>(scaled >> shift);
                const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
                const Wide half = static_cast<Wide>(1) << (shift - 1);
                up = rest > half || (rest == half && (decimals & 1U) != 0);
            }
            if (up)
                ++decimals;
            if (decimals == 1000000) {
                decimals = 0;
                if (++integer == 0)
                    return false; // 2^64 - 0.5 and up: leave it to the general path
            }
        }
    }
    char16_t digits[32];
    char16_t* const end = digits + std::size(digits);
    char16_t* begin = end;
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    const auto pair = [&begin](std::uint64_t twoDigits) {
        *--begin = static_cast<unsigned char>(kPairs[2 * twoDigits + 1]);
        *--begin = static_cast<unsigned char>(kPairs[2 * twoDigits]);
    };
    pair(decimals % 100);
    pair(decimals / 100 % 100);
    pair(decimals / 10000);
    *--begin = u'.';
    for (; integer >= 100; integer /= 100)
        pair(integer % 100);
    if (integer >= 10)
        pair(integer);
    else
        *--begin = static_cast<char16_t>(u'0' + integer);
    out.append(begin, static_cast<std::size_t>(end - begin));
    return true;
}

} // namespace

void AppendFixed6(std::u16string& out, double value) {
    // Exact and locale-free; snprintf would follow LC_NUMERIC, which the toolkit sets from the
    // environment (an Italian desktop would get a comma).
    if (std::signbit(value)) {
        out.push_back(u'-');
        value = -value;
    }
    if (std::isnan(value)) {
        out += u"nan";
        return;
    }
    if (std::isinf(value)) {
        out += u"inf";
        return;
    }
    if (AppendFixed6Fast(out, value))
        return;
    // The largest double has 309 integer digits; with the point and six decimals 320 suffice.
    char digits[330];
#if defined(__EMSCRIPTEN__)
    // Emscripten's C++ library has no floating-point to_chars. Its C library's snprintf is exact
    // (every digit of the binary value, ties to even) and has no locale in WebAssembly: "." is
    // always the point.
    const int written = std::snprintf(digits, sizeof digits, "%.6f", value);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof digits)
        return;
    const char* const end = digits + written;
#else
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    if (error != std::errc{})
        return;
#endif
    for (const char* c = digits; c != end; ++c)
        out.push_back(static_cast<char16_t>(*c));
}

void Text::FormatAny(const char16_t* format, double value) {
    // A format taken from this very text must survive the clear below.
    // std::less orders any two pointers, even into unrelated objects, where < would not.
    const std::u16string_view own = m_chars;
    const std::less<const char16_t*> before;
    if (!before(format, own.data()) && before(format, own.data() + own.size())) {
        const std::u16string copy(format);
        FormatAny(copy.c_str(), value);
        return;
    }
    // Clearing keeps the storage the text already owns, so repeated formats do not allocate.
    m_chars.clear();
    for (const char16_t* c = format; *c != u'\0'; ++c) {
        if (c[0] == u'%' && c[1] == u'f') {
            AppendFixed6(m_chars, value);
            ++c;
        } else if (c[0] == u'%' && c[1] == u'%') {
            m_chars.push_back(u'%');
            ++c;
        } else {
            m_chars.push_back(*c);
        }
    }
}

Text operator+(const Text& left, const Text& right) {
    Text result;
    result.m_chars.reserve(left.Length() + right.Length());
    result.m_chars.append(left.m_chars).append(right.m_chars);
    return result;
}

Text operator+(char16_t left, const Text& right) {
    Text result;
    result.m_chars.reserve(right.Length() + 1);
    result.m_chars.push_back(left);
    result.m_chars.append(right.m_chars);
    return result;
}

Text operator+(const Text& left, char16_t right) {
    Text result(left);
    result.m_chars.push_back(right);
    return result;
}
