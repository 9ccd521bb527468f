// SPDX-License-Identifier: MIT
#include "Exactness.h"

#include "PortableForms.h"

#include "convert/Conversion.h"
#include "platform/text/BitCast.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <compare>
#include <cstdio>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

namespace explain {

namespace {

// A finite non-negative double as significand * 2^exponent.
struct Dyadic {
    std::uint64_t significand;
    std::int64_t exponent;
};

Dyadic Split(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0)
        return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// Rounds four digits `digits` (1000 to 9999) half to even given the digit after them and
// whether anything nonzero follows that; a carry to 10,000 moves the exponent.
RoundedDifference Rounded(int sign, std::uint32_t digits, std::int64_t exponent, std::uint32_t next,
                          bool sticky) {
    if (next > 5 || (next == 5 && (sticky || digits % 2 == 1)))
        ++digits;
    if (digits == 10000) {
        digits = 1000;
        ++exponent;
    }
    return {sign, digits, exponent};
}

// floor(x * log10(2)), give or take one: log10(2) * 2^32 = 1292913986.08, so for |x| < 2^31
// the product is off by less than 0.06. (x is a binary exponent of a difference: about four
// times the numeral's length at most, below 2^23 for a 1 MiB line.)
std::int64_t FloorLog10OfPowerOfTwo(std::int64_t x) {
    assert(x > -(std::int64_t{1} << 31) && x < (std::int64_t{1} << 31));
    return (x * 1292913986) >> 32; // an arithmetic shift: the floor also for negative x
}

// Compares x * 2^shift with factor * t.
int CompareScaled(const BigInt& x, std::int64_t shift, const BigInt& t, std::uint32_t factor) {
    BigInt left = x;
    BigInt right = t;
    right.MultiplyAdd(factor, 0);
    if (shift >= 0)
        left.ShiftLeft(static_cast<std::size_t>(shift));
    else
        right.ShiftLeft(static_cast<std::size_t>(-shift));
    return Compare(left, right);
}

// x * 2^shift / t rounded half to even, or 10,000 when it is 10,000 or more; `floor` gets the
// quotient's integer part (also capped at 10,000).
std::uint32_t RoundQuotient(const BigInt& x, std::int64_t shift, const BigInt& t,
                            std::uint32_t& floor) {
    constexpr std::uint32_t kCap = 10000;
    if (t.BitLength() <= 32) {
        // A divisor of one word (t is a power of ten, up to 10^9 here): the quotient's integer
        // part in one division, the bit below it the half, any bit further down a rest beyond
        // it. (The search below gives the same, at a dozen big comparisons.)
        BigInt quotient = x;
        bool half = false;
        bool below = false;
        if (shift >= 0) {
            quotient.ShiftLeft(static_cast<std::size_t>(shift));
        } else {
            below = quotient.ShiftRight(static_cast<std::size_t>(-shift) - 1);
            half = (quotient.Low64() & 1) != 0;
            quotient.ShiftRight(1);
        }
        const auto divisor = static_cast<std::uint32_t>(t.Low64());
        // Twice the rest, against the divisor: above it, or equal with a bit further down, is
        // more than half; equal alone, a tie.
        const std::uint64_t twice = 2 * std::uint64_t{quotient.Divide(divisor)} + (half ? 1 : 0);
        if (quotient.BitLength() > 14 || quotient.Low64() >= kCap) {
            floor = kCap;
            return kCap;
        }
        floor = static_cast<std::uint32_t>(quotient.Low64());
        const bool up = twice > divisor || (twice == divisor && (below || floor % 2 == 1));
        return floor + (up ? 1 : 0);
    }
    // The two sides scaled once for the search's comparisons, each factor's product made in one
    // scratch number whose storage the next one reuses (CompareScaled's copies were most of an
    // explanation's allocations).
    BigInt left = x;
    BigInt right = t;
    if (shift >= 0)
        left.ShiftLeft(static_cast<std::size_t>(shift));
    else
        right.ShiftLeft(static_cast<std::size_t>(-shift));
    BigInt product;
    const auto atLeast = [&](std::uint32_t factor) { // x * 2^shift >= factor * t
        product = right;
        product.MultiplyAdd(factor, 0);
        return Compare(left, product) >= 0;
    };
    if (atLeast(kCap)) {
        floor = kCap;
        return kCap;
    }
    std::uint32_t low = 0; // low * t <= x * 2^shift < high * t
    std::uint32_t high = kCap;
    while (high - low > 1) {
        const std::uint32_t middle = (low + high) / 2;
        (atLeast(middle) ? low : high) = middle;
    }
    floor = low;
    // Twice the remainder against t: the half.
    const int half = CompareScaled(x, shift + 1, t, 2 * low + 1);
    return low + (half > 0 || (half == 0 && low % 2 == 1) ? 1 : 0);
}

// How many bits of a long magnitude are kept, and from which length on, and up to which power of
// ten the scale is computed exactly. Only a difference with few significant bits and a small
// binary exponent can lie on a rounding boundary (a tie or an exact four-digit value): an odd
// magnitude times 2^-g with g > 7 has at least 0.69 g significant decimal digits, and an
// integer of five significant digits below 2^1026 has an odd part below 20000 * 5^306 (725
// bits). Beyond these limits bounds decide, and the exact path settles what they leave open.
constexpr std::size_t kKeptBits = 256;
constexpr std::size_t kLongMagnitude = 4096;
constexpr std::int64_t kExactScale = 4000;

// The rounding of a value known to lie between low * 2^-exponent and high * 2^-exponent, or
// nothing when the bounds round differently. estimate is within one of the decimal exponent, so
// bounds settle within three tries (the loop allows a fourth as a margin); equal bounds (the
// exact path) always decide, as each try moves the exponent toward the one value.
std::optional<RoundedDifference> RoundBetween(const BigInt& low, const BigInt& high,
                                              std::int64_t exponent, std::int64_t estimate,
                                              bool exactScale) {
    std::int64_t k = estimate;
    // Equal bounds scaled exactly (the exact path) are one bound: one product, one quotient a
    // try. (Equal bounds scaled by the two truncated powers are two.)
    bool single = false;
    // N's bounds as x * 2^-shift / t. Only the first try multiplies: N for the exponent one up
    // is N / 10 (t times ten), one down 10 N (x times ten), exactly, for bounds as for N.
    BigInt xLow;
    BigInt xHigh;
    BigInt t(1);
    std::int64_t shiftLow = -exponent;
    std::int64_t shiftHigh = -exponent;
    std::int64_t triedK = k;
    for (int attempt = 0; exactScale || attempt < 4; ++attempt) {
        if (attempt > 0) {
            if (k > triedK) {
                t.MultiplyAdd(10, 0);
            } else {
                xLow.MultiplyAdd(10, 0);
                if (!single)
                    xHigh.MultiplyAdd(10, 0);
            }
            triedK = k;
        } else if (const std::int64_t s = 3 - k; s >= 0) {
            // N = magnitude * 10^(3 - k) * 2^-exponent; 10^s = 5^s * 2^s.
            const auto scale = static_cast<std::uint64_t>(s);
            if (exactScale || s <= kExactScale) {
                const BigInt power = BigInt::Power(5, scale);
                single = low == high;
                xLow = low * power;
                if (!single)
                    xHigh = high * power;
                shiftLow += s;
                shiftHigh += s;
            } else {
                const ScaledBound below = TruncatedPower(5, scale, kKeptBits, false);
                const ScaledBound above = TruncatedPower(5, scale, kKeptBits, true);
                xLow = low * below.mantissa;
                xHigh = high * above.mantissa;
                shiftLow += s + below.shift;
                shiftHigh += s + above.shift;
            }
        } else {
            single = low == high;
            xLow = low;
            if (!single)
                xHigh = high;
            t = BigInt::Power(10, static_cast<std::uint64_t>(-s));
        }
        std::uint32_t floorLow = 0;
        std::uint32_t floorHigh = 0;
        const std::uint32_t roundedLow = RoundQuotient(xLow, shiftLow, t, floorLow);
        std::uint32_t roundedHigh = roundedLow;
        if (single)
            floorHigh = floorLow;
        else
            roundedHigh = RoundQuotient(xHigh, shiftHigh, t, floorHigh);
        if (floorHigh < 1000) {
            --k;
            continue;
        }
        if (floorLow >= 10000) {
            ++k;
            continue;
        }
        if (floorLow < 1000 || floorHigh >= 10000 || roundedLow != roundedHigh)
            return std::nullopt;
        if (roundedLow == 10000)
            return RoundedDifference{1, 1000, k + 1};
        return RoundedDifference{1, roundedLow, k};
    }
    return std::nullopt;
}

// The digits of a numeral's integer and fraction parts, as values.
struct NumeralDigits {
    std::vector<std::uint8_t> integer;
    std::vector<std::uint8_t> fraction;
};

std::uint8_t ValueOfValidDigit(char16_t c) {
    return static_cast<std::uint8_t>(c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10);
}

NumeralDigits DigitsOf(std::u16string_view numeral) {
    NumeralDigits digits;
    const std::size_t point = numeral.find(u'.');
    const std::u16string_view integer = numeral.substr(0, point);
    const std::u16string_view fraction =
        point == std::u16string_view::npos ? std::u16string_view() : numeral.substr(point + 1);
    digits.integer.reserve(integer.size());
    for (const char16_t c : integer)
        digits.integer.push_back(ValueOfValidDigit(c));
    digits.fraction.reserve(fraction.size());
    for (const char16_t c : fraction)
        digits.fraction.push_back(ValueOfValidDigit(c));
    return digits;
}

} // namespace

// Base 10: the numeral and the double's exact expansion, aligned digit for digit, subtracted as
// decimals; the difference's first five digits and whether more follow round it.
RoundedDifference DecimalDifferenceInFull(std::u16string_view numeral, std::string_view exact) {
    const auto split = [](auto text) {
        const std::size_t point = std::min(text.find('.'), text.size());
        return std::pair(text.substr(0, point),
                         point < text.size() ? text.substr(point + 1) : decltype(text)());
    };
    const auto [numeralInteger, numeralFraction] = split(numeral);
    const auto [exactInteger, exactFraction] = split(exact);
    const std::size_t integerLength = std::max(numeralInteger.size(), exactInteger.size());
    const std::size_t fractionLength = std::max(numeralFraction.size(), exactFraction.size());
    // Both as digit values, aligned at the point, in one buffer: a, then b.
    const std::size_t length = integerLength + fractionLength;
    std::vector<std::uint8_t> digits(2 * length, 0);
    const auto a = digits.begin();
    const auto b = digits.begin() + static_cast<std::ptrdiff_t>(length);
    const auto place = [integerLength](std::size_t integerSize, std::size_t i) {
        return static_cast<std::ptrdiff_t>(integerLength - integerSize + i);
    };
    for (std::size_t i = 0; i < numeralInteger.size(); ++i)
        a[place(numeralInteger.size(), i)] = ValueOfValidDigit(numeralInteger[i]);
    for (std::size_t i = 0; i < numeralFraction.size(); ++i)
        a[place(0, i)] = ValueOfValidDigit(numeralFraction[i]);
    for (std::size_t i = 0; i < exactInteger.size(); ++i)
        b[place(exactInteger.size(), i)] = static_cast<std::uint8_t>(exactInteger[i] - '0');
    for (std::size_t i = 0; i < exactFraction.size(); ++i)
        b[place(0, i)] = static_cast<std::uint8_t>(exactFraction[i] - '0');
    // Digit for digit from the first place: the first difference orders them.
    const auto [atA, atB] = std::mismatch(a, b, b, digits.end());
    if (atA == b)
        return {};
    const int sign = *atA > *atB ? 1 : -1;
    const std::span<std::uint8_t> larger(&*(sign > 0 ? a : b), length);
    const std::span<const std::uint8_t> smaller(&*(sign > 0 ? b : a), length);
    int borrow = 0;
    for (std::size_t i = length; i-- > 0;) {
        int digit = larger[i] - smaller[i] - borrow;
        borrow = digit < 0 ? 1 : 0;
        larger[i] = static_cast<std::uint8_t>(digit + 10 * borrow);
    }
    const auto first = static_cast<std::size_t>(
        std::find_if(larger.begin(), larger.end(), [](std::uint8_t d) { return d != 0; }) -
        larger.begin());
    const auto digitAt = [&larger](std::size_t i) -> std::uint32_t {
        return i < larger.size() ? larger[i] : 0;
    };
    const std::uint32_t leading = digitAt(first) * 1000 + digitAt(first + 1) * 100 +
                                  digitAt(first + 2) * 10 + digitAt(first + 3);
    const bool sticky = first + 5 < larger.size() &&
                        std::any_of(larger.begin() + static_cast<std::ptrdiff_t>(first + 5),
                                    larger.end(), [](std::uint8_t d) { return d != 0; });
    const auto exponent =
        static_cast<std::int64_t>(integerLength) - 1 - static_cast<std::int64_t>(first);
    return Rounded(sign, leading, exponent, digitAt(first + 4), sticky);
}

namespace {

// A decimal's digits by place, both numbers aligned at their point: place 0 is the first of
// `integerLength` integer places; outside its digits a number's digit is 0.
template <typename Char> class Places {
public:
    Places(std::basic_string_view<Char> text, std::size_t integerLength) {
        const std::size_t point = std::min(text.find(Char('.')), text.size());
        m_integer = text.substr(0, point);
        m_fraction = point < text.size() ? text.substr(point + 1) : std::basic_string_view<Char>();
        m_integerStart = integerLength - m_integer.size();
        m_fractionStart = integerLength;
    }
    std::size_t IntegerSize() const { return m_integer.size(); }
    std::size_t FractionSize() const { return m_fraction.size(); }
    // One past the last place with a digit.
    std::size_t End() const { return m_fractionStart + m_fraction.size(); }
    int At(std::size_t place) const {
        if (place >= m_fractionStart)
            return place < End() ? m_fraction[place - m_fractionStart] - '0' : 0;
        return place >= m_integerStart ? m_integer[place - m_integerStart] - '0' : 0;
    }

private:
    std::basic_string_view<Char> m_integer, m_fraction;
    std::size_t m_integerStart = 0, m_fractionStart = 0;
};

// The first place from `from` on where a and b differ, or `end` (one past both ends).
template <typename A, typename B>
std::size_t FirstDifference(const Places<A>& a, const Places<B>& b, std::size_t from,
                            std::size_t end) {
    const std::size_t both = std::min(a.End(), b.End());
    std::size_t place = from;
    for (; place < both; ++place)
        if (a.At(place) != b.At(place))
            return place;
    // Past the shorter one's end only the longer one has digits: its first that is no zero.
    for (; place < end; ++place)
        if (a.At(place) != 0 || b.At(place) != 0)
            return place;
    return end;
}

} // namespace

RoundedDifference DecimalDifference(std::u16string_view numeral, std::string_view exact) {
    // The two agree to their first difference (about the 17th digit); from there a window of
    // 32 places is subtracted, with the borrow that the places below it give (1 where the
    // smaller number's rest beyond the window is the larger), and whether anything is left
    // below the window (the rests differ). Where the difference's first five digits do not
    // fall inside the window (a long run of borrows, as in 1.000000 - 0.999999) it is
    // subtracted in full.
    constexpr std::size_t kWindow = 32;
    const std::size_t numeralPoint = std::min(numeral.find(u'.'), numeral.size());
    const std::size_t exactPoint = std::min(exact.find('.'), exact.size());
    const std::size_t integerLength = std::max(numeralPoint, exactPoint);
    const Places<char16_t> a(numeral, integerLength);
    const Places<char> b(exact, integerLength);
    const std::size_t end = std::max(a.End(), b.End());
    const std::size_t first = FirstDifference(a, b, 0, end);
    if (first == end)
        return {};
    const int sign = a.At(first) > b.At(first) ? 1 : -1;
    const auto larger = [&](std::size_t place) { return sign > 0 ? a.At(place) : b.At(place); };
    const auto smaller = [&](std::size_t place) { return sign > 0 ? b.At(place) : a.At(place); };
    const std::size_t below = std::min(first + kWindow, end);
    const std::size_t rest = FirstDifference(a, b, below, end);
    int borrow = rest < end && larger(rest) < smaller(rest) ? 1 : 0;
    std::uint8_t window[kWindow];
    const std::size_t size = below - first;
    for (std::size_t i = size; i-- > 0;) {
        int digit = larger(first + i) - smaller(first + i) - borrow;
        borrow = digit < 0 ? 1 : 0;
        window[i] = static_cast<std::uint8_t>(digit + 10 * borrow);
    }
    std::size_t lead = 0;
    while (lead < size && window[lead] == 0)
        ++lead;
    if (lead + 5 > size && below < end)
        return DecimalDifferenceInFull(numeral, exact);
    const auto digitAt = [&](std::size_t i) -> std::uint32_t { return i < size ? window[i] : 0; };
    const std::uint32_t leading =
        digitAt(lead) * 1000 + digitAt(lead + 1) * 100 + digitAt(lead + 2) * 10 + digitAt(lead + 3);
    const bool sticky = rest < end || std::any_of(window + std::min(lead + 5, size), window + size,
                                                  [](std::uint8_t d) { return d != 0; });
    const auto exponent =
        static_cast<std::int64_t>(integerLength) - 1 - static_cast<std::int64_t>(first + lead);
    return Rounded(sign, leading, exponent, digitAt(lead + 4), sticky);
}

namespace {

// Bases 2, 8 and 16: both numbers are binary fractions, subtracted exactly as integers over a
// common power of two.
RoundedDifference BinaryDifference(const NumeralDigits& numeral, unsigned bitsPerDigit,
                                   double value) {
    std::vector<std::uint8_t> all = numeral.integer;
    all.insert(all.end(), numeral.fraction.begin(), numeral.fraction.end());
    // numeral = a * 2^-fractionBits; its leading zeros (the 268 after "0." of a subnormal) add
    // nothing to a.
    const auto nonzero =
        std::find_if(all.begin(), all.end(), [](std::uint8_t v) { return v != 0; });
    BigInt a = BigInt::FromDigits(
        std::span(all).subspan(static_cast<std::size_t>(nonzero - all.begin())), bitsPerDigit);
    const auto fractionBits = static_cast<std::int64_t>(numeral.fraction.size() * bitsPerDigit);
    const Dyadic d = Split(value);
    const std::int64_t common = std::max(fractionBits, -d.exponent);
    a.ShiftLeft(static_cast<std::size_t>(common - fractionBits));
    BigInt b(d.significand);
    b.ShiftLeft(static_cast<std::size_t>(common + d.exponent));
    const int order = Compare(a, b);
    if (order == 0)
        return {};
    BigInt& magnitude = order > 0 ? a : b;
    magnitude.Subtract(order > 0 ? b : a);
    const std::size_t zeros = magnitude.TrailingZeros();
    magnitude.ShiftRight(zeros);
    RoundedDifference rounded = RoundDyadic(magnitude, common - static_cast<std::int64_t>(zeros));
    rounded.sign = order;
    return rounded;
}

// Whether a numeral of base 2^bitsPerDigit is exactly value (>= 0): both as an odd integer
// times a power of two, compared without big integers. A numeral of more than 64 significant
// bits is no double; it is answered false, and the exact subtraction then finds the same.
bool IsTheDouble(std::u16string_view numeral, unsigned bitsPerDigit, double value) {
    const std::size_t point = std::min(numeral.find(u'.'), numeral.size());
    // The digits from the first nonzero one to the last nonzero one, as one integer.
    std::size_t first = 0;
    while (first < numeral.size() && (numeral[first] == u'0' || numeral[first] == u'.'))
        ++first;
    std::size_t last = numeral.size();
    while (last > first && (numeral[last - 1] == u'0' || numeral[last - 1] == u'.'))
        --last;
    const Dyadic d = Split(value);
    if (first == last) // the numeral is zero
        return d.significand == 0;
    if (d.significand == 0)
        return false;
    std::uint64_t digits = 0;
    std::size_t count = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (i == point)
            continue;
        if (++count * bitsPerDigit > 64)
            return false;
        digits = digits << bitsPerDigit | ValueOfValidDigit(numeral[i]);
    }
    // numeral = digits * 2^(bitsPerDigit * (the places of the last digit: below the point
    // negative)).
    const auto placesBelow = last <= point ? static_cast<std::int64_t>(point - last)
                                           : -static_cast<std::int64_t>(last - point - 1);
    const int zeros = std::countr_zero(digits);
    const int valueZeros = std::countr_zero(d.significand);
    return digits >> zeros == d.significand >> valueZeros &&
           placesBelow * static_cast<std::int64_t>(bitsPerDigit) + zeros == d.exponent + valueZeros;
}

} // namespace

