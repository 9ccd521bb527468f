// SPDX-License-Identifier: MIT
#include "Conversion.h"

#include "DigitScan.h"
#include "platform/text/BitCast.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace {

// The stop threshold of the fraction digits: the double nearest to 10^-6.
constexpr double kFractionStopThreshold = 0.000001;
static_assert(BitCast<std::uint64_t>(kFractionStopThreshold) == 0x3EB0C6F7A0B5ED8DULL);
constexpr int kMaxFractionDigits = 15;
// The threshold in units of 2^-64, rounded up: kFractionStopThreshold = M * 2^-72 with M its 53-bit
// mantissa, so kFractionStopThreshold * 2^64 = M / 2^8. For an integer r, r >=
// kFractionStopThreshold * 2^64 exactly when r >= kFractionStopThresholdFixed.
constexpr std::uint64_t kFractionStopThresholdFixed = [] {
    const auto bits = BitCast<std::uint64_t>(kFractionStopThreshold);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    static_assert((0x3EB0C6F7A0B5ED8DULL >> 52) ==
                  1023 - 20); // 2^-20 <= kFractionStopThreshold < 2^-19
    return (mantissa + 255) >> 8;
}();
constexpr std::int32_t kNoDigit = 100;
constexpr std::int32_t kPoint = -1;
// From this length on the readers check characters many at a time.
constexpr std::size_t kLongNumeral = 64;
// Integer digits whose place-by-place sum in base ten is exact: 10^15 < 2^53.
constexpr std::size_t kExactIntegerDigits = 15;
static_assert(kLongNumeral - 1 <= -numbers_detail::kLowestTenExponent);
static_assert(kLongNumeral >= 32);

constexpr char kDigitChars[] = "0123456789ABCDEF";

// Base^w for w = 0 to 15, each exact.
template <int Base>
constexpr std::array<double, kMaxFractionDigits + 1> kDigitWeights = [] {
    std::array<double, kMaxFractionDigits + 1> weights{};
    double weight = 1.0;
    for (auto& w : weights) {
        w = weight;
        weight *= Base;
    }
    return weights;
}();

// The value of a character as a digit, or kNoDigit (100) for every other character, the point
// included (digit_scan's table; CConversion::DigitValue gives the point -1), inlined into the
// readers' loops.
inline std::int32_t DigitOrNone(char16_t character) {
    return character < std::size(digit_scan::kDigitTable.values)
               ? digit_scan::kDigitTable.values[character]
               : kNoDigit;
}

template <int Base> constexpr int kBitsPerDigit = CConversion::BitsPerDigit(Base);

// The weight of a place, Base^exponent, as the power function gives it, without its tests of
// base and exponent: in base ten straight from the table of powers, in the other bases the power
// of two.
template <int Base> inline double PlaceWeight(std::ptrdiff_t exponent) {
    if constexpr (Base == 10)
        return TenToThe(exponent);
    else
        return PowerOfTwo(static_cast<std::int64_t>(kBitsPerDigit<Base>) * exponent);
}

// Every pair of digits in base 2^Bits, as the two characters that write it.
template <int Bits>
constexpr std::array<char16_t, 2 << (2 * Bits)> kDigitPairs = [] {
    std::array<char16_t, 2 << (2 * Bits)> pairs{};
    for (std::size_t v = 0; v < pairs.size() / 2; ++v) {
        pairs[2 * v] = static_cast<unsigned char>(kDigitChars[v >> Bits]);
        pairs[2 * v + 1] = static_cast<unsigned char>(kDigitChars[v & ((1U << Bits) - 1)]);
    }
    return pairs;
}();

