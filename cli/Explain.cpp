#include "Explain.h"
#include "platform/text/BitCast.h"

#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

namespace cli {

namespace {

// The longest numeral whose exact value is compared with the double: the comparison multiplies
// integers of about as many digits as the numeral has, by small factors, once a digit.
constexpr std::size_t kLongestCompared = 20000;

// Unsigned integers of any size, little-endian 32-bit words: just what the exact comparison of a
// numeral with a double needs.
class BigInt {
public:
    explicit BigInt(std::uint64_t value = 0) {
        while (value != 0) {
            m_words.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (auto& word : m_words) {
            const std::uint64_t product = std::uint64_t{word} * factor + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_words.push_back(static_cast<std::uint32_t>(carry));
    }

    void ShiftLeft(std::size_t bits) {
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

    friend int Compare(const BigInt& a, const BigInt& b) {
        if (a.m_words.size() != b.m_words.size())
            return a.m_words.size() < b.m_words.size() ? -1 : 1;
        for (std::size_t i = a.m_words.size(); i-- > 0;)
            if (a.m_words[i] != b.m_words[i])
                return a.m_words[i] < b.m_words[i] ? -1 : 1;
        return 0;
    }

    // this - other, for this >= other.
    void Subtract(const BigInt& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            const std::int64_t difference = std::int64_t{m_words[i]} -
                                            (i < other.m_words.size() ? other.m_words[i] : 0) -
                                            borrow;
            borrow = difference < 0 ? 1 : 0;
            m_words[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        while (!m_words.empty() && m_words.back() == 0)
            m_words.pop_back();
    }

    // The value as fraction * 2^exponent with fraction in [0.5, 1), from its top 64 bits.
    void Approximate(long double& fraction, long& exponent) const {
        const auto top = static_cast<long>(m_words.size()) - 1;
        std::uint64_t high = m_words.back();
        int used = 32 - std::countl_zero(m_words.back());
        long shift = top * 32;
        if (top >= 1) {
            high = (high << 32) | m_words[static_cast<std::size_t>(top - 1)];
            used += 32;
            shift -= 32;
        }
        fraction = std::ldexp(static_cast<long double>(high), -used);
        exponent = shift + used;
    }

    bool IsZero() const { return m_words.empty(); }

private:
    std::vector<std::uint32_t> m_words;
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

std::string Shortest(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Every digit of the double's value: a double is a finite binary fraction, so a finite decimal.
std::string ExactDecimal(double value) {
    // At most 309 integer digits, the point and 1,074 decimals (2^-1074 has that many).
    std::vector<char> text(1500);
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, 1100);
    if (result.ec != std::errc())
        return "?";
    std::string exact(text.data(), result.ptr);
    while (exact.back() == '0')
        exact.pop_back();
    if (exact.back() == '.')
        exact.pop_back();
    return exact;
}

std::string HexForm(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    const std::string digits(text, result.ptr);
    return "0x" + digits;
}

struct Fields754 {
    unsigned sign;
    unsigned biased;
    int unbiased;
    std::uint64_t significand;
};

Fields754 Decompose(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    Fields754 fields{};
    fields.sign = static_cast<unsigned>(bits >> 63);
    fields.biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
    fields.unbiased = fields.biased == 0 ? -1022 : static_cast<int>(fields.biased) - 1023;
    fields.significand = bits & ((std::uint64_t{1} << 52) - 1);
    return fields;
}

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%013llx", static_cast<unsigned long long>(value));
    return text;
}

// Why a read failed, from the characters alone: the first one that is no digit of the base, a
// second point, or (when every character is fine) a value beyond the double range.
struct Failure {
    std::string kind;         // "character", "second point", "range"
    std::size_t position = 0; // 1-based, in characters (code points)
    std::uint32_t codePoint = 0;
};

Failure WhyTheReadFailed(const Text& numeral, int base) {
    const std::u16string_view units = numeral.View();
    bool point = false;
    std::size_t position = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        ++position;
        std::uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00U);
            ++i;
        }
        if (code == '.') {
            if (point)
                return {"second point", position, code};
            point = true;
            continue;
        }
        const std::int32_t digit =
            code < 0x10000 ? CConversion::DigitValue(static_cast<char16_t>(code)) : 100;
        if (digit < 0 || digit >= base)
            return {"character", position, code};
    }
    return {"range", 0, 0};
}

// The numeral's exact value less the double's, as a decimal of four significant digits with its
// sign; empty when they are equal. value = M * 2^E and numeral = N / base^f.
std::optional<std::string> Difference(const Text& numeral, int base, double value) {
    BigInt digits;
    std::size_t fraction = 0;
    bool afterPoint = false;
    for (const char16_t c : numeral.View()) {
        if (c == u'.') {
            afterPoint = true;
            continue;
        }
        digits.MultiplyAdd(static_cast<std::uint32_t>(base),
                           static_cast<std::uint32_t>(CConversion::DigitValue(c)));
        if (afterPoint)
            ++fraction;
    }
    int exponent2 = 0;
    const double mantissa = std::frexp(value, &exponent2);
    BigInt right(static_cast<std::uint64_t>(std::ldexp(mantissa, 53)));
    const long e = static_cast<long>(exponent2) - 53; // value = right * 2^e
    BigInt left = digits;
    BigInt denominator(1);
    if (e < 0) {
        left.ShiftLeft(static_cast<std::size_t>(-e));
        denominator.ShiftLeft(static_cast<std::size_t>(-e));
    } else {
        right.ShiftLeft(static_cast<std::size_t>(e));
    }
    for (std::size_t i = 0; i < fraction; ++i) {
        right.MultiplyAdd(static_cast<std::uint32_t>(base), 0);
        denominator.MultiplyAdd(static_cast<std::uint32_t>(base), 0);
    }
    const int order = Compare(left, right);
    if (order == 0)
        return std::nullopt;
    BigInt magnitude = order > 0 ? left : right;
    magnitude.Subtract(order > 0 ? right : left);
    long double top = 0;
    long double bottom = 0;
    long topExponent = 0;
    long bottomExponent = 0;
    magnitude.Approximate(top, topExponent);
    denominator.Approximate(bottom, bottomExponent);
    // ratio * 2^power, shown as m * 10^k.
    const long double ratio = top / bottom;
    const long double log10 =
        std::log10(ratio) +
        static_cast<long double>(topExponent - bottomExponent) * std::log10(2.0L);
    long k = static_cast<long>(std::floor(log10));
    long double m = std::pow(10.0L, log10 - static_cast<long double>(k));
    if (m >= 9.9995L) {
        m /= 10;
        ++k;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%c%.3Lfe%+ld", order > 0 ? '+' : '-', m, k);
    return std::string(text);
}

// The number of digits in base 2^bitsPerDigit of the fraction of a non-negative double.
std::size_t FullFractionDigits(double value, int bitsPerDigit) {
    const double fraction = value - std::trunc(value);
    if (fraction == 0.0)
        return 0;
    int exponent = 0;
    const double mantissa = std::frexp(fraction, &exponent);
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int significant = 53 - std::countr_zero(bits);
    const long fractionBits = static_cast<long>(significant) - exponent;
    return static_cast<std::size_t>((fractionBits + bitsPerDigit - 1) / bitsPerDigit);
}

// JSON text with RFC 8259's escapes; the bytes given are valid UTF-8.
std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                out += escape;
            } else {
                out.push_back(c);
            }
        }
    }
    return out + "\"";
}

