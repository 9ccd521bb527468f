// SPDX-License-Identifier: MIT
#include "BigInt.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace cli {

// Values are held as 32-bit words, least significant first, with no zero word at the top, so zero
// is the empty vector. Comparison, bit length and the shifts rely on that form, and methods that
// can leave zero words at the top end with Trim. Products go through free functions on raw word
// ranges, which allow zero words at the top, and are trimmed once back in a BigInt. TruncatedPower
// builds on these operations to bound a power from below or above with a mantissa of limited
// length and a binary shift.
BigInt::BigInt(std::uint64_t value) {
    while (value != 0) {
        m_words.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

// Digits come most significant first, so the loop runs from the last one, which lands at bit 0. No
// multiplication is needed, as each digit fills its own bits.
BigInt BigInt::FromDigits(std::span<const std::uint8_t> digits, unsigned bitsPerDigit) {
    assert(bitsPerDigit >= 1 && bitsPerDigit <= 4);
    BigInt result;
    result.m_words.assign((digits.size() * bitsPerDigit + 31) / 32, 0);
    std::size_t bit = 0; // of the least significant digit not yet placed
    for (std::size_t i = digits.size(); i-- > 0; bit += bitsPerDigit) {
        assert(digits[i] >> bitsPerDigit == 0);
        const std::uint64_t placed = std::uint64_t{digits[i]} << (bit % 32);
        result.m_words[bit / 32] |= static_cast<std::uint32_t>(placed);
        // Only three-bit digits can straddle two words: the eleventh from the end starts at bit
        // 30, so a 7 there leaves two bits in one word and one in the next.
        if ((placed >> 32) != 0)
            result.m_words[bit / 32 + 1] |= static_cast<std::uint32_t>(placed >> 32);
    }
    result.Trim();
    return result;
}

// Squares and multiplies from the lowest exponent bit up. For 10^5 (binary 101) the result takes
// 10, skips 100 and takes 10^4. An exponent of 0 gives 1.
BigInt BigInt::Power(std::uint32_t base, std::uint64_t exponent) {
    BigInt result(1);
    BigInt square(base);
    for (; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0)
            result = result * square;
        // The last squaring would be the largest one and its result would go unused.
        if (exponent > 1)
            square = square * square;
    }
    return result;
}

std::size_t BigInt::BitLength() const {
    if (m_words.empty())
        return 0;
    return m_words.size() * 32 - static_cast<std::size_t>(std::countl_zero(m_words.back()));
}

// Zero answers 0, just as an odd value does, so a caller that must tell them apart has to test for
// zero itself.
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

// Word times factor plus carry is at most (2^32 - 1) * 2^32, so it fits in 64 bits and the carry
// in 32. On zero the loop is skipped and the addend becomes the value.
void BigInt::MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& word : m_words) {
        const std::uint64_t product = std::uint64_t{word} * factor + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        m_words.push_back(static_cast<std::uint32_t>(carry));
    // A factor of 0 leaves zero words behind.
    Trim();
}

void BigInt::ShiftLeft(std::size_t bits) {
    // Inserting low words into an empty vector would give a zero that is not empty.
    if (m_words.empty())
        return;
    m_words.insert(m_words.begin(), bits / 32, 0);
    const unsigned shift = bits % 32;
    // Going on would shift a 32-bit word by 32, which is undefined.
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

// Answers whether a one bit was lost, which Truncate needs to round up: 13 shifted by 2 gives 3
// and true, 12 gives 3 and false.
bool BigInt::ShiftRight(std::size_t bits) {
    const std::size_t words = bits / 32;
    // Past this test at least one word remains, so reading m_words[0] below is valid.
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
        // With no carry and no words of other left, the higher words stay as they are.
        if (carry == 0 && i >= other.m_words.size())
            break;
    }
    if (carry != 0)
        m_words.push_back(static_cast<std::uint32_t>(carry));
}