// The digits of a whole number below 2^64 in base 2^bitsPerDigit, two a step from the last one
// back; whole >= 1. Returns the number of characters written.
template <int bitsPerDigit> std::size_t WriteWordDigits(std::uint64_t whole, char16_t* out) {
    const int count = (static_cast<int>(std::bit_width(whole)) + bitsPerDigit - 1) / bitsPerDigit;
    constexpr std::uint64_t pairMask = (std::uint64_t{1} << (2 * bitsPerDigit)) - 1;
    int j = count;
    for (; j >= 2; j -= 2, whole >>= 2 * bitsPerDigit) {
        const std::size_t pair = 2 * static_cast<std::size_t>(whole & pairMask);
        out[j - 2] = kDigitPairs<bitsPerDigit>[pair];
        out[j - 1] = kDigitPairs<bitsPerDigit>[pair + 1];
    }
    if (j == 1)
        out[0] = static_cast<unsigned char>(kDigitChars[whole]);
    return static_cast<std::size_t>(count);
}

// A double's integer part in base 2^bitsPerDigit, most significant digit first, "0" for zero.
// Exact for every finite magnitude: the digits are bit groups of mantissa * 2^exponent.
// Returns the number of characters written; out must hold 1024 characters.
template <int bitsPerDigit> std::size_t WriteIntegerPartInBase(double integer, char16_t* out) {
    assert(integer >= 0.0 && std::isfinite(integer) && integer == std::trunc(integer));
    if (integer < 1.0) {
        out[0] = u'0';
        return 1;
    }
    if (integer < 18446744073709551616.0) // 2^64: the value itself fits an integer register
        return WriteWordDigits<bitsPerDigit>(static_cast<std::uint64_t>(integer), out);
    // From 2^64 on, integer = mantissa * 2^shift with a 53-bit mantissa and a shift of 11 or
    // more: with shift = bitsPerDigit * zeros + rest, it is (mantissa * 2^rest) followed by
    // `zeros` zero digits, and mantissa * 2^rest is below 2^(53 + 3).
    const auto bits = BitCast<std::uint64_t>(integer);
    const int biased = static_cast<int>(bits >> 52); // the sign bit is clear: integer >= 1
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = biased - 1075;
    const auto zeros = static_cast<std::size_t>(shift / bitsPerDigit);
    const std::size_t top = WriteWordDigits<bitsPerDigit>(mantissa << (shift % bitsPerDigit), out);
    // The zeros four characters a step (a character at a time was most of this writer's work
    // for values of 2^64 to 2^200 written in binary).
    const std::uint64_t fourZeros = 0x0030'0030'0030'0030U; // u"0000" in either byte order
    char16_t* at = out + top;
    for (char16_t* const end = at + zeros; at + 4 <= end; at += 4)
        std::memcpy(at, &fourZeros, sizeof fourZeros);
    std::fill(at, out + top + zeros, u'0');
    return top + zeros;
}

} // namespace

CConversion::CConversion() {
    m_strOutput = "";
    m_strInput = "";
    m_nToBase = kNoBase;
    m_nFromBase = kNoBase;
}

std::int32_t CConversion::DigitValue(char16_t character) {
    return character == u'.' ? kPoint : DigitOrNone(character);
}

namespace {

// What the check of a numeral's characters found, for the sums that follow.
struct CheckedNumeral {
    const char16_t* characters = nullptr;
    std::size_t length = 0;
    std::size_t point = 0;     // the point's position, or length when there is none
    std::size_t zerosUpTo = 0; // every character before it is "0"
    std::size_t failedAt = 0;  // the short check's failure: the character that failed it
    // Bases 2, 8 and 16: the digits as one integer, when they take at most 64 bits (for more,
    // only their low bits: the power-of-two sum tests the count first).
    // Base ten: the integer digits' value, when shortDecimal.
    std::uint64_t digits = 0;
    // Base ten, fewer than 64 characters and at most 15 integer digits.
    bool shortDecimal = false;