std::string ToString(const RoundedDifference& difference) {
    if (difference.sign == 0)
        return "0";
    // "+d.ddde+x": the sign, four digits (1000 to 9999) with a point after the first, and the
    // exponent with its sign.
    std::string text(7, '0');
    text[0] = difference.sign > 0 ? '+' : '-';
    text[1] = static_cast<char>('0' + difference.digits / 1000);
    text[2] = '.';
    text[3] = static_cast<char>('0' + difference.digits / 100 % 10);
    text[4] = static_cast<char>('0' + difference.digits / 10 % 10);
    text[5] = static_cast<char>('0' + difference.digits % 10);
    text[6] = 'e';
    text += difference.exponent < 0 ? '-' : '+';
    char exponent[24];
    const std::uint64_t magnitude = difference.exponent < 0
                                        ? 0 - static_cast<std::uint64_t>(difference.exponent)
                                        : static_cast<std::uint64_t>(difference.exponent);
    text.append(exponent, std::to_chars(exponent, exponent + sizeof exponent, magnitude).ptr);
    return text;
}

RoundedDifference RoundDyadic(const BigInt& magnitude, std::int64_t binaryExponent) {
    assert(!magnitude.IsZero());
    const std::size_t length = magnitude.BitLength();
    const std::int64_t estimate =
        FloorLog10OfPowerOfTwo(static_cast<std::int64_t>(length) - 1 - binaryExponent);
    // A long magnitude is bounded by its top bits; a small one is used as it is.
    if (length > kLongMagnitude) {
        BigInt low = magnitude;
        const bool dropped = low.ShiftRight(length - kKeptBits);
        BigInt high = low;
        if (dropped)
            high.Add(BigInt(1));
        const std::int64_t exponent =
            binaryExponent - static_cast<std::int64_t>(length - kKeptBits);
        if (const auto rounded = RoundBetween(low, high, exponent, estimate, false))
            return *rounded;
    } else if (const auto rounded =
                   RoundBetween(magnitude, magnitude, binaryExponent, estimate, false)) {
        return *rounded;
    }
    // The bounds left it open: the value is within a few parts in 2^250 of a rounding boundary.
    const auto exact = RoundBetween(magnitude, magnitude, binaryExponent, estimate, true);
    assert(exact);
    return *exact;
}

