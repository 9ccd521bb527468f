// SPDX-License-Identifier: MIT
#include "Fixed6.h"

#include "Fixed6Digits.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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
    // The largest double has 309 integer digits: with the sign, the point and six decimals the
    // text fits kFixed6Room.
    return length + fixed6_detail::WriteFixed6LargeInteger(out + length, value);
}