    std::size_t FractionDigits() const { return point == length ? 0 : length - point - 1; }
    std::size_t DigitCount() const { return length - (point == length ? 0 : 1); }
};

// Long numerals: many characters a step; then, in bases 2, 8 and 16, the digits' integer where
// the power-of-two sum can use it (at most 64 bits).
template <int Base> bool CheckLongNumeral(CheckedNumeral& numeral) {
    if (!digit_scan::Scan<Base - 1>(numeral.characters, numeral.length, numeral.point,
                                    &numeral.zerosUpTo))
        return false;
    constexpr int bits = kBitsPerDigit<Base>;
    if constexpr (bits != 0)
        if (numeral.DigitCount() * bits <= 64)
            for (std::size_t i = 0; i < numeral.length; ++i)
                if (i != numeral.point)
                    numeral.digits = (numeral.digits << bits) |
                                     static_cast<std::uint64_t>(DigitOrNone(numeral.characters[i]));
    return true;
}

// Short numerals, one character a step, the digits gathered on the way. A second point fails
// the check; read as a digit of value -1 it would make the value negative. WhyReadFails takes
// its own instance (FindFault), which notes the character that failed: the reader's stays the
// one caller's, inlined into it.
template <int Base, bool FindFault = false> bool CheckShortNumeral(CheckedNumeral& numeral) {
    constexpr int bits = kBitsPerDigit<Base>;
    const char16_t* const characters = numeral.characters;
    const std::size_t n = numeral.length;
    std::uint64_t digits = 0; // base ten: wraps when long, and is then not used
    std::uint64_t integerPart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // In base ten the digits are the codes '0' to '9' alone: a subtraction gives the value,
        // and the table is for the other bases.
        const std::int32_t v = Base == 10 ? static_cast<std::int32_t>(characters[i]) - '0'
                                          : DigitOrNone(characters[i]);
        // One unsigned test sends the point and every non-digit down the rare path.
        if (static_cast<std::uint32_t>(v) > static_cast<std::uint32_t>(Base - 1)) [[unlikely]] {
            if (characters[i] != u'.' || numeral.point != n) {
                if constexpr (FindFault)
                    numeral.failedAt = i;
                return false;
            }
            numeral.point = i;
            integerPart = digits;
            continue;
        }
        if constexpr (bits != 0)
            digits = (digits << bits) | static_cast<std::uint64_t>(v);
        else
            digits = digits * 10 + static_cast<std::uint64_t>(v);
    }
    if (numeral.point == n)
        integerPart = digits;
    if constexpr (bits != 0) {
        numeral.digits = digits;
    } else {
        numeral.shortDecimal = numeral.point <= kExactIntegerDigits;
        numeral.digits = integerPart;
    }
    return true;
}

// Whether every character is a digit of the base, with one point at most.
template <int Base> bool CheckNumeral(CheckedNumeral& numeral) {
    numeral.point = numeral.length;
    if (numeral.length >= kLongNumeral)
        return CheckLongNumeral<Base>(numeral);
    // A whole number in binary, eight characters a step; with a point or any other character
    // the one-by-one check reads it.
    if (Base == 2 && numeral.length >= 8 &&
        digit_scan::BinaryDigits(numeral.characters, numeral.length, numeral.digits))
        return true;
    return CheckShortNumeral<Base>(numeral);
}

// In bases 2, 8 and 16 every weight is a power of two. When all the digits fit in 53 bits (and
// the last place is a normal double) every partial sum of the place-by-place loop is exact, so
// its result is the digits as one integer times the weight of the last place: the same bits,
// without 53 dependent additions. False when the numeral is outside that range.
template <int Base> bool PowerOfTwoSum(const CheckedNumeral& numeral, double& value) {
    constexpr int bits = kBitsPerDigit<Base>;
    if constexpr (bits == 0) {
        return false;
    } else {
        const std::size_t fractionBits = numeral.FractionDigits() * bits;
        if (numeral.DigitCount() * bits > 64 || (numeral.digits >> 53) != 0 || fractionBits > 1022)
            return false;
        value = static_cast<double>(numeral.digits) *
                PowerOfTwo(-static_cast<std::int64_t>(fractionBits));
        return true;
    }
}

