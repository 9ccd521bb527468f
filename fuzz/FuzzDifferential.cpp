// SPDX-License-Identifier: MIT
// libFuzzer target: every request through the engine and through plain reference steps written
// here from the definition of a conversion, without the engine's shortcuts: the place-by-place
// sum with one power per place for every reader, the integer part written by exact long division
// of its integer value and the fraction by repeated multiplication by the base, and "%f" from
// the C library's snprintf in the C locale. The first difference in the value, the decimal text
// or the output aborts. The sentinels are spelled here again on purpose: the reference shares
// nothing with the engine.

#include "convert/Conversion.h"
#include "platform/text/BitCast.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kThreshold = 0.000001;

int Digit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return c == u'.' ? -1 : 100;
}

// The double nearest to base^exponent: glibc's strtod rounds correctly, and powers of two are
// exact where they exist (ldexp rounds the rest to zero or a subnormal, as strtod would).
double Weight(int base, long exponent) {
    if (base == 10) {
        if (exponent > 400)
            return HUGE_VAL;
        if (exponent < -400)
            return 0.0;
        static std::vector<double> powers = [] {
            std::vector<double> table;
            char text[16];
            for (int e = -400; e <= 400; ++e) {
                std::snprintf(text, sizeof text, "1e%d", e);
                table.push_back(std::strtod(text, nullptr));
            }
            return table;
        }();
        return powers[static_cast<std::size_t>(exponent + 400)];
    }
    const long bits = exponent * (base == 2 ? 1 : base == 8 ? 3 : 4);
    if (bits > 2000)
        return HUGE_VAL;
    if (bits < -2000)
        return 0.0;
    return std::ldexp(1.0, static_cast<int>(bits));
}

struct Fields {
    std::u16string decimal;
    double value = 0.0;
};

std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string Fixed(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return Widen(text);
}

void ReferenceRead(const std::u16string& numeral, int base, Fields& fields) {
    const int highest = base - 1;
    std::size_t points = 0;
    for (char16_t c : numeral) {
        const int d = Digit(c);
        if (d > highest || (d == -1 && ++points > 1)) {
            fields.decimal = u"Errore";
            return;
        }
    }
    const std::size_t point = std::min(numeral.find(u'.'), numeral.size());
    double sum = 0.0;
    for (std::size_t k = 0; k < point; ++k) {
        const int d = Digit(numeral[k]);
        if (d == 0)
            continue; // adds nothing (and would make 0 * infinity of a place beyond the range)
        sum = static_cast<double>(d) * Weight(base, static_cast<long>(point - k - 1)) + sum;
    }
    if (std::isinf(sum)) {
        fields.decimal = u"Errore";
        return;
    }
    for (std::size_t j = point + 1; j < numeral.size(); ++j) {
        const int d = Digit(numeral[j]);
        sum = static_cast<double>(d) * Weight(base, -static_cast<long>(j - point)) + sum;
    }
    fields.decimal = Fixed(sum);
    fields.value = sum;
}

// The integer value of a whole, finite, non-negative double, by exact long division.
std::u16string IntegerDigits(double whole, int base) {
    if (whole < 1.0)
        return u"0";
    int exponent = 0;
    const double mantissa = std::frexp(whole, &exponent); // whole = mantissa * 2^exponent
    auto integer = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int shift = exponent - 53;
    // Little-endian 32-bit limbs of integer * 2^shift (shift < 0 only for wholes below 2^53,
    // where the division is exact because whole has no fraction).
    std::vector<std::uint32_t> limbs;
    if (shift < 0)
        integer >>= -shift;
    limbs = {static_cast<std::uint32_t>(integer), static_cast<std::uint32_t>(integer >> 32)};
    for (int s = 0; s < shift; ++s) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint32_t next = limb >> 31;
            limb = (limb << 1) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs.push_back(carry);
    }
    std::u16string digits;
    const auto nonzero = [&] {
        for (auto limb : limbs)
            if (limb != 0)
                return true;
        return false;
    };
    while (nonzero()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / static_cast<std::uint64_t>(base));
            remainder = current % static_cast<std::uint64_t>(base);
        }
        digits.insert(digits.begin(), u"0123456789ABCDEF"[remainder]);
    }
    return digits;
}

std::u16string ReferenceWrite(const Fields& fields, int base) {
    if (fields.decimal == u"Errore")
        return fields.decimal;
    const double value = fields.value;
    if (!(value >= 0.0) || std::isinf(value))
        std::abort(); // no read leaves a negative or non-finite value
    const double whole = std::trunc(value);
    std::u16string out = IntegerDigits(whole, base) + u".";
    double rest = value - whole;
    int written = 0;
    do {
        const double scaled = rest * base;
        const int digit = static_cast<int>(scaled);
        rest = scaled - digit;
        out.push_back(u"0123456789ABCDEF"[digit]);
        ++written;
    } while (rest >= kThreshold && written < 15);
    return out;
}

std::u16string ReferenceRequest(const std::u16string& input, int from, int to, Fields& fields) {
    static constexpr int kSourceBase[] = {10, 16, 2, 8};
    static constexpr int kTargetBase[] = {2, 16, 8, 10};
    if (from >= 0 && from <= 3)
        ReferenceRead(input, kSourceBase[from], fields);
    else
        fields.decimal = u"0000";
    if (to == 3)
        return fields.decimal;
    if (to >= 0 && to <= 2)
        return ReferenceWrite(fields, kTargetBase[to]);
    return u"Base !!!";
}

// Mostly digits and points, so that most inputs are numerals; now and then any 16-bit code.
std::u16string Numeral(const std::uint8_t* data, std::size_t size) {
    static constexpr char16_t kAlphabet[] = u"0123456789abcdefABCDEF.";
    std::u16string numeral;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xF8 && i + 2 < size) {
            numeral.push_back(static_cast<char16_t>(data[i + 1] | data[i + 2] << 8));
            i += 2;
        } else if (data[i] >= 0xF0) {
            // A run of zeros: long integer parts, values beyond 2^64 and tiny fractions.
            numeral.append(static_cast<std::size_t>(data[i] - 0xEF) * 40, u'0');
        } else {
            numeral.push_back(kAlphabet[data[i] % 23]);
        }
    }
    return numeral;
}

void Compare(CConversion& engine, Fields& reference, const std::u16string& input, int from,
             int to) {
    engine.m_strInput = Text(input);
    engine.m_nFromBase = from;
    engine.m_nToBase = to;
    engine.Convert();
    const std::u16string expected = ReferenceRequest(input, from, to, reference);
    if (engine.m_strOutput.View() != expected ||
        engine.m_strDecimal.Get().View() != reference.decimal ||
        BitCast<std::uint64_t>(engine.m_dValue) != BitCast<std::uint64_t>(reference.value))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::u16string input = Numeral(data + 2, size - 2);
    CConversion engine;
    Fields reference;
    Compare(engine, reference, input, data[0] % 5 - 1, data[1] % 5 - 1);
    // The value carries over to a request without a source base.
    Compare(engine, reference, input, -1, data[1] / 5 % 5 - 1);
    return 0;
}
