// SPDX-License-Identifier: MIT
#include "Explain.h"

#include "Exactness.h"
#include "ReadsBack.h"
#include "platform/text/BitCast.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace cli {

using namespace text; // the UTF-8 codec and the escaping of messages and JSON

namespace {

// Why a read failed.
enum class FailureKind { kCharacter, kInvalidUtf8, kSecondPoint, kRange };

struct ReadFailure {
    FailureKind kind = FailureKind::kRange;
    std::size_t position = 0; // 1-based, in characters (code points); 0 for kRange
    std::uint32_t codePoint = 0;
    std::string bytes; // kInvalidUtf8: the bytes that are no UTF-8 there
};

enum class ValueClass { kZero, kSubnormal, kNormal };

// The value the read gave (or kept), in every form --explain shows.
struct ValueFacts {
    std::string shortest;               // for a correctly rounding reader; may be in e-notation
    std::optional<std::string> retyped; // what Numerello's own reader reads back (ReadsBack.h)
    std::string exact;
    std::string hex;
    unsigned sign = 0;
    unsigned biased = 0;
    int unbiased = 0;
    std::uint64_t significand = 0;
    ValueClass kind = ValueClass::kZero;
};

// How much of the value's fraction the writer wrote, for bases 2, 8 and 16.
struct FractionFacts {
    std::size_t written = 0;
    std::size_t full = 0;
};

// Every fact of one request, computed once; the text and the JSON are two renderings of it.
struct Facts {
    std::string input;
    int sourceBase = 0; // 0: none
    int targetBase = 0;
    double before = 0;
    double value = 0;
    bool failed = false; // the read failed (the decimal text is "Errore")
    std::optional<ReadFailure> failure;
    std::optional<ValueFacts> shown;             // the value, unless the read failed
    std::optional<RoundedDifference> difference; // numeral - double, after a good read
    std::string decimal;
    std::optional<bool> decimalRounded; // after a good read
    std::string output;
    std::optional<FractionFacts> fraction; // a good read written in base 2, 8 or 16
    bool sentinel = false;
};

const char* BaseName(int base) {
    switch (base) {
    case 2:
        return "binary";
    case 8:
        return "octal";
    case 16:
        return "hexadecimal";
    default:
        return "decimal";
    }
}

int SourceBase(std::int32_t from) {
    static constexpr int kBases[] = {10, 16, 2, 8};
    return from >= 0 && from <= 3 ? kBases[from] : 0;
}

int TargetBase(std::int32_t to) {
    static constexpr int kBases[] = {2, 16, 8, 10};
    return to >= 0 && to <= 3 ? kBases[to] : 0;
}

std::string HexForm(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    return "0x" + std::string(text, result.ptr);
}

// "0x" and 13 hexadecimal digits (a significand's 52 bits), leading zeros kept.
std::string Hex13(std::uint64_t value) {
    std::string text = "0x0000000000000";
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    text.replace(text.size() - std::min<std::size_t>(count, 13), count, digits, count);
    return text;
}

ValueFacts Describe(double value) {
    ValueFacts facts;
    facts.shortest = ShortestDecimal(value);
    facts.exact = ExactDecimal(value);
    facts.retyped = ShortestNumerelloReadsBack(value, facts.exact);
    facts.hex = HexForm(value);
    const auto bits = BitCast<std::uint64_t>(value);
    facts.sign = static_cast<unsigned>(bits >> 63);
    facts.biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
    facts.unbiased = facts.biased == 0 ? -1022 : static_cast<int>(facts.biased) - 1023;
    facts.significand = bits & ((std::uint64_t{1} << 52) - 1);
    facts.kind = facts.biased != 0        ? ValueClass::kNormal
                 : facts.significand != 0 ? ValueClass::kSubnormal
                                          : ValueClass::kZero;
    return facts;
}

// The first character that is no digit of the base, or a second point, or (when every
// character is fine) a value beyond the double range. A U+FFFD the decoder put for bytes that
// are no UTF-8 is told as those bytes.
ReadFailure WhyTheReadFailed(const Text& numeral, int base, std::string_view bytes,
                             const std::vector<Replacement>& replacements) {
    const std::u16string_view units = numeral.View();
    bool point = false;
    std::size_t position = 0;
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t unit = i;
        const std::uint32_t code = NextCodePoint(units, i);
        ++position;
        if (code == '.') {
            if (point)
                return {FailureKind::kSecondPoint, position, code, {}};
            point = true;
            continue;
        }
        const std::int32_t digit =
            code < 0x10000 ? CConversion::DigitValue(static_cast<char16_t>(code)) : 100;
        if (digit >= 0 && digit < base)
            continue;
        ReadFailure failure{FailureKind::kCharacter, position, code, {}};
        for (std::size_t r = 0; r < replacements.size(); ++r) {
            if (replacements[r].unit != unit)
                continue;
            // This and the replacements right after it, one run of bytes that are no UTF-8.
            failure.kind = FailureKind::kInvalidUtf8;
            std::size_t end = replacements[r].byteOffset + replacements[r].byteCount;
            for (std::size_t next = r + 1;
                 next < replacements.size() &&
                 replacements[next].unit == replacements[next - 1].unit + 1 &&
                 replacements[next].byteOffset == end;
                 ++next)
                end += replacements[next].byteCount;
            failure.bytes =
                bytes.substr(replacements[r].byteOffset, end - replacements[r].byteOffset);
            break;
        }
        return failure;
    }
    return {};
}