// A binary integer part of 54 significant bits or more, its first one at 2^L (L <= 1023): the
// place-by-place sum of its first 53 bits is exact (each partial sum an integer below 2^53
// times 2^(L - 52)); the 54th bit adds half of that last unit, rounded once (a tie, to even,
// and to 2^1024, infinity, only where the loop's sum becomes infinite too); and every later
// place, integer or fraction, weighs at most a quarter of the sum's unit (the sum is at least
// 2^L), below half the gap above it, so it leaves the sum where it is. So the sum is the first
// 53 bits as one integer, and the 54th added: two operations for the loop's 54 and more (its
// stops prove the same, eight places at a time). False outside that range (L > 1023 goes to
// the loop, which finds the sum infinite at once).
template <int Base> bool LongBinaryIntegerSum(const CheckedNumeral& numeral, double& value) {
    if constexpr (Base != 2) {
        return false;
    } else {
        const char16_t* const characters = numeral.characters;
        const std::size_t point = numeral.point;
        const std::size_t first =
            digit_scan::SkipZeros(characters, std::min(numeral.zerosUpTo, point), point);
        if (point - first < 54 || point - first > 1024)
            return false;
        std::uint64_t top = 0;
        for (std::size_t i = first; i < first + 53; ++i)
            top = top << 1 | static_cast<std::uint64_t>(characters[i] - u'0');
        const auto lead = static_cast<std::int64_t>(point - first - 1);
        value = static_cast<double>(top) * PowerOfTwo(lead - 52);
        if (characters[first + 53] == u'1')
            value = CConversion::AddProduct(value, 1, PowerOfTwo(lead - 53));
        return true;
    }
}

// A short decimal: with at most 15 integer digits every product and partial sum of the integer
// places is an integer below 10^15 < 2^53, so each is exact and their sum is the integer itself.
// The fewer than 64 fraction places then add their products in order, each weight straight
// from the table (in range: no zero weight); stopping early would save little here, and the sum
// is the same either way.
double ShortDecimalSum(const CheckedNumeral& numeral) {
    assert(numeral.shortDecimal && numeral.length < kLongNumeral);
    double sum = static_cast<double>(numeral.digits);
    const double* weight = &numbers_detail::kPowersOfTen[static_cast<std::size_t>(
        -1 - numbers_detail::kLowestTenExponent)];
    for (std::size_t j = numeral.point + 1; j < numeral.length; ++j, --weight) {
        const auto d = static_cast<std::int32_t>(numeral.characters[j]) - '0';
        if (d != 0)
            sum = CConversion::AddProduct(sum, d, *weight);
    }
    return sum;
}

// What the integer places left: an infinite sum, a sum the fraction places add to, or a sum no
// later place can change.
enum class IntegerPlaces { kInfinite, kAdded, kSettled };

// The integer places, most significant first, each product added at once: the last bits of a
// decimal read depend on this order. A zero digit adds nothing, so it is skipped; that also
// keeps a run of leading zeros on places beyond the double range from turning the sum into
// 0 * infinity. Infinite once the sum is: no later place can bring it back.
// The sum is settled at the first place p whose fl((Base - 1) * w_p) lies below `settle`, half
// the gap above the sum of the first place added. The proof: every place from p on, integer or
// fraction, weighs at most w_p, so its product, rounded, is at most fl((Base - 1) * w_p) (the
// digits are at most Base - 1 and rounding is monotonic). The sums only grow (every product is
// 0 or more), and half the gap above a positive double never shrinks as it grows, so `settle`
// is at most half the gap above every later sum; an addend below half the gap to the next
// double up leaves a correctly rounded sum where it is, and so the sum stays put from p on. (No
// settling from a first sum of DBL_MAX, whose next double up is infinity.) Whether `settle` is
// used changes no bit, only the places added: it is left at zero, and its computation saved,
// where fewer than 17 integer places follow the first (a place settles only some 53 bits below
// the first, in base ten 17 places or more).
template <int Base> IntegerPlaces AddIntegerPlaces(const CheckedNumeral& numeral, double& sum) {
    const char16_t* const characters = numeral.characters;
    const std::size_t point = numeral.point;
    double settle = 0.0; // until the first place is added: nothing settles
    bool first = true;
    for (std::size_t k = std::min(numeral.zerosUpTo, point); k < point; ++k) {
        std::int32_t d = DigitOrNone(characters[k]);
        if (d == 0) {
            // A run of zeros adds nothing: find its end many characters a step.
            k = digit_scan::SkipZeros(characters, k, point);
            if (k == point)
                break;
            d = DigitOrNone(characters[k]);
        }
        const double weight = PlaceWeight<Base>(static_cast<std::ptrdiff_t>(point - k - 1));
        if (static_cast<double>(Base - 1) * weight < settle)
            return IntegerPlaces::kSettled;
        sum = CConversion::AddProduct(sum, d, weight);
        if (std::isinf(sum))
            return IntegerPlaces::kInfinite;
        if (first) {
            first = false;
            if (point - k > 17 && sum < DBL_MAX)
                settle = HalfGapAbove(sum);
        }
    }
    return IntegerPlaces::kAdded;
}