// Needs *this >= other, which is asserted only in debug builds; a smaller value would lose its
// final borrow.
void BigInt::Subtract(const BigInt& other) {
    assert(Compare(*this, other) >= 0);
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const std::uint64_t subtrahend =
            std::uint64_t{i < other.m_words.size() ? other.m_words[i] : 0} + borrow;
        if (subtrahend == 0 && i >= other.m_words.size())
            break;
        // The borrow must be taken before the word is overwritten. The subtrahend can reach 2^32,
        // hence the 64-bit arithmetic.
        borrow = std::uint64_t{m_words[i]} < subtrahend ? 1 : 0;
        m_words[i] = static_cast<std::uint32_t>(std::uint64_t{m_words[i]} +
                                                (std::uint64_t{borrow} << 32) - subtrahend);
    }
    Trim();
}

namespace {

using Word = std::uint32_t;
using Words = std::vector<Word>;

// Below this many words in the shorter operand, schoolbook multiplication is the faster (measured
// with bench's crafted numerals: 24 to 64 words give the same times within 3%).
constexpr std::size_t kKaratsubaWords = 40;

// product[0, na + nb) = a * b, product zero beforehand.
void SchoolbookInto(const Word* a, std::size_t na, const Word* b, std::size_t nb, Word* product) {
    for (std::size_t i = 0; i < na; ++i) {
        std::uint64_t carry = 0;
        const std::uint64_t factor = a[i];
        for (std::size_t j = 0; j < nb; ++j) {
            // The largest possible sum is exactly 2^64 - 1, so it cannot overflow.
            const std::uint64_t sum = factor * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<Word>(sum);
            carry = sum >> 32;
        }
        // Plain assignment suffices, because earlier rows end one word below this one.
        product[i + nb] = static_cast<Word>(carry);
    }
}

// r += addend * 2^(32 * offset); the sum fits in r.
void AddAt(Words& r, std::size_t offset, const Words& addend) {
    std::uint64_t carry = 0;
    std::size_t i = 0;
    for (; i < addend.size(); ++i) {
        const std::uint64_t sum = std::uint64_t{r[offset + i]} + addend[i] + carry;
        r[offset + i] = static_cast<Word>(sum);
        carry = sum >> 32;
    }
    // The carry may run on through words that are all ones, beyond the addend's length.
    for (std::size_t k = offset + i; carry != 0; ++k) {
        assert(k < r.size());
        const std::uint64_t sum = std::uint64_t{r[k]} + carry;
        r[k] = static_cast<Word>(sum);
        carry = sum >> 32;
    }
}

// r -= subtrahend, for r >= subtrahend.
void SubtractFrom(Words& r, const Words& subtrahend) {
    std::int64_t borrow = 0;
    std::size_t i = 0;
    for (; i < subtrahend.size(); ++i) {
        const std::int64_t difference = std::int64_t{r[i]} - subtrahend[i] - borrow;
        r[i] = static_cast<Word>(difference);
        borrow = difference < 0 ? 1 : 0;
    }
    for (; borrow != 0; ++i) {
        assert(i < r.size());
        // A zero word wraps to all ones and passes the borrow on, so it is tested before the
        // decrement.
        borrow = r[i] == 0 ? 1 : 0;
        --r[i];
    }
}

// The extra word takes the carry of the top addition; it is often zero.
Words SumOf(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
    Words sum(std::max(na, nb) + 1, 0);
    std::copy(a, a + na, sum.begin());
    AddAt(sum, 0, Words(b, b + nb));
    return sum;
}

void TrimWords(Words& words) {
    while (!words.empty() && words.back() == 0)
        words.pop_back();
}

// a * b in na + nb words. Karatsuba's three half-size products, a = a1 * W^h + a0 and
// b = b1 * W^h + b0 giving a0 b0 + ((a0 + a1)(b0 + b1) - a0 b0 - a1 b1) W^h + a1 b1 W^2h; an
// operand at least twice as long as the other is taken in pieces of the other's length.
Words Product(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    Words product(na + nb, 0);
    if (nb == 0)
        return product;
    if (nb < kKaratsubaWords) {
        SchoolbookInto(a, na, b, nb, product.data());
        return product;
    }
    if (na >= 2 * nb) {
        // Each piece overlaps the one before it by up to nb words, so the pieces are added rather
        // than copied. The last may be shorter than b, and the recursive call then swaps the
        // operands.
        for (std::size_t i = 0; i < na; i += nb) {
            Words piece = Product(a + i, std::min(nb, na - i), b, nb);
            TrimWords(piece);
            AddAt(product, i, piece);
        }
        return product;
    }
    const std::size_t h = na / 2; // below nb, as na < 2 nb: both halves of b have words
    Words low = Product(a, h, b, h);
    Words high = Product(a + h, na - h, b + h, nb - h);
    const Words sumA = SumOf(a, h, a + h, na - h);
    const Words sumB = SumOf(b, h, b + h, nb - h);
    Words middle = Product(sumA.data(), sumA.size(), sumB.data(), sumB.size());
    TrimWords(low);
    TrimWords(high);
    SubtractFrom(middle, low);
    SubtractFrom(middle, high);
    // Needed for bounds, not just speed: with na = 80 and nb = 41, h is 40 and middle has 82
    // words, which at offset 40 would end at word 122 of a 121-word product. Without its zero
    // words it fits.
    TrimWords(middle);
    AddAt(product, 0, low);
    AddAt(product, h, middle);
    AddAt(product, 2 * h, high);
    return product;
}

} // namespace

