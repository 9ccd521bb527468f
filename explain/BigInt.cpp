// SPDX-License-Identifier: MIT
#include "BigInt.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

namespace explain {

BigInt::BigInt(std::uint64_t value) {
    while (value != 0) {
        m_words.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigInt BigInt::FromDigits(std::span<const std::uint8_t> digits, unsigned bitsPerDigit) {
    assert(bitsPerDigit >= 1 && bitsPerDigit <= 4);
    BigInt result;
    result.m_words.assign((digits.size() * bitsPerDigit + 31) / 32, 0);
    std::size_t bit = 0; // of the least significant digit not yet placed
    for (std::size_t i = digits.size(); i-- > 0; bit += bitsPerDigit) {
        assert(digits[i] >> bitsPerDigit == 0);
        const std::uint64_t placed = std::uint64_t{digits[i]} << (bit % 32);
        result.m_words[bit / 32] |= static_cast<std::uint32_t>(placed);
        if ((placed >> 32) != 0)
            result.m_words[bit / 32 + 1] |= static_cast<std::uint32_t>(placed >> 32);
    }
    result.Trim();
    return result;
}

BigInt BigInt::Power(std::uint32_t base, std::uint64_t exponent) {
    assert(base >= 2);
    // Up to 40 words' worth (about 1,200 bits), one word's power of the base at a time (5^13,
    // 10^9): each a linear pass, with none of the products' allocations, which cost more there.
    std::uint32_t word = base;
    std::uint64_t perWord = 1;
    while (word <= UINT32_MAX / base)
        word *= base, ++perWord;
    if (exponent <= 40 * perWord) {
        BigInt result(1);
        for (; exponent >= perWord; exponent -= perWord)
            result.MultiplyAdd(word, 0);
        for (; exponent > 0; --exponent)
            result.MultiplyAdd(base, 0);
        return result;
    }
    // Left to right: a squaring a bit, and for a one bit a multiplication by the base, which is
    // linear. The squarings grow to the result's size, so together they cost about one and a
    // half of the last.
    BigInt result(1);
    for (int bit = 63 - std::countl_zero(exponent | 1); bit >= 0; --bit) {
        result = result * result;
        if (((exponent >> bit) & 1) != 0)
            result.MultiplyAdd(base, 0);
    }
    return result;
}

std::size_t BigInt::BitLength() const {
    if (m_words.empty())
        return 0;
    return m_words.size() * 32 - static_cast<std::size_t>(std::countl_zero(m_words.back()));
}

std::size_t BigInt::TrailingZeros() const {
    for (std::size_t i = 0; i < m_words.size(); ++i)
        if (m_words[i] != 0)
            return i * 32 + static_cast<std::size_t>(std::countr_zero(m_words[i]));
    return 0;
}

std::uint64_t BigInt::Low64() const {
    std::uint64_t low = m_words.empty() ? 0 : m_words[0];
    if (m_words.size() > 1)
        low |= std::uint64_t{m_words[1]} << 32;
    return low;
}

void BigInt::MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& word : m_words) {
        const std::uint64_t product = std::uint64_t{word} * factor + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        m_words.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

void BigInt::ShiftLeft(std::size_t bits) {
    if (m_words.empty())
        return;
    m_words.insert(m_words.begin(), bits / 32, 0);
    const unsigned shift = bits % 32;
    if (shift == 0)
        return;
    std::uint32_t carry = 0;
    for (auto& word : m_words) {
        const std::uint32_t next = word >> (32 - shift);
        word = (word << shift) | carry;
        carry = next;
    }
    if (carry != 0)
        m_words.push_back(carry);
}

bool BigInt::ShiftRight(std::size_t bits) {
    const std::size_t words = bits / 32;
    if (words >= m_words.size()) {
        const bool dropped = !m_words.empty();
        m_words.clear();
        return dropped;
    }
    bool dropped =
        std::any_of(m_words.begin(), m_words.begin() + static_cast<std::ptrdiff_t>(words),
                    [](std::uint32_t word) { return word != 0; });
    m_words.erase(m_words.begin(), m_words.begin() + static_cast<std::ptrdiff_t>(words));
    const unsigned shift = bits % 32;
    if (shift != 0) {
        dropped = dropped || (m_words[0] & ((std::uint32_t{1} << shift) - 1)) != 0;
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            const std::uint32_t high = i + 1 < m_words.size() ? m_words[i + 1] << (32 - shift) : 0;
            m_words[i] = (m_words[i] >> shift) | high;
        }
    }
    Trim();
    return dropped;
}

void BigInt::Add(const BigInt& other) {
    if (m_words.size() < other.m_words.size())
        m_words.resize(other.m_words.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const std::uint64_t sum =
            std::uint64_t{m_words[i]} + (i < other.m_words.size() ? other.m_words[i] : 0) + carry;
        m_words[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
        if (carry == 0 && i >= other.m_words.size())
            break;
    }
    if (carry != 0)
        m_words.push_back(static_cast<std::uint32_t>(carry));
}

void BigInt::Subtract(const BigInt& other) {
    assert(Compare(*this, other) >= 0);
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const std::uint64_t subtrahend =
            std::uint64_t{i < other.m_words.size() ? other.m_words[i] : 0} + borrow;
        if (subtrahend == 0 && i >= other.m_words.size())
            break;
        borrow = std::uint64_t{m_words[i]} < subtrahend ? 1 : 0;
        m_words[i] = static_cast<std::uint32_t>(std::uint64_t{m_words[i]} +
                                                (std::uint64_t{borrow} << 32) - subtrahend);
    }
    Trim();
}

namespace {

using Word = std::uint32_t;
using Words = std::vector<Word>;

// Below this many words in the shorter operand, the base product is the faster: on
// bench/explain_cost.py's 1 MiB hexadecimal line, 48 to 128 words cost the same instructions
// within 6% (and the same wall time within this machine's noise), 32 words 30% more.
constexpr std::size_t kKaratsubaWords = 128;

// product[0, na + nb) = a * b, product zero beforehand: word by word.
void SchoolbookInto(const Word* a, std::size_t na, const Word* b, std::size_t nb, Word* product) {
    for (std::size_t i = 0; i < na; ++i) {
        std::uint64_t carry = 0;
        const std::uint64_t factor = a[i];
        for (std::size_t j = 0; j < nb; ++j) {
            const std::uint64_t sum = factor * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<Word>(sum);
            carry = sum >> 32;
        }
        product[i + nb] = static_cast<Word>(carry);
    }
}

#ifdef __SIZEOF_INT128__
// The same product two words at a time, where the processor multiplies 64 by 64 bits: a
// quarter of the multiplications, and the same digits (a product does not depend on how its
// operands are cut into limbs). Operands of at most kKaratsubaWords words.
void BaseProductInto(const Word* a, std::size_t na, const Word* b, std::size_t nb, Word* product) {
    __extension__ typedef unsigned __int128 Wide; // GCC and clang, where the target has it
    constexpr std::size_t kLimbs = (kKaratsubaWords + 1) / 2;
    std::uint64_t x[kLimbs] = {};
    std::uint64_t y[kLimbs] = {};
    std::uint64_t z[2 * kLimbs] = {};
    for (std::size_t i = 0; i < na; ++i)
        x[i / 2] |= std::uint64_t{a[i]} << (32 * (i % 2));
    for (std::size_t i = 0; i < nb; ++i)
        y[i / 2] |= std::uint64_t{b[i]} << (32 * (i % 2));
    const std::size_t nx = (na + 1) / 2;
    const std::size_t ny = (nb + 1) / 2;
    for (std::size_t i = 0; i < nx; ++i) {
        const std::uint64_t limb = x[i];
        std::uint64_t* row = z + i;
        std::uint64_t carry = 0;
        std::size_t j = 0;
        for (; j + 2 <= ny; j += 2) { // two a turn
            const Wide first = static_cast<Wide>(limb) * y[j] + row[j] + carry;
            row[j] = static_cast<std::uint64_t>(first);
            const Wide second = static_cast<Wide>(limb) * y[j + 1] + row[j + 1] +
                                static_cast<std::uint64_t>(first >> 64);
            row[j + 1] = static_cast<std::uint64_t>(second);
            carry = static_cast<std::uint64_t>(second >> 64);
        }
        if (j < ny) {
            const Wide last = static_cast<Wide>(limb) * y[j] + row[j] + carry;
            row[j] = static_cast<std::uint64_t>(last);
            carry = static_cast<std::uint64_t>(last >> 64);
        }
        row[ny] = carry;
    }
    for (std::size_t i = 0; i < na + nb; ++i)
        product[i] = static_cast<Word>(z[i / 2] >> (32 * (i % 2)));
}

// square[0, 2 n) = a * a, two words at a time: every product x_i x_j of two different limbs
// once, doubled, and the squares x_i^2 added (about half the multiplications of the product).
void BaseSquareInto(const Word* a, std::size_t n, Word* square) {
    __extension__ typedef unsigned __int128 Wide;
    constexpr std::size_t kLimbs = (kKaratsubaWords + 1) / 2;
    std::uint64_t x[kLimbs] = {};
    std::uint64_t z[2 * kLimbs] = {};
    for (std::size_t i = 0; i < n; ++i)
        x[i / 2] |= std::uint64_t{a[i]} << (32 * (i % 2));
    const std::size_t nx = (n + 1) / 2;
    for (std::size_t i = 0; i < nx; ++i) {
        Wide carry = 0;
        for (std::size_t j = i + 1; j < nx; ++j) {
            const Wide sum = static_cast<Wide>(x[i]) * x[j] + z[i + j] + carry;
            z[i + j] = static_cast<std::uint64_t>(sum);
            carry = sum >> 64;
        }
        z[i + nx] = static_cast<std::uint64_t>(carry);
    }
    // Doubled (the top bit of the cross terms' sum is below 2^(128 nx - 1)), then the squares.
    std::uint64_t top = 0;
    for (std::size_t k = 0; k < 2 * nx; ++k) {
        const std::uint64_t next = z[k] >> 63;
        z[k] = z[k] << 1 | top;
        top = next;
    }
    Wide carry = 0;
    for (std::size_t i = 0; i < nx; ++i) {
        const Wide diagonal = static_cast<Wide>(x[i]) * x[i];
        const Wide low = static_cast<Wide>(z[2 * i]) + static_cast<std::uint64_t>(diagonal) + carry;
        z[2 * i] = static_cast<std::uint64_t>(low);
        const Wide high = static_cast<Wide>(z[2 * i + 1]) +
                          static_cast<std::uint64_t>(diagonal >> 64) + (low >> 64);
        z[2 * i + 1] = static_cast<std::uint64_t>(high);
        carry = high >> 64;
    }
    for (std::size_t i = 0; i < 2 * n; ++i)
        square[i] = static_cast<Word>(z[i / 2] >> (32 * (i % 2)));
}
#else
void BaseProductInto(const Word* a, std::size_t na, const Word* b, std::size_t nb, Word* product) {
    std::fill(product, product + na + nb, 0); // it overwrites the product, as the wide one does
    SchoolbookInto(a, na, b, nb, product);
}

void BaseSquareInto(const Word* a, std::size_t n, Word* square) {
    BaseProductInto(a, n, a, n, square);
}
#endif

// r[0, rn) += x[0, xn), xn <= rn; the sum fits in rn words.
void AddInto(Word* r, std::size_t rn, const Word* x, std::size_t xn) {
    std::uint64_t carry = 0;
    std::size_t i = 0;
    for (; i < xn; ++i) {
        const std::uint64_t sum = std::uint64_t{r[i]} + x[i] + carry;
        r[i] = static_cast<Word>(sum);
        carry = sum >> 32;
    }
    for (; carry != 0; ++i) {
        assert(i < rn);
        const std::uint64_t sum = std::uint64_t{r[i]} + carry;
        r[i] = static_cast<Word>(sum);
        carry = sum >> 32;
    }
    static_cast<void>(rn);
}

// r[0, rn) -= x[0, xn), for r >= x.
void SubtractInto(Word* r, std::size_t rn, const Word* x, std::size_t xn) {
    std::uint64_t borrow = 0;
    std::size_t i = 0;
    for (; i < xn; ++i) {
        const std::uint64_t difference = std::uint64_t{r[i]} - x[i] - borrow;
        r[i] = static_cast<Word>(difference);
        borrow = (difference >> 32) & 1;
    }
    for (; borrow != 0; ++i) {
        assert(i < rn);
        borrow = r[i] == 0 ? 1 : 0;
        --r[i];
    }
    static_cast<void>(rn);
}

// sum[0, max(na, nb) + 1) = a + b.
std::size_t SumInto(const Word* a, std::size_t na, const Word* b, std::size_t nb, Word* sum) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    std::copy(a, a + na, sum);
    sum[na] = 0;
    AddInto(sum, na + 1, b, nb);
    return na + 1;
}

// The scratch words ProductInto needs for operands of na and nb words (na >= nb, so
// na + nb >= 3 na / 2 when the halves are multiplied): a level of Karatsuba's method takes the
// two sums and their product, 2 (na + 4) words, and the product of the sums, of two operands of
// na / 2 + 1 words, as much again for its own levels: in all at most 6 (na + nb) plus a few
// words a level, of which there are at most 64.
std::size_t ScratchFor(std::size_t na, std::size_t nb) {
    return 6 * (na + nb) + 2 * kKaratsubaWords + 64 * 16;
}

// r[0, na + nb) = a * b. Karatsuba's three half-size products: a = a1 W^h + a0 and
// b = b1 W^h + b0 give a0 b0 + ((a0 + a1)(b0 + b1) - a0 b0 - a1 b1) W^h + a1 b1 W^2h; an operand
// at least twice as long as the other is taken in pieces of the other's length; below
// kKaratsubaWords, the base product. scratch holds ScratchFor(na, nb) words.
void ProductInto(const Word* a, std::size_t na, const Word* b, std::size_t nb, Word* r,
                 Word* scratch) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    std::fill(r, r + na + nb, 0);
    if (nb == 0)
        return;
    // A square (the same words twice) stays one through the halves below.
    const bool square = a == b && na == nb;
    if (nb < kKaratsubaWords) {
        if (square)
            BaseSquareInto(a, na, r);
        else if (na <= kKaratsubaWords)
            BaseProductInto(a, na, b, nb, r);
        if (square || na <= kKaratsubaWords)
            return;
        for (std::size_t i = 0; i < na; i += kKaratsubaWords) {
            const std::size_t length = std::min(kKaratsubaWords, na - i);
            BaseProductInto(a + i, length, b, nb, scratch);
            AddInto(r + i, na + nb - i, scratch, length + nb);
        }
        return;
    }
    if (na >= 2 * nb) {
        for (std::size_t i = 0; i < na; i += nb) {
            const std::size_t length = std::min(nb, na - i);
            ProductInto(a + i, length, b, nb, scratch, scratch + length + nb);
            AddInto(r + i, na + nb - i, scratch, length + nb);
        }
        return;
    }
    const std::size_t h = na / 2; // below nb, as na < 2 nb: both halves of b have words
    ProductInto(a, h, b, h, r, scratch);
    ProductInto(a + h, na - h, b + h, nb - h, r + 2 * h, scratch);
    Word* sumA = scratch;
    const std::size_t la = SumInto(a, h, a + h, na - h, sumA);
    Word* sumB = square ? sumA : sumA + la;
    const std::size_t lb = square ? la : SumInto(b, h, b + h, nb - h, sumB);
    Word* middle = sumA + la + (square ? 0 : lb);
    ProductInto(sumA, la, sumB, lb, middle, middle + la + lb);
    std::size_t lm = la + lb;
    SubtractInto(middle, lm, r, 2 * h);
    SubtractInto(middle, lm, r + 2 * h, na + nb - 2 * h);
    while (lm > 0 && middle[lm - 1] == 0)
        --lm;
    AddInto(r + h, na + nb - h, middle, lm);
}

} // namespace