// The fractional places, in order, stopping once no later place can change the sum. The proof:
// the weights fall from place to place and every digit is at most Base - 1, so every later
// product, rounded, is at most fl((Base - 1) * w) for the current weight w (rounding is
// monotonic). A positive addend below half the gap from sum to the next double up leaves the
// correctly rounded sum at sum; and since the sum stays put, the bound holds for every place
// after. Zero sums (only zeros so far) never stop early.
template <int Base> double AddFractionPlaces(const CheckedNumeral& numeral, double sum) {
    const char16_t* const characters = numeral.characters;
    const std::size_t point = numeral.point;
    for (std::size_t j = point + 1; j < numeral.length; ++j) {
        std::int32_t d = DigitOrNone(characters[j]);
        if (d == 0) {
            // A run of zeros adds nothing (the 300 after "0." of a subnormal): its end many
            // characters a step.
            j = digit_scan::SkipZeros(characters, j, numeral.length);
            if (j == numeral.length)
                break;
            d = DigitOrNone(characters[j]);
        }
        const double weight = PlaceWeight<Base>(-static_cast<std::ptrdiff_t>(j - point));
        if (weight == 0.0)
            break; // every later place weighs zero as well
        sum = CConversion::AddProduct(sum, d, weight);
        if ((j - point) % 8 == 0 && sum > 0.0) {
            if (static_cast<double>(Base - 1) * weight < HalfGapAbove(sum))
                break;
        }
    }
    return sum;
}

// The reader's rule itself: the value of a numeral of the base, false when it is none (a
// character that is no digit, a second point, or a value beyond the double range). Always
// inlined, as CheckShortNumeral is: its callers beside the reader (DecimalValue, WhyReadFails)
// would otherwise make it a call of its own in the reader's path.
template <int Base>
[[gnu::always_inline]] inline bool ReadValue(std::u16string_view input, double& value) {
    // Every character is checked before anything is summed: a bad one anywhere fails the read.
    CheckedNumeral numeral;
    numeral.characters = input.data();
    numeral.length = input.size();
    if (!CheckNumeral<Base>(numeral))
        return false;
    if (PowerOfTwoSum<Base>(numeral, value))
        return true;
    if (LongBinaryIntegerSum<Base>(numeral, value))
        return !std::isinf(value); // beyond the double range
    if (numeral.shortDecimal) {
        value = ShortDecimalSum(numeral);
        return true;
    }
    value = +0.0;
    switch (AddIntegerPlaces<Base>(numeral, value)) {
    case IntegerPlaces::kInfinite:
        return false; // beyond the double range
    case IntegerPlaces::kAdded:
        value = AddFractionPlaces<Base>(numeral, value);
        break;
    case IntegerPlaces::kSettled:
        break;
    }
    return true;
}

} // namespace

template <int Base> void CConversion::Read() {
    // Every way out sets m_strDecimal (to "Errore" or to the "%f" text), so the empty text that a
    // read starts from is never seen and is not written first.
    double value = 0.0;
    if (!ReadValue<Base>(m_strInput.View(), value)) {
        m_strDecimal.SetReport(kErrore);
        return;
    }
    m_strDecimal.SetFixed6(value);
    m_dValue = value;
}

bool CConversion::DecimalValue(std::u16string_view numeral, double& value) {
    return ReadValue<10>(numeral, value);
}