// The result is built in a new object, so both operands may be the same one, as when Power
// squares.
BigInt operator*(const BigInt& a, const BigInt& b) {
    BigInt product;
    product.m_words =
        Product(a.m_words.data(), a.m_words.size(), b.m_words.data(), b.m_words.size());
    product.Trim();
    return product;
}

// The same product as operator*, by the plain method whatever the operands' length.
BigInt BigInt::SchoolbookProduct(const BigInt& a, const BigInt& b) {
    BigInt product;
    product.m_words.assign(a.m_words.size() + b.m_words.size(), 0);
    SchoolbookInto(a.m_words.data(), a.m_words.size(), b.m_words.data(), b.m_words.size(),
                   product.m_words.data());
    product.Trim();
    return product;
}

// More words means a larger value only because neither operand has zero words at the top.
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
    // Rounding up can carry into one more bit than asked for: 15 cut to 3 bits becomes 7, then 8,
    // with shift 1, which stands for 16.
    if (upper && dropped)
        bound.mantissa.Add(BigInt(1));
}

} // namespace

// The result stands for mantissa * 2^shift. For 10^3 in 4 bits, the lower bound goes 10, 100 cut
// to 12 * 2^3, then 120 * 2^3 cut to 15 * 2^6 = 960; the upper one goes 10, 13 * 2^3, then 130 *
// 2^3 cut to 9 * 2^7 = 1152.
ScaledBound TruncatedPower(std::uint32_t base, std::uint64_t exponent, std::size_t bits,
                           bool upper) {
    // Left to right: each step squares (and multiplies by the base for a one bit). Every step
    // is monotonic in its operands, so bounds of the operands give a bound of the result.
    ScaledBound result{BigInt(1), 0};
    for (int bit = 63 - std::countl_zero(exponent | 1); bit >= 0; --bit) {
        result.mantissa = result.mantissa * result.mantissa;
        // Squaring doubles the shift, and this must come before Truncate adds the bits it drops
        // from the squared mantissa.
        result.shift *= 2;
        Truncate(result, bits, upper);
        if (((exponent >> bit) & 1) != 0) {
            result.mantissa.MultiplyAdd(base, 0);
            Truncate(result, bits, upper);
        }
    }
    return result;
}

} // namespace cli
