// SPDX-License-Identifier: MIT
#include "Explain.h"

#include "explain/Facts.h"
#include "explain/ReadsBack.h"
#include "platform/text/Escape.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cli {

using namespace text;    // the escaping of messages and JSON
using namespace explain; // the facts

namespace {

// Any number other than 2, 8 and 16 gives "decimal", even the 0 that stands for no base. Callers
// therefore test for 0 before they ask for a name.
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

// "0x" and 13 hexadecimal digits (a significand's 52 bits), leading zeros kept.
std::string Hex13(std::uint64_t value) {
    std::string text = "0x0000000000000";
    // Sixteen digits hold any 64-bit value in base 16, so to_chars cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    // Writes the digits over the tail of the zeros, so the length stays the same for values below
    // 2^52: 0xabc has three digits and gives "0x0000000000abc".
    text.replace(text.size() - std::min<std::size_t>(count, 13), count, digits, count);
    return text;
}

// The JSON form of the invalid bytes: an array of their values.
std::string ByteArray(std::string_view bytes) {
    std::string out = "[";
    for (const char c : bytes) {
        // Anything longer than the opening bracket means that an element is already there and a
        // comma is due.
        if (out.size() > 1)
            out += ",";
        // Where char is signed, the byte 0xC3 would come out as -61 without the cast; with it the
        // array holds 195.
        out += std::to_string(static_cast<unsigned char>(c));
    }
    return out + "]";
}

// These words are the "kind" of the JSON error object, so programs that read the output may depend
// on them. The switch has no default, which lets a compiler warn when a new kind is not named
// here.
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

// The "class" member of the JSON ieee754 object; the words are output format, as in FailureName.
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

// Gives a clause without a final stop, which RenderText sets into its "read" line, such as
// "character 3, 'g' (U+0067), is no hexadecimal digit". The base is used for kCharacter alone.
std::string FailureText(const ReadFailure& failure, int base) {
    switch (failure.kind) {
    case FailureKind::kCharacter: {
        // Room for "U+", the eight digits a 32-bit number can need and the terminating zero; %04X
        // pads short code points to four digits.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(failure.codePoint));
        return "character " + std::to_string(failure.position) + ", '" +
               PrintableCharacter(failure.codePoint) + "' (" + code + "), is no " + BaseName(base) +
               " digit";
    }
    case FailureKind::kInvalidUtf8: {
        std::string escaped;
        for (const char c : failure.bytes) {
            // At most a space, a backslash, 'x', two digits and the terminating zero, six in all.
            // The cast to unsigned char is what keeps it to two digits.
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
    // Leaves the switch for the shared return below, which also serves a value outside the
    // enumeration.
    case FailureKind::kRange:
        break;
    }
    return "the value is beyond the double range (above 1.797e+308)";
}

// Text written piece by piece into one string: << appends text, a character or an integer.
class Writer {
public:
    // Keeps only a reference, so copies of a Writer append to the same string. That is why it can
    // be passed and returned by value, and why the string must outlive it.
    explicit Writer(std::string& out) : m_out(out) {}
    Writer& operator<<(std::string_view text) {
        m_out += text;
        return *this;
    }
    // Needed beside the template below, since char is an integral type too: this overload is
    // preferred and writes the character, not its number.
    Writer& operator<<(char c) {
        m_out += c;
        return *this;
    }
    template <std::integral Integer> Writer& operator<<(Integer number) {
        // A 64-bit integer needs at most 20 characters with its sign, so 24 are enough and the
        // error code of to_chars can go unread.
        char digits[24];
        m_out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        return *this;
    }

private:
    std::string& m_out;
};

// For 0.1 it writes "sign 0, exponent 1019 biased (-4), significand 0x999999999999a", as 1019 -
// 1023 is -4. Zero and subnormal values return early, because the plain unbiased exponent is shown
// for normal ones only.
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

// Gives the reason in brackets behind the output. The order of the tests decides: a missing target
// comes before a missing source, and both before a failed read.
void WriteOutputAbout(Writer out, const Facts& facts) {
    if (facts.targetBase == 0) {
        out << "\"Base !!!\": no target base was chosen";
        return;
    }
    // A missing source gives "0000" only when the target is decimal. With another target the value
    // of the last good read is written out, so that case goes on to the fraction below.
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
    // Compares the digits written with those the full expansion needs. With written 15 and full 55
    // the digit limit is named; with fewer than 15 written and more needed, the small remainder is
    // given as the cause.
    if (fraction.full <= fraction.written)
        out << "the fraction is written in full";
    else if (fraction.written == 15)
        out << "the fraction is cut at 15 digits; its full expansion has " << fraction.full;
    else
        out << "the fraction stops after " << fraction.written
            << (fraction.written == 1 ? " digit" : " digits")
            << ", where the rest fell below 0.000001; its full expansion has " << fraction.full;
    // 2147483648 is 2^31. A decimal target does not get this far, having no fraction facts.
    if (facts.value >= 2147483648.0)
        out << "; the integer part, 2^31 or more, is written exactly";
}

// Labelled lines, the labels padded to one column.
class Lines {
public:
    explicit Lines(std::string& out) : m_out(out) {}
    // Starts the line of label; its text is then written to the writer returned.
    Writer Add(std::string_view label) {
        // The newline goes in front of each line but the first, so the finished block has none at
        // its end and the caller decides what follows.
        if (!m_first)
            m_out += '\n';
        m_first = false;
        m_out += label;
        m_out += ':';
        // Label, colon and blanks fill ten columns: "read" gets five blanks, "numeral" two. A
        // label of nine characters or more still gets one blank, but its text no longer lines up.
        m_out.append(label.size() < 9 ? 9 - label.size() : 1, ' ');
        return Writer(m_out);
    }

private:
    std::string& m_out;
    bool m_first = true;
};

// Each Writer appends at the end of the one string, so a line must be finished before the next
// Add. The "read" line uses facts.shown unchecked whenever it has no failure to tell, so it must
// be filled for a request without source base and for a good read.
void RenderText(const Facts& facts, std::string& text) {
    Lines lines(text);
    Writer input = lines.Add("input");
    input << '"';
    // Writes to text directly, between two uses of input. The order holds because input appends to
    // this same string and buffers nothing.
    AppendShownNumeral(text, facts.input);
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
        // Sign 0 means no difference at all. Otherwise the figure is numeral minus double, so a
        // positive one says that the double lies below the numeral.
        if (facts.difference->sign == 0)
            lines.Add("numeral") << "represented exactly";
        else
            lines.Add("numeral") << "not exact: numeral - double = " << ToString(*facts.difference);
    }
    // The last branch dereferences decimalRounded without a test, so it must be set for each good
    // read that has a source base.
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
    // The first Add writes the opening brace, so Close is needed to end the object. A nested
    // object is a second Members on the string Add returns; it must be closed before the outer one
    // adds again, as both append to the same text.
    explicit Members(std::string& out) : m_out(out) {}
    // name is one of our member names, letters and underscores: written as it is. Each Add
    // returns the text for the member's value.
    std::string& Add(std::string_view name) {
        // ',"name":' in one piece (our names are short)
        char piece[40];
        // The frame takes four characters, which leaves 36 for the name; the longest used here,
        // fraction_digits_written, has 23. With NDEBUG defined the check is gone, so a longer name
        // needs a larger buffer.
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
    // The literal goes in unquoted and unescaped. It is meant for true, false, null or a finished
    // array from ByteArray; free text belongs in AddString.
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
    // If nothing was added, no opening brace has been written yet, so both are written here.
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

// The set of members depends on the facts: the value members appear only when facts.shown is
// filled, "value_stays" only after a failure. "error" and "cut" are always there and hold null
// when they have nothing to say.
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
        // Opens the inner object as the value of "ieee754"; json must not be used again until
        // Close has ended it.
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
        // An exact numeral has "exact" true and "difference" null. When no difference was worked
        // out, both members are left out.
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
        // Position and code point are written for every kind of failure, the bytes for this one
        // only, so a reader of the JSON should look at "kind" first.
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
    // Three answers: null without fraction facts, true when digits are left out for whatever
    // reason, false when the fraction is complete. A full count of 55 with 15 written gives true.
    json.Add("cut", facts.fraction ? Bool(facts.fraction->full > facts.fraction->written) : "null");
    json.Add("sentinel", Bool(facts.sentinel));
    json.Close();
}

} // namespace

void AppendShownNumeral(std::string& out, std::string_view numeral) {
    // Kept in a variable of its own because rest is a view into it throughout the loop. Quotes are
    // escaped in the result of Printable, so the backslashes added here do not pass through it:
    // 1"2 becomes 1\"2.
    const std::string printable = Printable(numeral);
    // A quote in the text, escaped as well.
    std::string_view rest = printable;
    for (auto quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
        out.append(rest.substr(0, quote));
        out += "\\\"";
        // Drops the quote together with the text before it, so the next search starts behind it
        // and the loop comes to an end.
        rest.remove_prefix(quote + 1);
    }
    out.append(rest);
}

// Gather does the work on the caller's fields and RenderFacts only words the result. Answer reads
// m_strOutput from the same fields afterwards, so they must hold this request's output on return.
std::string ExplainRequest(CConversion& fields, const Request& request, bool json) {
    return RenderFacts(Gather(fields, request.numeral, request.from, request.to), json);
}

// Needs the facts alone and changes nothing in them, so the same facts can be rendered in either
// form, or in both.
std::string RenderFacts(const Facts& facts, bool json) {
    std::string out;
    // An estimate that saves reallocations, not a limit. The exact value is counted separately
    // because a very small double can need hundreds of digits, and only if there is one to show.
    out.reserve(768 + facts.input.size() + (facts.shown ? facts.shown->exact.size() : 0) +
                facts.output.size());
    if (json)
        RenderJson(facts, out);
    else
        RenderText(facts, out);
    return out;
}

} // namespace cli