Facts Gather(CConversion& fields, const Request& request) {
    std::vector<Replacement> replacements;
    DecodeUtf8(request.numeral, fields.m_strInput, replacements);
    fields.m_nFromBase = request.from;
    fields.m_nToBase = request.to;
    Facts facts;
    facts.before = fields.m_dValue;
    fields.Convert();

    facts.sourceBase = SourceBase(request.from);
    facts.targetBase = TargetBase(request.to);
    // Well-formed UTF-8 decodes and encodes back to the same bytes.
    facts.input =
        replacements.empty() ? std::string(request.numeral) : EncodeUtf8(fields.m_strInput);
    facts.output = EncodeUtf8(fields.m_strOutput);
    facts.decimal = EncodeUtf8(fields.m_strDecimal);
    facts.value = fields.m_dValue;
    facts.failed = fields.m_strDecimal == Text(CConversion::kErrore);
    facts.sentinel = CConversion::IsSentinel(fields.m_strOutput);
    const bool goodRead = facts.sourceBase != 0 && !facts.failed;
    if (facts.sourceBase != 0 && facts.failed)
        facts.failure =
            WhyTheReadFailed(fields.m_strInput, facts.sourceBase, request.numeral, replacements);
    if (!facts.failed) // (without a source base the value is the last good read's)
        facts.shown = Describe(facts.value);
    if (goodRead) {
        facts.difference = NumeralMinusDouble(fields.m_strInput.View(), facts.sourceBase,
                                              facts.value, facts.shown->exact);
        const std::size_t point = facts.shown->exact.find('.');
        facts.decimalRounded =
            point != std::string::npos && facts.shown->exact.size() - point - 1 > 6;
    }
    if (!facts.failed && facts.targetBase != 0 && facts.targetBase != 10) {
        const std::size_t point = facts.output.find('.');
        facts.fraction =
            FractionFacts{facts.output.size() - point - 1,
                          FullFractionDigits(facts.value, BitsPerDigit(facts.targetBase))};
    }
    return facts;
}

// The JSON form of the invalid bytes: an array of their values.
std::string ByteArray(std::string_view bytes) {
    std::string out = "[";
    for (const char c : bytes) {
        if (out.size() > 1)
            out += ",";
        out += std::to_string(static_cast<unsigned char>(c));
    }
    return out + "]";
}

const char* FailureName(FailureKind kind) {
    switch (kind) {
    case FailureKind::kCharacter:
        return "character";
    case FailureKind::kInvalidUtf8:
        return "invalid utf-8";
    case FailureKind::kSecondPoint:
        return "second point";
    case FailureKind::kRange:
        return "range";
    }
    return "";
}

const char* ClassName(ValueClass kind) {
    switch (kind) {
    case ValueClass::kZero:
        return "zero";
    case ValueClass::kSubnormal:
        return "subnormal";
    case ValueClass::kNormal:
        return "normal";
    }
    return "";
}

std::string FailureText(const ReadFailure& failure, int base) {
    switch (failure.kind) {
    case FailureKind::kCharacter: {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(failure.codePoint));
        std::string character;
        AppendCodePoint(character, failure.codePoint < 0xD800 || failure.codePoint > 0xDFFF
                                       ? failure.codePoint
                                       : 0xFFFD);
        return "character " + std::to_string(failure.position) + ", '" + Printable(character) +
               "' (" + code + "), is no " + BaseName(base) + " digit";
    }
    case FailureKind::kInvalidUtf8: {
        std::string escaped;
        for (const char c : failure.bytes) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "%s\\x%02x", escaped.empty() ? "" : " ",
                          static_cast<unsigned char>(c));
            escaped += byte;
        }
        return "character " + std::to_string(failure.position) + ": the " +
               (failure.bytes.size() == 1 ? "byte " + escaped + " is"
                                          : "bytes " + escaped + " are") +
               " no UTF-8";
    }
    case FailureKind::kSecondPoint:
        return "character " + std::to_string(failure.position) + " is a second point";
    case FailureKind::kRange:
        break;
    }
    return "the value is beyond the double range (above 1.797e+308)";
}