namespace {

// From this many words in both operands (and the longer below twice the shorter), Toom-Cook's
// five third-size products beat Karatsuba's.
constexpr std::size_t kToomWords = 2048;

// A signed big integer for Toom-Cook's evaluation and interpolation; zero is never negative.
struct Signed {
    BigInt magnitude;
    bool negative = false;
};

Signed Plus(Signed a, const Signed& b) {
    if (a.negative == b.negative) {
        a.magnitude.Add(b.magnitude);
        return a;
    }
    if (Compare(a.magnitude, b.magnitude) >= 0) {
        a.magnitude.Subtract(b.magnitude);
    } else {
        BigInt larger = b.magnitude;
        larger.Subtract(a.magnitude);
        a = {std::move(larger), b.negative};
    }
    a.negative = a.negative && !a.magnitude.IsZero();
    return a;
}

Signed Minus(const Signed& a, Signed b) {
    b.negative = !b.negative && !b.magnitude.IsZero();
    return Plus(a, b);
}

Signed Times(const Signed& a, const Signed& b) {
    Signed product{a.magnitude * b.magnitude, a.negative != b.negative};
    product.negative = product.negative && !product.magnitude.IsZero();
    return product;
}

} // namespace

BigInt BigInt::Slice(std::size_t from, std::size_t to) const {
    BigInt slice;
    to = std::min(to, m_words.size());
    if (from < to)
        slice.m_words.assign(m_words.begin() + static_cast<std::ptrdiff_t>(from),
                             m_words.begin() + static_cast<std::ptrdiff_t>(to));
    slice.Trim();
    return slice;
}

