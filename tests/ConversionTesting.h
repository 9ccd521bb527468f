// SPDX-License-Identifier: MIT
#pragma once

// Helpers shared by the engine tests: whole requests on fresh fields, readable texts.

#include "convert/Conversion.h"

#include <cstdint>
#include <ostream>
#include <string>

inline std::string Narrow(const Text& text) {
    std::string out;
    for (char16_t c : text.View())
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<U+" + std::to_string(c) + ">";
    return out;
}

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

inline void PrintTo(const Text& text, std::ostream* os) {
    *os << '"' << Narrow(text) << '"';
}