RoundedDifference NumeralMinusDouble(std::u16string_view numeral, int base, double value,
                                     std::string_view exactDecimal) {
    if (base == 10 && exactDecimal.empty())
        return DecimalDifference(numeral, ExactDecimal(value));
    if (base == 10)
        return DecimalDifference(numeral, exactDecimal);
    if (IsTheDouble(numeral, static_cast<unsigned>(CConversion::BitsPerDigit(base)), value))
        return {};
    const NumeralDigits digits = DigitsOf(numeral);
    return BinaryDifference(digits, static_cast<unsigned>(CConversion::BitsPerDigit(base)), value);
}

std::string ExactDecimal(double value) {
    // value = significand * 2^exponent has as many decimals as the binary fraction has bits, its
    // significand's trailing zeros taken off: the last of them is a 5, so none is a zero to cut.
    const auto bits = BitCast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    int decimals = 0;
    if (significand != 0 && exponent < 0)
        decimals = std::max(0, -exponent - std::countr_zero(significand));
    // Up to 60 fraction bits below an integer part under 2^53 (most values a user types):
    // the digits from a fixed-point fraction, each the integer part of ten times the rest,
    // exactly (the rest is below 2^60, ten times it below 2^64); the last rest is zero.
    if (value >= 0 && exponent < 0 && exponent >= -60 && decimals > 0) {
        const auto bitsBelow = static_cast<unsigned>(-exponent);
        const std::uint64_t mask = (std::uint64_t{1} << bitsBelow) - 1;
        char digits[24];
        std::string text(
            digits, std::to_chars(digits, digits + sizeof digits, significand >> bitsBelow).ptr);
        text += '.';
        for (std::uint64_t rest = significand & mask; rest != 0; rest &= mask) {
            rest *= 10;
            text += static_cast<char>('0' + (rest >> bitsBelow));
        }
        return text;
    }
#if defined(__cpp_lib_to_chars)
    // At most 309 integer digits, the point and 1,074 decimals (2^-1074 has that many).
    char text[1500];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    assert(result.ec == std::errc());
    return std::string(text, result.ptr);
#else
    return PortableExactDecimal(value);
#endif
}