// Text written piece by piece into one string: << appends text, a character or an integer.
class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}
    Writer& operator<<(std::string_view text) {
        m_out += text;
        return *this;
    }
    Writer& operator<<(char c) {
        m_out += c;
        return *this;
    }
    template <std::integral Integer> Writer& operator<<(Integer number) {
        char digits[24];
        m_out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        return *this;
    }

private:
    std::string& m_out;
};

void WriteIeee754(Writer out, const ValueFacts& value) {
    out << "sign " << value.sign << ", exponent " << value.biased;
    switch (value.kind) {
    case ValueClass::kZero:
        out << " biased, significand " << Hex13(value.significand) << ": the value is zero";
        return;
    case ValueClass::kSubnormal:
        out << " biased (subnormal: 0.significand * 2^-1022), significand "
            << Hex13(value.significand);
        return;
    case ValueClass::kNormal:
        break;
    }
    out << " biased (" << value.unbiased << "), significand " << Hex13(value.significand);
}

void WriteOutputAbout(Writer out, const Facts& facts) {
    if (facts.targetBase == 0) {
        out << "\"Base !!!\": no target base was chosen";
        return;
    }
    if (facts.sourceBase == 0 && facts.targetBase == 10) {
        out << "\"0000\": no source base was chosen";
        return;
    }
    if (facts.failed) {
        out << "\"Errore\": the read failed";
        return;
    }
    if (!facts.fraction) {
        out << "the decimal text";
        return;
    }
    const FractionFacts& fraction = *facts.fraction;
    if (fraction.full <= fraction.written)
        out << "the fraction is written in full";
    else if (fraction.written == 15)
        out << "the fraction is cut at 15 digits; its full expansion has " << fraction.full;
    else
        out << "the fraction stops after " << fraction.written
            << (fraction.written == 1 ? " digit" : " digits")
            << ", where the rest fell below 0.000001; its full expansion has " << fraction.full;
    if (facts.value >= 2147483648.0)
        out << "; the integer part, 2^31 or more, is written exactly";
}

// Labelled lines, the labels padded to one column.
class Lines {
public:
    explicit Lines(std::string& out) : m_out(out) {}
    // Starts the line of label; its text is then written to the writer returned.
    Writer Add(std::string_view label) {
        if (!m_first)
            m_out += '\n';
        m_first = false;
        m_out += label;
        m_out += ':';
        m_out.append(label.size() < 9 ? 9 - label.size() : 1, ' ');
        return Writer(m_out);
    }

private:
    std::string& m_out;
    bool m_first = true;
};

void RenderText(const Facts& facts, std::string& text) {
    Lines lines(text);
    Writer input = lines.Add("input");
    input << '"';
    // A quote in the text, escaped as well.
    const std::string shown = Printable(facts.input);
    std::string_view rest = shown;
    for (auto quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
        input << rest.substr(0, quote) << "\\\"";
        rest.remove_prefix(quote + 1);
    }
    input << rest;
    input << "\", ";
    if (facts.sourceBase != 0)
        input << "read as " << BaseName(facts.sourceBase);
    else
        input << "no source base";
    if (facts.targetBase != 0)
        input << ", written in " << BaseName(facts.targetBase);
    else
        input << ", no target base";
    if (facts.sourceBase == 0)
        lines.Add("read") << "none: no source base, so the value is the last good read's ("
                          << facts.shown->shortest << "; +0 before any)";
    else if (facts.failure)
        lines.Add("read") << "failed: " << FailureText(*facts.failure, facts.sourceBase)
                          << "; the value stays " << ShortestDecimal(facts.before);
    else
        lines.Add("read") << facts.shown->shortest
                          << " (the shortest decimal a correctly rounding reader reads back to it)";
    if (facts.shown) {
        if (facts.shown->retyped)
            lines.Add("retype") << *facts.shown->retyped
                                << " (the shortest numeral Numerello reads back to it)";
        else
            lines.Add("retype") << "no decimal of up to " << kReadsBackDigits
                                << " digits reads back to it in Numerello";
        lines.Add("exact") << facts.shown->exact;
        lines.Add("hex") << facts.shown->hex;
        WriteIeee754(lines.Add("ieee754"), *facts.shown);
    }
    if (facts.difference) {
        if (facts.difference->sign == 0)
            lines.Add("numeral") << "represented exactly";
        else
            lines.Add("numeral") << "not exact: numeral - double = " << ToString(*facts.difference);
    }
    if (facts.sourceBase == 0)
        lines.Add("decimal") << "\"0000\": the decimal text of a request without source base";
    else if (facts.failed)
        lines.Add("decimal") << "\"Errore\": the read failed";
    else
        lines.Add("decimal") << facts.decimal
                             << (*facts.decimalRounded
                                     ? " (\"%f\" rounded the value to six decimals)"
                                     : " (\"%f\" shows the value exactly)");
    Writer output = lines.Add("output");
    output << facts.output << " (";
    WriteOutputAbout(output, facts);
    output << ')';
}