namespace {

// The reader's short check (it reads a numeral of any length), in an instance of its own that
// notes the character that fails it; when none does, the reader itself says whether the value
// lies beyond the double range.
template <int Base>
CConversion::ReadOutcome ReadOutcomeOf(std::u16string_view input, void (CConversion::*read)()) {
    using Fault = CConversion::ReadFault;
    CheckedNumeral numeral;
    numeral.characters = input.data();
    numeral.length = input.size();
    numeral.point = numeral.length;
    if (!CheckShortNumeral<Base, true>(numeral)) {
        const std::size_t at = numeral.failedAt;
        return {input[at] == u'.' ? Fault::kSecondPoint : Fault::kNotADigit, at};
    }
    // Every character is fine: the read fails only beyond the double range, as the reader says.
    CConversion fields;
    fields.m_strInput = Text(input);
    (fields.*read)();
    return {fields.m_strDecimal.Is(CConversion::kErrore) ? Fault::kBeyondRange : Fault::kRead, 0};
}

} // namespace

CConversion::ReadOutcome CConversion::WhyReadFails(std::u16string_view numeral, int radix) {
    switch (radix) {
    case 2:
        return ReadOutcomeOf<2>(numeral, &CConversion::ReadBinary);
    case 8:
        return ReadOutcomeOf<8>(numeral, &CConversion::ReadOctal);
    case 10:
        return ReadOutcomeOf<10>(numeral, &CConversion::ReadDecimal);
    default:
        assert(radix == 16);
        return ReadOutcomeOf<16>(numeral, &CConversion::ReadHex);
    }
}

namespace {

// The fraction digits of a value of 0 or more, its integer part magnitude taken away: digit w is
// the integer part of fraction * Base^w, taken modulo the base, and the rest after it that
// integer part's remainder. Multiplying by a power of two and taking away an integer part are
// exact, so these are the very digits and rests of multiplying the rest by the base once a
// digit; computed from the fraction each, they do not wait for one another. The digits are cut,
// never rounded; they stop after the first rest below the threshold, or at 15.
template <int Base> std::size_t WriteFractionDigits(double fraction, char16_t* out) {
    constexpr int bitsPerDigit = kBitsPerDigit<Base>;
    assert(fraction >= 0.0 && fraction < 1.0);
    const auto bits = BitCast<std::uint64_t>(fraction);
    const int biased = static_cast<int>(bits >> 52); // fraction >= 0: the sign bit is clear
    // fraction = mantissa * 2^(biased - 1075); as a 64-bit fixed-point number (2^-64 units) it
    // is exact when its lowest bit is 2^-64 or above.
    const int fixedShift = biased - 1075 + 64;
    std::size_t length = 0;
    if (biased != 0 && fixedShift >= 0) {
        // Multiplying by the base shifts the fixed-point fraction left: its top bits are the
        // next digit and what stays is the rest, exactly, in 2^-64 units. rest >= threshold is
        // then fixed >= kFractionStopThresholdFixed, the threshold in 2^-64 units rounded up.
        std::uint64_t fixed = ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52))
                              << fixedShift;
        for (int written = 1; written <= kMaxFractionDigits; ++written) {
            out[length++] = static_cast<unsigned char>(kDigitChars[fixed >> (64 - bitsPerDigit)]);
            fixed <<= bitsPerDigit;
            if (fixed < kFractionStopThresholdFixed)
                break;
        }
        return length;
    }
    // Below 2^-12, where the mantissa's lowest bit falls below 2^-64 (or zero): the same digits
    // from the double products, each below 2^60.
    for (int written = 1; written <= kMaxFractionDigits; ++written) {
        const double shifted = fraction * kDigitWeights<Base>[static_cast<std::size_t>(written)];
        const auto whole = static_cast<std::uint64_t>(shifted);
        out[length++] = static_cast<unsigned char>(
            CConversion::DigitChar(static_cast<std::int32_t>(whole & (Base - 1))));
        const double rest = shifted - static_cast<double>(whole);
        if (!(rest >= kFractionStopThreshold))
            break;
    }
    return length;
}

