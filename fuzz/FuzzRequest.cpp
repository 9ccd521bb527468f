// SPDX-License-Identifier: MIT
// libFuzzer target: random 16-bit input text and base indices -1 to 3 through whole requests.
// Every output must be a numeral of its target base (only that base's digits), a "%f" text or
// one of the three sentinels, and a failed read must leave the value as it was.

#include "convert/Conversion.h"
#include "platform/text/BitCast.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Integer digits without leading zeros ("0" alone for zero), ".", then minDecimals to
// maxDecimals digits, every one of them from digits.
bool IsNumeral(std::u16string_view text, std::u16string_view digits, std::size_t minDecimals,
               std::size_t maxDecimals) {
    const std::size_t point = text.find(u'.');
    if (point == std::u16string_view::npos || point == 0)
        return false;
    const std::u16string_view integer = text.substr(0, point);
    const std::u16string_view fraction = text.substr(point + 1);
    if (integer.size() > 1 && integer[0] == u'0')
        return false;
    if (fraction.size() < minDecimals || fraction.size() > maxDecimals)
        return false;
    return integer.find_first_not_of(digits) == std::u16string_view::npos &&
           fraction.find_first_not_of(digits) == std::u16string_view::npos;
}

std::u16string_view DigitsOf(std::int32_t target) {
    switch (target) {
    case CConversion::ToBin:
        return u"01";
    case CConversion::ToOct:
        return u"01234567";
    case CConversion::ToHex:
        return u"0123456789ABCDEF";
    default:
        return u"0123456789";
    }
}

void CheckOutput(const CConversion& fields) {
    static const Text errore(CConversion::kErrore);
    static const Text noSource(CConversion::kNoSource);
    static const Text noTarget(CConversion::kNoTarget);
    const std::u16string_view out = fields.m_strOutput.View();
    const std::int32_t to = fields.m_nToBase;
    bool good = false;
    if (to < CConversion::ToBin || to > CConversion::ToDec)
        good = out == noTarget.View();
    else if (out == errore.View())
        good = fields.m_strDecimal == errore;
    else if (to == CConversion::ToDec)
        good = out == noSource.View() || IsNumeral(out, DigitsOf(to), 6, 6);
    else
        good = IsNumeral(out, DigitsOf(to), 1, 15);
    if (!good)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    CConversion fields;
    std::u16string input;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        input.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    fields.m_strInput = Text(input);
    fields.m_nFromBase = data[0] % 5 - 1;
    fields.m_nToBase = data[1] % 5 - 1;
    const auto before = BitCast<std::uint64_t>(fields.m_dValue);
    fields.Convert();
    CheckOutput(fields);
    if (fields.m_strDecimal == Text(CConversion::kErrore) &&
        BitCast<std::uint64_t>(fields.m_dValue) != before)
        std::abort();
    // A second request without source base writes whatever value the first one left.
    fields.m_nFromBase = CConversion::kNoBase;
    fields.m_nToBase = data[1] / 5 % 5 - 1;
    fields.Convert();
    CheckOutput(fields);
    return 0;
}
