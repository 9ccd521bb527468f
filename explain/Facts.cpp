// SPDX-License-Identifier: MIT
#include "Facts.h"

#include "PortableForms.h"
#include "ReadsBack.h"
#include "platform/text/BitCast.h"
#include "platform/text/Utf8.h"

#include <charconv>
#include <vector>

namespace explain {

using namespace text; // the UTF-8 codec

namespace {

// Expects a finite value of 0 or more, as PortableHexForm asserts; both branches are meant to give
// the same text, so callers need not know which one was built.
std::string HexForm(double value) {
#if defined(__cpp_lib_to_chars)
    // The longest form has 21 characters (one digit, a point, 13 hexadecimal digits, "p-1022"), so
    // the call cannot run out of room and result.ec is not looked at.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    // std::to_chars writes neither the "0x" nor a terminating zero, so the prefix is added here
    // and the end comes from result.ptr.
    return "0x" + std::string(text, result.ptr);
#else
    return PortableHexForm(value);
#endif
}

ValueFacts Describe(double value) {
    ValueFacts facts;
    facts.shortest = ShortestDecimal(value);
    facts.exact = ExactDecimal(value);
    // Needs facts.exact filled first: passing it spares the search a second exact expansion.
    facts.retyped = ShortestNumerelloReadsBack(value, facts.exact);
    facts.hex = HexForm(value);
    const auto bits = BitCast<std::uint64_t>(value);
    facts.sign = static_cast<unsigned>(bits >> 63);
    facts.biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
    // Zero and subnormals store 0 but scale like the smallest normal doubles, hence -1022 and not
    // -1023. For 3.0 the biased exponent is 1024, which gives 1.
    facts.unbiased = facts.biased == 0 ? -1022 : static_cast<int>(facts.biased) - 1023;
    // Only the 52 stored bits, without a normal value's implied leading 1: 3.0 gives 2^51.
    facts.significand = bits & ((std::uint64_t{1} << 52) - 1);
    facts.kind = facts.biased != 0        ? ValueClass::kNormal
                 : facts.significand != 0 ? ValueClass::kSubnormal
                                          : ValueClass::kZero;
    return facts;
}

// Why the reader failed (asked of the engine), with the character's position in code points. A
// U+FFFD the decoder put for bytes that are no UTF-8 is told as those bytes.
ReadFailure WhyTheReadFailed(const Text& numeral, int base, std::string_view bytes,
                             const std::vector<Replacement>& replacements) {
    const std::u16string_view units = numeral.View();
    const CConversion::ReadOutcome outcome = CConversion::WhyReadFails(units, base);
    if (outcome.fault != CConversion::ReadFault::kNotADigit &&
        outcome.fault != CConversion::ReadFault::kSecondPoint)
        return {}; // beyond the double range
    std::size_t position = 0;
    std::size_t i = 0;
    // outcome.unit counts UTF-16 units, so the text is walked by code point: with a surrogate pair
    // and one letter before the fault, unit 3 is reached at position 2 and reported as 3.
    while (i < outcome.unit) {
        NextCodePoint(units, i);
        ++position;
    }
    // Kept because the next call moves i past the character, and replacements are matched by their
    // unit.
    const std::size_t unit = i;
    const std::uint32_t code = NextCodePoint(units, i);
    if (outcome.fault == CConversion::ReadFault::kSecondPoint)
        return {FailureKind::kSecondPoint, position + 1, code, {}};
    ReadFailure failure{FailureKind::kCharacter, position + 1, code, {}};
    // A U+FFFD that was really typed has no entry here and stays kCharacter.
    for (std::size_t r = 0; r < replacements.size(); ++r) {
        if (replacements[r].unit != unit)
            continue;
        // This and the replacements right after it, one run of bytes that are no UTF-8.
        failure.kind = FailureKind::kInvalidUtf8;
        std::size_t end = replacements[r].byteOffset + replacements[r].byteCount;
        // The run goes on only while both units and bytes adjoin: one byte at offset 3 and one at
        // 4 give end 5, so two bytes are reported.
        for (std::size_t next = r + 1; next < replacements.size() &&
                                       replacements[next].unit == replacements[next - 1].unit + 1 &&
                                       replacements[next].byteOffset == end;
             ++next)
            end += replacements[next].byteCount;
        // The offsets index the bytes given to Load, so the caller must pass that same numeral.
        failure.bytes = bytes.substr(replacements[r].byteOffset, end - replacements[r].byteOffset);
        break;
    }
    return failure;
}

} // namespace

Facts Gather(CConversion& fields, std::string_view numeral, std::int32_t from, std::int32_t to) {
    std::vector<Replacement> replacements;
    fields.Load(numeral, from, to, replacements);
    Facts facts;
    // Read before Convert, which can replace m_dValue; the same field is read again below as the
    // result.
    facts.before = fields.m_dValue;
    fields.Convert();

    facts.sourceBase = CConversion::SourceRadix(from);
    facts.targetBase = CConversion::TargetRadix(to);
    // Well-formed UTF-8 decodes and encodes back to the same bytes.
    facts.input = replacements.empty() ? std::string(numeral) : EncodeUtf8(fields.m_strInput);
    facts.output = EncodeUtf8(fields.m_strOutput);
    facts.decimal = EncodeUtf8(fields.m_strDecimal);
    facts.value = fields.m_dValue;
    facts.failed = fields.m_strDecimal.Is(CConversion::kErrore);
    facts.sentinel = CConversion::IsSentinel(fields.m_strOutput);
    const bool goodRead = facts.sourceBase != 0 && !facts.failed;
    if (facts.sourceBase != 0 && facts.failed)
        facts.failure =
            WhyTheReadFailed(fields.m_strInput, facts.sourceBase, numeral, replacements);
    if (!facts.failed) // (without a source base the value is the last good read's)
        facts.shown = Describe(facts.value);
    if (goodRead) {
        // A good read has not failed, so shown is already filled here.
        facts.difference = NumeralMinusDouble(fields.m_strInput.View(), facts.sourceBase,
                                              facts.value, facts.shown->exact);
        // More than six decimals count as rounded: "0.0000001" has 9 - 1 - 1 = 7, so true; an
        // integer has no point, so false.
        const std::size_t point = facts.shown->exact.find('.');
        facts.decimalRounded =
            point != std::string::npos && facts.shown->exact.size() - point - 1 > 6;
    }
    // The count of full digits rests on a whole number of bits per digit, which base 10 lacks.
    if (!facts.failed && facts.targetBase != 0 && facts.targetBase != 10) {
        const std::size_t point = facts.output.find('.');
        facts.fraction = FractionFacts{
            facts.output.size() - point - 1,
            FullFractionDigits(facts.value,
                               static_cast<unsigned>(CConversion::BitsPerDigit(facts.targetBase)))};
    }
    return facts;
}

} // namespace explain
