// libFuzzer target: random 16-bit input text and base indices -1 to 3 through whole requests.
// Every output must be a written numeral, a "%f" text or one of the three sentinels.

#include "convert/Conversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsDigitOf(char16_t c, std::u16string_view digits) {
    return digits.find(c) != std::u16string_view::npos;
}

// Integer digits without leading zeros ("0" alone for zero), ".", then minDecimals to
// maxDecimals digits.
bool IsNumeral(std::u16string_view text, std::u16string_view digits, std::size_t minDecimals,
               std::size_t maxDecimals) {
    const std::size_t point = text.find(u'.');
    if (point == std::u16string_view::npos || point == 0)
        return false;
    const std::u16string_view integer = text.substr(0, point);
    const std::u16string_view fraction = text.substr(point + 1);
    if (integer.size() > 1 && integer[0] == u'0')
        return false;
    for (char16_t c : integer)
        if (!IsDigitOf(c, digits))
            return false;
    if (fraction.size() < minDecimals || fraction.size() > maxDecimals)
        return false;
    for (char16_t c : fraction)
        if (!IsDigitOf(c, digits))
            return false;
    return true;
}

void CheckOutput(const CConversion& fields) {
    const std::u16string_view out = fields.m_strOutput.View();
    const bool sentinel = out == u"Errore" || out == u"0000" || out == u"Base !!!";
    const bool fixed = fields.m_nToBase == CConversion::ToDec && IsNumeral(out, u"0123456789", 6, 6);
    const bool written = IsNumeral(out, u"0123456789ABCDEF", 1, 15);
    if (!sentinel && !fixed && !written)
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
    fields.Convert();
    CheckOutput(fields);
    // A second request without source base writes whatever value the first one left.
    fields.m_nFromBase = CConversion::kNoBase;
    fields.m_nToBase = data[1] / 5 % 5 - 1;
    fields.Convert();
    CheckOutput(fields);
    return 0;
}