std::uint32_t BigInt::Divide(std::uint32_t divisor) {
    assert(divisor != 0);
    std::uint64_t rest = 0;
    for (std::size_t i = m_words.size(); i-- > 0;) {
        const std::uint64_t current = rest << 32 | m_words[i];
        m_words[i] = static_cast<Word>(current / divisor);
        rest = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(rest);
}

// a * b by Toom-Cook 3: a = a2 X^2 + a1 X + a0 (X = 2^(32 k)) and b alike, evaluated at 0, 1, -1,
// -2 and infinity, multiplied there, and the product's five coefficients interpolated (Bodrato's
// sequence; the divisions by 3 and 2 are exact).
BigInt BigInt::ToomCook3(const BigInt& a, const BigInt& b) {
    const std::size_t k = (std::max(a.m_words.size(), b.m_words.size()) + 2) / 3;
    const auto evaluate = [k](const BigInt& x, Signed points[5]) {
        const Signed x0{x.Slice(0, k)};
        const Signed x1{x.Slice(k, 2 * k)};
        const Signed x2{x.Slice(2 * k, x.m_words.size())};
        const Signed even = Plus(x0, x2);
        points[0] = x0;
        points[1] = Plus(even, x1);
        points[2] = Minus(even, x1);
        Signed doubled = Plus(points[2], x2); // x(-2) = 2 (x(-1) + x2) - x0
        doubled.magnitude.ShiftLeft(1);
        points[3] = Minus(doubled, x0);
        points[4] = x2;
    };
    // A square (Power's squarings) is evaluated once, and its five products are squares: the
    // same BigInt on both sides, which the products below take at half the base products.
    const bool square = &a == &b;
    Signed p[5];
    Signed q[5];
    evaluate(a, p);
    if (!square)
        evaluate(b, q);
    const Signed* const right = square ? p : q;
    const Signed r0 = Times(p[0], right[0]);
    const Signed r1 = Times(p[1], right[1]);
    const Signed rMinus1 = Times(p[2], right[2]);
    const Signed rMinus2 = Times(p[3], right[3]);
    const Signed rInfinity = Times(p[4], right[4]);
    Signed t3 = Minus(rMinus2, r1);
    [[maybe_unused]] const std::uint32_t rest3 = t3.magnitude.Divide(3);
    assert(rest3 == 0);
    Signed t1 = Minus(r1, rMinus1);
    [[maybe_unused]] const std::uint32_t rest1 = t1.magnitude.Divide(2);
    assert(rest1 == 0);
    Signed t2 = Minus(rMinus1, r0);
    t3 = Minus(t2, t3);
    [[maybe_unused]] const std::uint32_t rest2 = t3.magnitude.Divide(2);
    assert(rest2 == 0);
    Signed twiceInfinity = rInfinity;
    twiceInfinity.magnitude.ShiftLeft(1);
    t3 = Plus(t3, twiceInfinity);
    t2 = Minus(Plus(t2, t1), rInfinity);
    t1 = Minus(t1, t3);
    // The coefficients of a product of non-negative numbers are non-negative.
    assert(!t1.negative && !t2.negative && !t3.negative);
    BigInt product = rInfinity.magnitude;
    const BigInt* const coefficients[] = {&t3.magnitude, &t2.magnitude, &t1.magnitude,
                                          &r0.magnitude};
    for (const BigInt* coefficient : coefficients) {
        product.ShiftLeft(32 * k);
        product.Add(*coefficient);
    }
    return product;
}

BigInt operator*(const BigInt& a, const BigInt& b) {
    BigInt product;
    const std::size_t na = a.m_words.size();
    const std::size_t nb = b.m_words.size();
    if (std::min(na, nb) >= kToomWords && std::max(na, nb) < 2 * std::min(na, nb))
        return BigInt::ToomCook3(a, b);
    product.m_words.resize(na + nb);
    // Base products need no scratch; the others' is written before it is read, so it is not
    // cleared (clearing it cost more than the products of a few hundred bits it served).
    const std::size_t shorter = std::min(na, nb);
    const std::size_t longer = std::max(na, nb);
    const bool base = shorter < kKaratsubaWords && longer <= kKaratsubaWords;
    const std::unique_ptr<Word[]> scratch(base ? nullptr : new Word[ScratchFor(longer, shorter)]);
    ProductInto(a.m_words.data(), na, b.m_words.data(), nb, product.m_words.data(), scratch.get());
    product.Trim();
    return product;
}

BigInt BigInt::SchoolbookProduct(const BigInt& a, const BigInt& b) {
    BigInt product;
    product.m_words.assign(a.m_words.size() + b.m_words.size(), 0);
    SchoolbookInto(a.m_words.data(), a.m_words.size(), b.m_words.data(), b.m_words.size(),
                   product.m_words.data());
    product.Trim();
    return product;
}

int Compare(const BigInt& a, const BigInt& b) {
    if (a.m_words.size() != b.m_words.size())
        return a.m_words.size() < b.m_words.size() ? -1 : 1;
    for (std::size_t i = a.m_words.size(); i-- > 0;)
        if (a.m_words[i] != b.m_words[i])
            return a.m_words[i] < b.m_words[i] ? -1 : 1;
    return 0;
}

void BigInt::Trim() {
    while (!m_words.empty() && m_words.back() == 0)
        m_words.pop_back();
}

namespace {

// Keeps the top `bits` bits of bound.mantissa, rounding down, or up for an upper bound.
void Truncate(ScaledBound& bound, std::size_t bits, bool upper) {
    const std::size_t length = bound.mantissa.BitLength();
    if (length <= bits)
        return;
    const bool dropped = bound.mantissa.ShiftRight(length - bits);
    bound.shift += static_cast<std::int64_t>(length - bits);
    if (upper && dropped)
        bound.mantissa.Add(BigInt(1));
}

} // namespace

ScaledBound TruncatedPower(std::uint32_t base, std::uint64_t exponent, std::size_t bits,
                           bool upper) {
    // Left to right: each step squares (and multiplies by the base for a one bit). Every step
    // is monotonic in its operands, so bounds of the operands give a bound of the result.
    ScaledBound result{BigInt(1), 0};
    for (int bit = 63 - std::countl_zero(exponent | 1); bit >= 0; --bit) {
        result.mantissa = result.mantissa * result.mantissa;
        result.shift *= 2;
        Truncate(result, bits, upper);
        if (((exponent >> bit) & 1) != 0) {
            result.mantissa.MultiplyAdd(base, 0);
            Truncate(result, bits, upper);
        }
    }
    return result;
}

} // namespace explain
