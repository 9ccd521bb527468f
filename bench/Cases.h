// SPDX-License-Identifier: MIT
#pragma once

// The requests that the benchmark and the instruction counts measure, in one place.

#include "convert/Conversion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Case {
    const char* name;
    std::string numeral;
    std::int32_t from;
    std::int32_t to;
};

inline std::string LongDecimal() {
    // The longest numeral an edit box of the dialog holds: 32,767 decimal digits, a point near
    // the start, so that every character is checked and the fraction is summed.
    std::string numeral = "12345.";
    std::uint32_t seed = 12345;
    while (numeral.size() < 32767) {
        seed = seed * 1103515245U + 12345U;
        numeral.push_back(static_cast<char>('0' + (seed >> 16) % 10));
    }
    return numeral;
}

// The longest hexadecimal numerals: 32,767 random digits of both cases, whole (beyond the
// double range after 256 of them) or after "0." (the fraction stops early).
inline std::string LongHexadecimal(bool fraction) {
    std::string numeral = fraction ? "0." : "";
    std::uint32_t seed = 4321;
    while (numeral.size() < 32767) {
        seed = seed * 1103515245U + 12345U;
        numeral.push_back("0123456789ABCDEFabcdef"[(seed >> 16) % 22]);
    }
    return numeral;
}

inline const std::vector<Case>& Cases() {
    using C = CConversion;
    static const std::vector<Case> cases = {
        {"dec-bin", "10.625", C::FromDec, C::ToBin},
        {"dec-hex", "0.3", C::FromDec, C::ToHex},
        {"hex-dec", "FF.8", C::FromHex, C::ToDec},
        {"bin-oct", std::string(53, '1'), C::FromBin, C::ToOct},
        {"long-random", LongDecimal(), C::FromDec, C::ToHex},
        {"long-zeros", std::string(32766, '0') + "1", C::FromDec, C::ToBin},
        {"long-overflow", std::string(32767, '7'), C::FromDec, C::ToDec},
        {"long-hex-integer", LongHexadecimal(false), C::FromHex, C::ToDec},
        {"long-hex-fraction", LongHexadecimal(true), C::FromHex, C::ToDec},
    };
    return cases;
}

// Digits drawn from alphabet by a fixed generator: the same numeral on every run and target.
inline std::string Digits(std::size_t count, const char* alphabet, std::uint32_t seed) {
    const std::string letters(alphabet);
    std::string digits;
    while (digits.size() < count) {
        seed = seed * 1103515245U + 12345U;
        digits.push_back(letters[(seed >> 16) % letters.size()]);
    }
    return digits;
}

// One numeral of each family of batch input in bench/batch_instructions.sh, for the engine's
// time natively and in WebAssembly (EngineTime.cpp).
inline const std::vector<Case>& FamilyCases() {
    using C = CConversion;
    static const std::vector<Case> cases = {
        {"bin-200-bits", "1" + Digits(130, "01", 1) + "." + Digits(12, "01", 2), C::FromBin,
         C::ToBin},
        {"dec-100-digits", Digits(50, "0123456789", 3) + "." + Digits(49, "0123456789", 4),
         C::FromDec, C::ToHex},
        {"dec-25-digits", Digits(18, "0123456789", 5) + "." + Digits(7, "0123456789", 6),
         C::FromDec, C::ToOct},
        {"leading-zeros", std::string(1000, '0') + Digits(20, "0123456789", 7), C::FromDec,
         C::ToHex},
        {"carriage-return", "10.625\r", C::FromDec, C::ToBin},
        {"non-ascii",
         "123\xC3\xA9"
         "456",
         C::FromDec, C::ToBin},
        {"hex-bin", Digits(6, "0123456789ABCDEF", 8) + "." + Digits(4, "0123456789ABCDEF", 9),
         C::FromHex, C::ToBin},
        {"oct-fraction", "0." + Digits(15, "01234567", 10), C::FromOct, C::ToDec},
        {"million-digits",
         Digits(500000, "0123456789", 11) + "." + Digits(499999, "0123456789", 12), C::FromDec,
         C::ToHex},
    };
    return cases;
}

// count batch lines: the short requests above and one more, cycled.
inline std::string ShortBatch(std::size_t count) {
    static const char* const kLines[] = {"dec\tbin\t10.625\n", "dec\thex\t0.3\n",
                                         "hex\tdec\tFF.8\n", "oct\thex\t777.77\n",
                                         "bin\toct\t1011.0111\n"};
    std::string input;
    for (std::size_t i = 0; i < count; ++i)
        input += kLines[i % 5];
    return input;
}

// count batch lines of one decimal numeral of the given length each (random digits, a point
// after the fifth), to hexadecimal.
inline std::string LongBatch(std::size_t count, std::size_t digits) {
    std::string numeral = "12345.";
    std::uint32_t seed = 12345;
    while (numeral.size() < digits) {
        seed = seed * 1103515245U + 12345U;
        numeral.push_back(static_cast<char>('0' + (seed >> 16) % 10));
    }
    const std::string line = "dec\thex\t" + numeral + "\n";
    std::string input;
    input.reserve(count * line.size());
    for (std::size_t i = 0; i < count; ++i)
        input += line;
    return input;
}

} // namespace bench