// The facts, each as a label and a line of English, and as a JSON member.
class Facts {
public:
    void Line(std::string_view label, const std::string& text) {
        m_text += std::string(label) + ":";
        m_text.append(label.size() < 9 ? 9 - label.size() : 1, ' ');
        m_text += text + "\n";
    }
    void Member(std::string_view name, const std::string& jsonValue) {
        m_json += (m_json.empty() ? "{" : ",") + Json(name) + ":" + jsonValue;
    }
    std::string Text() const { return m_text.substr(0, m_text.size() - 1); }
    std::string JsonObject() const { return m_json + "}"; }

private:
    std::string m_text;
    std::string m_json;
};

std::string Bool(bool value) {
    return value ? "true" : "false";
}

} // namespace

std::string JsonString(std::string_view text) {
    return Json(text);
}

std::string ExplainRequest(CConversion& fields, const Request& request, bool json) {
    DecodeUtf8(request.numeral, fields.m_strInput);
    fields.m_nFromBase = request.from;
    fields.m_nToBase = request.to;
    const double before = fields.m_dValue;
    fields.Convert();

    Facts report;
    const int sourceBase = SourceBase(request.from);
    const int targetBase = TargetBase(request.to);
    const std::string input = EncodeUtf8(fields.m_strInput);
    const std::string output = EncodeUtf8(fields.m_strOutput);
    const std::string decimal = EncodeUtf8(fields.m_strDecimal);
    const bool failed = fields.m_strDecimal == Text(CConversion::kErrore);

    report.Line("input", "\"" + Printable(input) + "\", " +
                             (sourceBase != 0 ? std::string("read as ") + BaseName(sourceBase)
                                              : std::string("no source base")) +
                             (targetBase != 0 ? std::string(", written in ") + BaseName(targetBase)
                                              : std::string(", no target base")));
    report.Member("input", Json(input));
    report.Member("from", Json(sourceBase != 0 ? BaseName(sourceBase) : "none"));
    report.Member("to", Json(targetBase != 0 ? BaseName(targetBase) : "none"));

    // The read.
    std::optional<Failure> failure;
    if (sourceBase == 0) {
        report.Line("read", "none: no source base, so the value is the last good read's (" +
                                Shortest(fields.m_dValue) + "; +0 before any)");
    } else if (failed) {
        failure = WhyTheReadFailed(fields.m_strInput, sourceBase);
        std::string why;
        if (failure->kind == "character") {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", failure->codePoint);
            Text character;
            if (failure->codePoint < 0x10000) {
                character.Append(static_cast<char16_t>(failure->codePoint));
            } else {
                const std::uint32_t c = failure->codePoint - 0x10000;
                character.Append(static_cast<char16_t>(0xD800 + (c >> 10)));
                character.Append(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            }
            why =
                "character " + std::to_string(failure->position) + ", '" +
                Printable(EncodeUtf8(character)) + "' (" + code + "), is no " +
                BaseName(sourceBase) + " digit" +
                (failure->codePoint == 0xFFFD ? " (it stands for invalid UTF-8 in the input)" : "");
        } else if (failure->kind == "second point") {
            why = "character " + std::to_string(failure->position) + " is a second point";
        } else {
            why = "the value is beyond the double range (above 1.797e+308)";
        }
        report.Line("read", "failed: " + why + "; the value stays " + Shortest(before));
    }
    // Every digit of the value, when there is one to show.
    const std::string exact = !failed || sourceBase == 0 ? ExactDecimal(fields.m_dValue) : "";
    if (!failed || sourceBase == 0) {
        const double value = fields.m_dValue;
        const Fields754 parts = Decompose(value);
        if (sourceBase != 0)
            report.Line("read", Shortest(value) + " (the shortest decimal that reads back to it)");
        report.Line("exact", exact);
        report.Line("hex", HexForm(value));
        report.Line("ieee754", "sign " + std::to_string(parts.sign) + ", exponent " +
                                   std::to_string(parts.biased) + " biased (" +
                                   std::to_string(parts.unbiased) + "), significand " +
                                   Hex(parts.significand));
        report.Member("value_shortest", Json(Shortest(value)));
        report.Member("value_exact", Json(exact));
        report.Member("value_hex", Json(HexForm(value)));
        report.Member("ieee754", "{\"sign\":" + std::to_string(parts.sign) +
                                     ",\"exponent_biased\":" + std::to_string(parts.biased) +
                                     ",\"exponent\":" + std::to_string(parts.unbiased) +
                                     ",\"significand\":" + Json(Hex(parts.significand)) + "}");
    }
    if (sourceBase != 0 && !failed) {
        if (fields.m_strInput.Length() > kLongestCompared) {
            report.Line("numeral", "not compared with the double (longer than " +
                                       std::to_string(kLongestCompared) + " characters)");
            report.Member("exact", "null");
            report.Member("difference", "null");
        } else {
            const auto difference = Difference(fields.m_strInput, sourceBase, fields.m_dValue);
            report.Line("numeral", difference ? "not exact: numeral - double = " + *difference
                                              : std::string("represented exactly"));
            report.Member("exact", Bool(!difference));
            report.Member("difference", difference ? Json(*difference) : "null");
        }
    }
    if (failure) {
        report.Member("error", "{\"kind\":" + Json(failure->kind) +
                                   ",\"position\":" + std::to_string(failure->position) +
                                   ",\"code_point\":" + std::to_string(failure->codePoint) + "}");
    } else {
        report.Member("error", "null");
    }

    // The decimal text.
    if (sourceBase == 0) {
        report.Line("decimal", "\"0000\": the decimal text of a request without source base");
    } else if (failed) {
        report.Line("decimal", "\"Errore\": the read failed");
    } else {
        const std::size_t point = exact.find('.');
        const bool rounded = point != std::string::npos && exact.size() - point - 1 > 6;
        report.Line("decimal", decimal + (rounded ? " (\"%f\" rounded the value to six decimals)"
                                                  : " (\"%f\" shows the value exactly)"));
        report.Member("decimal_rounded", Bool(rounded));
    }
    report.Member("decimal", Json(decimal));

    // The output.
    std::string about;
    std::optional<bool> cut;
    if (targetBase == 0) {
        about = "\"Base !!!\": no target base was chosen";
    } else if (targetBase == 10) {
        about = sourceBase == 0 ? "\"0000\": no source base was chosen"
                : failed        ? "\"Errore\": the read failed"
                                : "the decimal text";
    } else if (failed) {
        about = "\"Errore\": the read failed";
    } else {
        const int bitsPerDigit = targetBase == 2 ? 1 : targetBase == 8 ? 3 : 4;
        const std::size_t point = output.find('.');
        const std::size_t written = output.size() - point - 1;
        const std::size_t full = FullFractionDigits(fields.m_dValue, bitsPerDigit);
        if (full <= written) {
            about = "the fraction is written in full";
            cut = false;
        } else if (written == 15) {
            about =
                "the fraction is cut at 15 digits; its full expansion has " + std::to_string(full);
            cut = true;
        } else {
            about = "the fraction stops after " + std::to_string(written) +
                    " digits, where the rest fell below 0.000001; its full expansion has " +
                    std::to_string(full);
            cut = true;
        }
        if (fields.m_dValue >= 2147483648.0)
            about += "; the integer part, 2^31 or more, is written exactly";
        report.Member("fraction_digits_written", std::to_string(written));
        report.Member("fraction_digits_full", std::to_string(full));
    }
    report.Line("output", output + " (" + about + ")");
    report.Member("output", Json(output));
    report.Member("cut", cut ? Bool(*cut) : "null");
    report.Member("sentinel", CConversion::IsSentinel(fields.m_strOutput) ? "true" : "false");
    return json ? report.JsonObject() : report.Text();
}

} // namespace cli