// The fraction digit of a negative value, whose magnitude was taken towards zero: below -1 the
// rest is -2 or less, and its one digit is no digit of the base; between -1 and 0 the digit is
// "?" or "0", and the rest after it is zero or negative, below the threshold.
template <int Base> char16_t NegativeFractionDigit(double value) {
    assert(value < 0.0);
    if (value <= -1.0)
        return u'?';
    return static_cast<unsigned char>(CConversion::DigitChar(TruncateToInt32(value * Base)));
}

} // namespace

template <int Base> void CConversion::Write() {
    if (m_strDecimal.Is(kErrore)) {
        static constexpr std::u16string_view units = u"Errore";
        static_assert(std::equal(units.begin(), units.end(), std::string_view(kErrore).begin(),
                                 std::string_view(kErrore).end()));
        m_strOutput.Assign(units);
        return;
    }
    const double value = m_dValue;
    if (!std::isfinite(value)) {
        m_strOutput = "?.?";
        return;
    }
    // Integer digits, then the point, then the fraction digits, built in one buffer: the same
    // characters as putting each digit in front of the text and appending each fraction digit.
    // The integer part is taken from the double itself rather than through a 32-bit integer, so
    // that 2^31 and more are written with their true digits; below 2^31 the two agree. The
    // buffer is the output's storage, with room for the integer digits (at most 64 below 2^64,
    // 1024 above), the point and the fraction digits.
    constexpr int bitsPerDigit = kBitsPerDigit<Base>;
    const double absolute = std::fabs(value);
    double magnitude = 0.0;
    std::size_t room = 1024 + 1 + kMaxFractionDigits;
    if (absolute < 18446744073709551616.0) {
        const auto whole = static_cast<std::uint64_t>(absolute); // cut towards zero, exactly
        magnitude = static_cast<double>(whole);
        const auto bitCount = static_cast<std::size_t>(std::bit_width(whole));
        room = (bitCount + bitsPerDigit - 1) / bitsPerDigit + 2 + kMaxFractionDigits;
    } else {
        magnitude = std::trunc(absolute);
    }
    char16_t* const buffer = m_strOutput.Overwrite(room);
    std::size_t length = WriteIntegerPartInBase<bitsPerDigit>(magnitude, buffer);
    buffer[length++] = u'.';
    if (value < 0.0)
        buffer[length++] = NegativeFractionDigit<Base>(value);
    else
        length += WriteFractionDigits<Base>(value - magnitude, buffer + length);
    m_strOutput.SetLength(length);
}

void CConversion::ReadDecimal() {
    Read<10>();
}
void CConversion::ReadHex() {
    Read<16>();
}
void CConversion::ReadBinary() {
    Read<2>();
}
void CConversion::ReadOctal() {
    Read<8>();
}

void CConversion::WriteBinary() {
    Write<2>();
}
void CConversion::WriteHex() {
    Write<16>();
}
void CConversion::WriteOctal() {
    Write<8>();
}

namespace {

// Text equality with an 8-bit literal, each byte widened, without building a Text.
bool Equals(std::u16string_view text, std::string_view literal) {
    if (text.size() != literal.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != static_cast<unsigned char>(literal[i]))
            return false;
    return true;
}

} // namespace

bool CConversion::IsSentinel(const Text& output) {
    const std::u16string_view text = output.View();
    return Equals(text, kErrore) || Equals(text, kNoSource) || Equals(text, kNoTarget);
}

void CConversion::Convert() {
    switch (m_nFromBase) {
    case FromDec:
        ReadDecimal();
        break;
    case FromHex:
        ReadHex();
        break;
    case FromBin:
        ReadBinary();
        break;
    case FromOct:
        ReadOctal();
        break;
    default:
        m_strDecimal.SetReport(kNoSource);
        break;
    }
    switch (m_nToBase) {
    case ToBin:
        WriteBinary();
        break;
    case ToHex:
        WriteHex();
        break;
    case ToOct:
        WriteOctal();
        break;
    case ToDec:
        m_strOutput = m_strDecimal;
        break;
    default:
        m_strOutput = kNoTarget;
        break;
    }
}