namespace {

// The shortest digits that read back, from the library where it has the floating-point
// std::to_chars (the same digits: PortableForms' tests), else by exact integer arithmetic.
ShortestDigits Shortest(double value) {
#if defined(__cpp_lib_to_chars)
    char scientific[32];
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                   std::chars_format::scientific)
                         .ptr;
    // d[.ddd]e+XX or e-XX: the shortest digits and the decimal exponent.
    const auto e = static_cast<std::size_t>(std::find(scientific, end, 'e') - scientific);
    ShortestDigits shortest;
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.')
            shortest.digits += scientific[i];
    std::from_chars(scientific + e + 1 + (scientific[e + 1] == '+'), end, shortest.exponent);
    return shortest;
#else
    return PortableShortestDigits(value);
#endif
}

} // namespace

std::string ShortestDecimal(double value) {
    if (value == 0)
        return "0";
    const ShortestDigits shortest = Shortest(value);
    const char* const digits = shortest.digits.data();
    const std::size_t count = shortest.digits.size();
    const int exponent = shortest.exponent;
    // The scientific form, as std::to_chars writes it: d[.ddd]e+XX or e-XX, two exponent digits
    // at least.
    std::string scientific(digits, 1);
    if (count > 1)
        scientific.append(".").append(digits + 1, count - 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10)
        scientific += '0';
    scientific += std::to_string(magnitude);
    const std::size_t length = scientific.size();
    // The same digits in fixed notation: integer digits and zeros, or a point among the digits,
    // or "0." and zeros before them; taken when no longer than the scientific text.
    const std::size_t fixedLength =
        exponent >= static_cast<int>(count) - 1 ? static_cast<std::size_t>(exponent) + 1
        : exponent >= 0                         ? count + 1
                                                : count + 1 + static_cast<std::size_t>(-exponent);
    if (fixedLength > length)
        return scientific;
    std::string fixed;
    fixed.reserve(fixedLength);
    if (exponent >= static_cast<int>(count) - 1) {
        fixed.append(digits, count);
        fixed.append(static_cast<std::size_t>(exponent) + 1 - count, '0');
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        fixed.append(digits, whole);
        fixed += '.';
        fixed.append(digits + whole, count - whole);
    } else {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed.append(digits, count);
    }
    return fixed;
}

