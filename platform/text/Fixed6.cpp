// SPDX-License-Identifier: MIT
#include "Fixed6.h"

#include "Fixed6Digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace {

// Every digit of the binary value, by the C++ library (or, in WebAssembly, the C library).
std::size_t WriteFixed6Exact(char16_t* out, double value) {
    char digits[kFixed6Room];
#if defined(__EMSCRIPTEN__)
    // Emscripten's C++ library has no floating-point to_chars. Its C library's snprintf is exact
    // (every digit of the binary value, ties to even) and has no locale in WebAssembly: "." is
    // always the point.
    const int written = std::snprintf(digits, sizeof digits, "%.6f", value);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof digits)
        return 0;
    const char* const end = digits + written;
#else
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    if (error != std::errc{})
        return 0;
#endif
    const auto length = static_cast<std::size_t>(end - digits);
    std::copy(digits, digits + length, out);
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
    if (value < 18446744073709551616.0)
        return length + fixed6_detail::WriteFixed6Integer(out + length, value);
#if defined(__SIZEOF_INT128__)
    if (value < 0x1p128)
        return length + fixed6_detail::WriteFixed6WideInteger(out + length, value);
#endif
    // The largest double has 309 integer digits: with the sign, the point and six decimals the
    // text fits kFixed6Room.
    return length + WriteFixed6Exact(out + length, value);
}