// Members of one JSON object, in the order given, written straight into one text.
class Members {
public:
    explicit Members(std::string& out) : m_out(out) {}
    // name is one of our member names, letters and underscores: written as it is. Each Add
    // returns the text for the member's value.
    std::string& Add(std::string_view name) {
        // ',"name":' in one piece (our names are short)
        char piece[40];
        assert(name.size() + 4 <= sizeof piece);
        piece[0] = m_first ? '{' : ',';
        piece[1] = '"';
        std::copy(name.begin(), name.end(), piece + 2);
        piece[name.size() + 2] = '"';
        piece[name.size() + 3] = ':';
        m_out.append(piece, name.size() + 4);
        m_first = false;
        return m_out;
    }
    void Add(std::string_view name, std::string_view literal) { Add(name) += literal; }
    void AddString(std::string_view name, std::string_view text) {
        AppendJsonString(Add(name), text);
    }
    // A numeral of our own writing (digits, letters, '.', '-', '+'), which no character of
    // needs an escape: quoted as it is, without the scan for one.
    void AddNumeral(std::string_view name, std::string_view numeral) {
        assert(std::all_of(numeral.begin(), numeral.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                   c == '.' || c == '-' || c == '+';
        }));
        std::string& out = Add(name);
        out += '"';
        out += numeral;
        out += '"';
    }
    template <typename Integer> void AddNumber(std::string_view name, Integer number) {
        AppendNumber(Add(name), number);
    }
    void Close() { m_out += m_first ? "{}" : "}"; }

    template <typename Integer> static void AppendNumber(std::string& out, Integer number) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }

private:
    std::string& m_out;
    bool m_first = true;
};

const char* Bool(bool value) {
    return value ? "true" : "false";
}

void RenderJson(const Facts& facts, std::string& out) {
    Members json(out);
    json.AddString("input", facts.input);
    json.AddString("from", facts.sourceBase != 0 ? BaseName(facts.sourceBase) : "none");
    json.AddString("to", facts.targetBase != 0 ? BaseName(facts.targetBase) : "none");
    if (facts.shown) {
        const ValueFacts& value = *facts.shown;
        json.AddNumeral("value_shortest", value.shortest);
        if (value.retyped)
            json.AddNumeral("numerello_reads_back", *value.retyped);
        else
            json.Add("numerello_reads_back", "null");
        json.AddNumeral("value_exact", value.exact);
        json.AddNumeral("value_hex", value.hex);
        Members ieee754(json.Add("ieee754"));
        ieee754.AddNumber("sign", value.sign);
        ieee754.AddNumber("exponent_biased", value.biased);
        ieee754.AddNumber("exponent", value.unbiased);
        ieee754.AddString("significand", Hex13(value.significand));
        ieee754.AddString("class", ClassName(value.kind));
        ieee754.Close();
    }
    if (facts.difference) {
        json.Add("exact", Bool(facts.difference->sign == 0));
        if (facts.difference->sign == 0)
            json.Add("difference", "null");
        else
            json.AddString("difference", ToString(*facts.difference));
    }
    if (facts.failure) {
        const ReadFailure& failure = *facts.failure;
        Members error(json.Add("error"));
        error.AddString("kind", FailureName(failure.kind));
        error.AddNumber("position", failure.position);
        error.AddNumber("code_point", failure.codePoint);
        if (failure.kind == FailureKind::kInvalidUtf8)
            error.Add("bytes", ByteArray(failure.bytes));
        error.Close();
        // The value a failed read leaves (the last good read's, +0 before any).
        json.AddString("value_stays", ShortestDecimal(facts.before));
    } else {
        json.Add("error", "null");
    }
    if (facts.decimalRounded)
        json.Add("decimal_rounded", Bool(*facts.decimalRounded));
    json.AddString("decimal", facts.decimal);
    if (facts.fraction) {
        json.AddNumber("fraction_digits_written", facts.fraction->written);
        json.AddNumber("fraction_digits_full", facts.fraction->full);
    }
    json.AddString("output", facts.output);
    json.Add("cut", facts.fraction ? Bool(facts.fraction->full > facts.fraction->written) : "null");
    json.Add("sentinel", Bool(facts.sentinel));
    json.Close();
}

} // namespace

std::string ExplainRequest(CConversion& fields, const Request& request, bool json) {
    const Facts facts = Gather(fields, request);
    std::string out;
    out.reserve(768 + facts.input.size() + (facts.shown ? facts.shown->exact.size() : 0) +
                facts.output.size());
    if (json)
        RenderJson(facts, out);
    else
        RenderText(facts, out);
    return out;
}

} // namespace cli
