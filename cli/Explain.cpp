// SPDX-License-Identifier: MIT
#include "Explain.h"

#include "Exactness.h"
#include "ReadsBack.h"
#include "platform/text/BitCast.h"
#include "platform/text/Utf8.h"

#include <charconv>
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

std::string Plural(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string HexForm(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    return "0x" + std::string(text, result.ptr);
}

std::string Hex13(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%013llx", static_cast<unsigned long long>(value));
    return text;
}

ValueFacts Describe(double value) {
    ValueFacts facts;
    facts.shortest = ShortestDecimal(value);
    facts.retyped = ShortestNumerelloReadsBack(value);
    facts.exact = ExactDecimal(value);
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
    facts.input = EncodeUtf8(fields.m_strInput);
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
        facts.difference =
            NumeralMinusDouble(fields.m_strInput.View(), facts.sourceBase, facts.value);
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

std::string Ieee754Text(const ValueFacts& value) {
    const std::string start =
        "sign " + std::to_string(value.sign) + ", exponent " + std::to_string(value.biased);
    switch (value.kind) {
    case ValueClass::kZero:
        return start + " biased, significand " + Hex13(value.significand) + ": the value is zero";
    case ValueClass::kSubnormal:
        return start + " biased (subnormal: 0.significand * 2^-1022), significand " +
               Hex13(value.significand);
    case ValueClass::kNormal:
        break;
    }
    return start + " biased (" + std::to_string(value.unbiased) + "), significand " +
           Hex13(value.significand);
}

std::string OutputAbout(const Facts& facts) {
    if (facts.targetBase == 0)
        return "\"Base !!!\": no target base was chosen";
    if (facts.sourceBase == 0 && facts.targetBase == 10)
        return "\"0000\": no source base was chosen";
    if (facts.failed)
        return "\"Errore\": the read failed";
    if (!facts.fraction)
        return "the decimal text";
    const FractionFacts& fraction = *facts.fraction;
    std::string about;
    if (fraction.full <= fraction.written)
        about = "the fraction is written in full";
    else if (fraction.written == 15)
        about = "the fraction is cut at 15 digits; its full expansion has " +
                std::to_string(fraction.full);
    else
        about = "the fraction stops after " + Plural(fraction.written, "digit") +
                ", where the rest fell below 0.000001; its full expansion has " +
                std::to_string(fraction.full);
    if (facts.value >= 2147483648.0)
        about += "; the integer part, 2^31 or more, is written exactly";
    return about;
}

std::string NoSourceAbout(const Facts& facts) {
    return "none: no source base, so the value is the last good read's (" + facts.shown->shortest +
           "; +0 before any)";
}

// Labelled lines, the labels padded to one column.
class Lines {
public:
    void Add(std::string_view label, const std::string& text) {
        if (!m_text.empty())
            m_text += "\n";
        m_text += std::string(label) + ":";
        m_text.append(label.size() < 9 ? 9 - label.size() : 1, ' ');
        m_text += text;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

std::string RenderText(const Facts& facts) {
    Lines lines;
    // Appended piece by piece, not "\"" + text: GCC 12 at -O3 warns falsely (-Wrestrict) inside
    // libstdc++ on operator+(const char*, std::string&&) (GCC bug 105329).
    std::string input = "\"";
    for (const char c : Printable(facts.input)) { // a quote in the text, escaped as well
        if (c == '"')
            input += '\\';
        input += c;
    }
    input += "\", ";
    input += facts.sourceBase != 0 ? std::string("read as ") + BaseName(facts.sourceBase)
                                   : std::string("no source base");
    input += facts.targetBase != 0 ? std::string(", written in ") + BaseName(facts.targetBase)
                                   : std::string(", no target base");
    lines.Add("input", input);
    if (facts.sourceBase == 0)
        lines.Add("read", NoSourceAbout(facts));
    else if (facts.failure)
        lines.Add("read", "failed: " + FailureText(*facts.failure, facts.sourceBase) +
                              "; the value stays " + ShortestDecimal(facts.before));
    else
        lines.Add("read",
                  facts.shown->shortest +
                      " (the shortest decimal a correctly rounding reader reads back to it)");
    if (facts.shown) {
        lines.Add("retype",
                  facts.shown->retyped
                      ? *facts.shown->retyped + " (the shortest numeral Numerello reads back to it)"
                      : "no decimal of up to " + std::to_string(kReadsBackDigits) +
                            " digits reads back to it in Numerello");
        lines.Add("exact", facts.shown->exact);
        lines.Add("hex", facts.shown->hex);
        lines.Add("ieee754", Ieee754Text(*facts.shown));
    }
    if (facts.difference)
        lines.Add("numeral", facts.difference->sign == 0
                                 ? std::string("represented exactly")
                                 : "not exact: numeral - double = " + ToString(*facts.difference));
    if (facts.sourceBase == 0)
        lines.Add("decimal", "\"0000\": the decimal text of a request without source base");
    else if (facts.failed)
        lines.Add("decimal", "\"Errore\": the read failed");
    else
        lines.Add("decimal", facts.decimal + (*facts.decimalRounded
                                                  ? " (\"%f\" rounded the value to six decimals)"
                                                  : " (\"%f\" shows the value exactly)"));
    lines.Add("output", facts.output + " (" + OutputAbout(facts) + ")");
    return lines.Text();
}

// Members of one JSON object, in the order given.
class Members {
public:
    // name is one of our member names, letters and underscores: written as it is.
    void Add(std::string_view name, const std::string& jsonValue) {
        m_json += m_json.empty() ? '{' : ',';
        m_json += '"';
        m_json += name;
        m_json += "\":";
        m_json += jsonValue;
    }
    std::string Object() const { return m_json + "}"; }

private:
    std::string m_json;
};

std::string Bool(bool value) {
    return value ? "true" : "false";
}

std::string RenderJson(const Facts& facts) {
    Members json;
    json.Add("input", JsonString(facts.input));
    json.Add("from", JsonString(facts.sourceBase != 0 ? BaseName(facts.sourceBase) : "none"));
    json.Add("to", JsonString(facts.targetBase != 0 ? BaseName(facts.targetBase) : "none"));
    if (facts.shown) {
        const ValueFacts& value = *facts.shown;
        json.Add("value_shortest", JsonString(value.shortest));
        json.Add("numerello_reads_back", value.retyped ? JsonString(*value.retyped) : "null");
        json.Add("value_exact", JsonString(value.exact));
        json.Add("value_hex", JsonString(value.hex));
        json.Add("ieee754", "{\"sign\":" + std::to_string(value.sign) +
                                ",\"exponent_biased\":" + std::to_string(value.biased) +
                                ",\"exponent\":" + std::to_string(value.unbiased) +
                                ",\"significand\":" + JsonString(Hex13(value.significand)) +
                                ",\"class\":" + JsonString(ClassName(value.kind)) + "}");
    }
    if (facts.difference) {
        json.Add("exact", Bool(facts.difference->sign == 0));
        json.Add("difference",
                 facts.difference->sign == 0 ? "null" : JsonString(ToString(*facts.difference)));
    }
    if (facts.failure) {
        const ReadFailure& failure = *facts.failure;
        std::string error = "{\"kind\":" + JsonString(FailureName(failure.kind)) +
                            ",\"position\":" + std::to_string(failure.position) +
                            ",\"code_point\":" + std::to_string(failure.codePoint);
        if (failure.kind == FailureKind::kInvalidUtf8)
            error += ",\"bytes\":" + ByteArray(failure.bytes);
        json.Add("error", error + "}");
        // The value a failed read leaves (the last good read's, +0 before any).
        json.Add("value_stays", JsonString(ShortestDecimal(facts.before)));
    } else {
        json.Add("error", "null");
    }
    if (facts.decimalRounded)
        json.Add("decimal_rounded", Bool(*facts.decimalRounded));
    json.Add("decimal", JsonString(facts.decimal));
    if (facts.fraction) {
        json.Add("fraction_digits_written", std::to_string(facts.fraction->written));
        json.Add("fraction_digits_full", std::to_string(facts.fraction->full));
    }
    json.Add("output", JsonString(facts.output));
    json.Add("cut", facts.fraction ? Bool(facts.fraction->full > facts.fraction->written) : "null");
    json.Add("sentinel", Bool(facts.sentinel));
    return json.Object();
}

} // namespace

std::string ExplainRequest(CConversion& fields, const Request& request, bool json) {
    const Facts facts = Gather(fields, request);
    return json ? RenderJson(facts) : RenderText(facts);
}

} // namespace cli
