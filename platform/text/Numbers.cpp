#include "Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Just enough unsigned big-integer arithmetic to round powers of five: little-endian 32-bit words.
using BigInt = std::vector<std::uint32_t>;

void MultiplySmall(BigInt& value, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& word : value) {
        const std::uint64_t product = std::uint64_t{word} * factor + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        value.push_back(static_cast<std::uint32_t>(carry));
}

int BitLength(const BigInt& value) {
    int top = static_cast<int>(value.size()) - 1;
    while (top >= 0 && value[static_cast<std::size_t>(top)] == 0)
        --top;
    if (top < 0)
        return 0;
    int bits = 32 * top;
    for (std::uint32_t word = value[static_cast<std::size_t>(top)]; word != 0; word >>= 1)
        ++bits;
    return bits;
}

bool Bit(const BigInt& value, int index) {
    const auto word = static_cast<std::size_t>(index / 32);
    return word < value.size() && ((value[word] >> (index % 32)) & 1U) != 0;
}

bool AnyBitBelow(const BigInt& value, int index) {
    for (int i = 0; i < index; ++i)
        if (Bit(value, i))
            return true;
    return false;
}

int Compare(const BigInt& a, const BigInt& b) {
    for (std::size_t i = std::max(a.size(), b.size()); i-- > 0;) {
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void Subtract(BigInt& a, const BigInt& b) { // a >= b
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t difference = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        a[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
}

void ShiftLeftOne(BigInt& value) {
    std::uint32_t carry = 0;
    for (auto& word : value) {
        const std::uint32_t next = word >> 31;
        word = (word << 1) | carry;
        carry = next;
    }
    if (carry != 0)
        value.push_back(carry);
}

// Rounds q + fraction to even, where the fraction is compared with one half as -1, 0 or 1.
std::uint64_t RoundHalfEven(std::uint64_t q, int fractionVersusHalf) {
    if (fractionVersusHalf > 0 || (fractionVersusHalf == 0 && (q & 1U) != 0))
        return q + 1;
    return q;
}

// 10^e = 5^e * 2^e: keep the top 53 bits of 5^e.
double NearestPositivePowerOfTen(const BigInt& fivePower, int e) {
    const int length = BitLength(fivePower);
    const int shift = std::max(0, length - 53);
    std::uint64_t q = 0;
    for (int i = length - 1; i >= shift; --i)
        q = (q << 1) | (Bit(fivePower, i) ? 1U : 0U);
    if (shift > 0) {
        const bool half = Bit(fivePower, shift - 1);
        const bool below = AnyBitBelow(fivePower, shift - 1);
        q = RoundHalfEven(q, half ? (below ? 1 : 0) : -1);
    }
    return std::ldexp(static_cast<double>(q), shift + e);
}

// 10^-n = 2^s / 5^n * 2^(-s-n): divide 2^s by 5^n for a quotient of 53 bits, or fewer where the
// result is subnormal.
double NearestNegativePowerOfTen(const BigInt& fivePower, int n) {
    const int length = BitLength(fivePower);
    int s = length + 52;
    if (-s - n < -1074)
        s = 1074 - n;
    if (s < length - 1)
        return 0.0; // 2^s / 5^n is below one half
    // Restoring division: the first length - 1 bits of 2^s are already in the remainder, and
    // 2^(length-1) < 5^n because no power of five above 1 is a power of two.
    BigInt remainder((static_cast<std::size_t>(length) + 31) / 32 + 1, 0);
    remainder[static_cast<std::size_t>((length - 1) / 32)] = 1U << ((length - 1) % 32);
    std::uint64_t q = 0;
    for (int i = 0; i < s - (length - 1); ++i) {
        ShiftLeftOne(remainder);
        q <<= 1;
        if (Compare(remainder, fivePower) >= 0) {
            Subtract(remainder, fivePower);
            q |= 1;
        }
    }
    ShiftLeftOne(remainder); // compare 2r with the divisor
    q = RoundHalfEven(q, Compare(remainder, fivePower));
    return std::ldexp(static_cast<double>(q), -s - n);
}

} // namespace

namespace numbers_detail {

std::array<double, kTenPowerCount> ComputePowersOfTen() {
    std::array<double, kTenPowerCount> powers{};
    BigInt fivePower{1};
    for (int n = 0; n <= -kLowestTenExponent; ++n) {
        if (n <= kHighestTenExponent)
            powers[static_cast<std::size_t>(n - kLowestTenExponent)] =
                NearestPositivePowerOfTen(fivePower, n);
        if (n > 0)
            powers[static_cast<std::size_t>(-n - kLowestTenExponent)] =
                NearestNegativePowerOfTen(fivePower, n);
        MultiplySmall(fivePower, 5);
    }
    return powers;
}

double PowerBeyondTable(double base, double exponent) {
    const bool whole = std::isfinite(exponent) && exponent == std::trunc(exponent);
    if (whole && (base == 2.0 || base == 8.0 || base == 16.0 || base == 10.0)) {
        if (exponent > 0)
            return HUGE_VAL; // beyond every table and exponent field: past the double range
        if (base == 10.0)
            return 0.0;
        const double bits = exponent * (base == 2.0 ? 1 : base == 8.0 ? 3 : 4);
        return std::ldexp(1.0, static_cast<int>(std::fmax(bits, -2000.0)));
    }
    return std::pow(base, exponent);
}

} // namespace numbers_detail
