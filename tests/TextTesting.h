// SPDX-License-Identifier: MIT
#pragma once

// Texts as the tests print and compare them: ASCII as it is, other units as <U+n>.

#include "platform/text/Text.h"

#include <ostream>
#include <string>

inline std::string Narrow(const Text& text) {
    std::string out;
    for (char16_t c : text.View())
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<U+" + std::to_string(c) + ">";
    return out;
}

inline void PrintTo(const Text& text, std::ostream* os) {
    *os << '"' << Narrow(text) << '"';
}
