// SPDX-License-Identifier: MIT
#pragma once

// Helpers shared by the engine tests: whole requests on fresh fields, and the place-by-place
// reference sum.

#include "TextTesting.h"
#include "convert/Conversion.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Steps 2 and 3 of a request on fields that hold input and indices as the controls gave them.
inline std::string Request(CConversion& fields, const Text& input, std::int32_t from,
                           std::int32_t to) {
    fields.m_strInput = input;
    fields.m_nFromBase = from;
    fields.m_nToBase = to;
    fields.Convert();
    return Narrow(fields.m_strOutput);
}

inline std::string Request(const Text& input, std::int32_t from, std::int32_t to) {
    CConversion fields;
    return Request(fields, input, from, to);
}

// The reader's steps, place by place over every place, with no early stop and no shortcut, for a
// numeral already known to be valid with one point at most: what the reader's shortcuts must
// agree with bit for bit. Zero digits add nothing, so that places beyond the range do not make 0 *
// infinity.
inline double PlaceByPlaceSum(const std::string& numeral, int base) {
    const std::size_t n = numeral.size();
    const std::size_t point = std::min(numeral.find('.'), n);
    double sum = 0.0;
    for (std::size_t k = 0; k < point; ++k)
        if (numeral[k] != '0')
            sum = CConversion::DigitValue(static_cast<char16_t>(numeral[k])) *
                      Power(base, static_cast<double>(point - k - 1)) +
                  sum;
    for (std::size_t j = point + 1; j < n; ++j)
        if (numeral[j] != '0')
            sum = CConversion::DigitValue(static_cast<char16_t>(numeral[j])) *
                      Power(base, static_cast<double>(point) - static_cast<double>(j)) +
                  sum;
    return sum;
}
