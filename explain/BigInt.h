// SPDX-License-Identifier: MIT
#pragma once

// Unsigned integers of any size, for the exact facts of --explain: the numeral's value against
// the double's, and the difference rounded to four significant digits. Little-endian 32-bit
// words; products by Toom-Cook 3, Karatsuba's method or a base product, by size (the thresholds
// are in BigInt.cpp), squares with a base product of their own; every operation is exact unless
// its name says it truncates.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace explain {

class BigInt {
public:
    explicit BigInt(std::uint64_t value = 0);

    // The integer whose base-2^bitsPerDigit digits are `digits`, most significant first (each
    // below 2^bitsPerDigit; bitsPerDigit 1 to 4). Linear in the number of digits.
    static BigInt FromDigits(std::span<const std::uint8_t> digits, unsigned bitsPerDigit);
    // base^exponent, exactly.
    static BigInt Power(std::uint32_t base, std::uint64_t exponent);

    bool IsZero() const { return m_words.empty(); }
    std::size_t BitLength() const;
    // The number of zero bits below the lowest one bit; 0 for zero.
    std::size_t TrailingZeros() const;
    // The low 64 bits.
    std::uint64_t Low64() const;

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend);
    void ShiftLeft(std::size_t bits);
    // Drops the low bits; answers whether any of them was one.
    bool ShiftRight(std::size_t bits);
    void Add(const BigInt& other);
    // this - other, for this >= other.
    void Subtract(const BigInt& other);
    // this / divisor, rounded down (divisor > 0); returns the remainder.
    std::uint32_t Divide(std::uint32_t divisor);
    friend BigInt operator*(const BigInt& a, const BigInt& b);
    // The plain product, word by word: what operator* is tested against.
    static BigInt SchoolbookProduct(const BigInt& a, const BigInt& b);
    friend int Compare(const BigInt& a, const BigInt& b); // -1, 0 or 1
    friend bool operator==(const BigInt& a, const BigInt& b) = default;

private:
    void Trim();
    // Words [from, to) as a number of their own.
    BigInt Slice(std::size_t from, std::size_t to) const;
    static BigInt ToomCook3(const BigInt& a, const BigInt& b);
    std::vector<std::uint32_t> m_words;
};

// A lower or an upper bound of base^exponent as mantissa * 2^shift, the mantissa kept to at most
// `bits` bits (plus one for an upper bound) after each step of the binary powering, so that it
// costs the same whatever the exponent. Each truncated squaring doubles the error so far and adds
// at most a unit, so the bound is within about 2 * exponent units of the mantissa's last place
// (measured: 6,762 units at exponent 632,000).
struct ScaledBound {
    BigInt mantissa;
    std::int64_t shift = 0;
};
ScaledBound TruncatedPower(std::uint32_t base, std::uint64_t exponent, std::size_t bits,
                           bool upper);

} // namespace explain