std::size_t FullFractionDigits(double value, unsigned bitsPerDigit) {
    const Dyadic d = Split(value);
    if (d.exponent >= 0)
        return 0;
    const std::uint64_t fraction =
        d.exponent <= -64 ? d.significand : d.significand & ((std::uint64_t{1} << -d.exponent) - 1);
    if (fraction == 0)
        return 0;
    const auto bits = static_cast<std::size_t>(-d.exponent) -
                      static_cast<std::size_t>(std::countr_zero(fraction));
    return (bits + bitsPerDigit - 1) / bitsPerDigit;
}

std::string FullFraction(double value, unsigned bitsPerDigit) {
    const std::size_t count = FullFractionDigits(value, bitsPerDigit);
    const Dyadic d = Split(value);
    // Digit k (from 1) of the fraction significand * 2^exponent holds the significand's bits
    // -exponent - k * bitsPerDigit and up: those below bit 0 are zeros.
    const auto bit = [&](std::int64_t place) -> unsigned {
        return place >= 0 && place < 64 ? (d.significand >> place) & 1 : 0;
    };
    std::string digits(count, '0');
    for (std::size_t k = 1; k <= count; ++k) {
        const std::int64_t low = -d.exponent - static_cast<std::int64_t>(k * bitsPerDigit);
        unsigned digit = 0;
        for (unsigned j = 0; j < bitsPerDigit; ++j)
            digit |= bit(low + j) << j;
        digits[k - 1] = "0123456789ABCDEF"[digit];
    }
    return digits;
}

} // namespace explain
