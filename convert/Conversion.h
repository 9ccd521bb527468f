// SPDX-License-Identifier: MIT
#pragma once

// The conversion engine: the six conversion fields, the four numeral readers, the three numeral
// writers, and the request that runs one reader and one writer on the fields. It touches no
// window; the dialog fills the input fields from its controls and shows the output field.

#include "platform/text/Numbers.h"
#include "platform/text/Text.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The conversion's decimal text: the "%f" text of the last good read, or a text that reports a
// request without one ("Errore", "0000"). Every read sets it, but only a decimal target and an
// explanation read it, so a read's "%f" text is written when it is first read: the same text as
// one written at the read, since it is a function of the read's value alone, which it keeps. A
// report is kept the same way, by the address of its literal, and widened when first read.
class DecimalText {
public:
    DecimalText& operator=(const Text& text) {
        m_text = text;
        m_state = State::kText;
        return *this;
    }
    DecimalText& operator=(const char* text) {
        m_text = text;
        m_state = State::kText;
        return *this;
    }
    // The "%f" text of value, written when first read.
    void SetFixed6(double value) {
        m_value = value;
        m_state = State::kFixed6;
    }
    // A report: literal is a string literal (it must outlive every read of this text).
    void SetReport(const char* literal) {
        m_literal = literal;
        m_state = State::kReport;
    }
    const Text& Get() const {
        if (m_state == State::kFixed6)
            m_text.Format(u"%f", m_value);
        else if (m_state == State::kReport)
            m_text = m_literal;
        m_state = State::kText;
        return m_text;
    }
    operator const Text&() const { return Get(); }
    bool IsEmpty() const { return m_state == State::kText && m_text.IsEmpty(); }
    // Whether the text is report, an ASCII text without a point, which no "%f" text is:
    // answered without writing a pending text.
    bool Is(std::string_view report) const {
        assert(report.find('.') == std::string_view::npos);
        switch (m_state) {
        case State::kFixed6:
            return false;
        case State::kReport:
            // The same literal is the same address: no count of its length.
            return m_literal == report.data() || m_literal == report;
        case State::kText:
            break;
        }
        const std::u16string_view text = m_text.View();
        return std::equal(
            text.begin(), text.end(), report.begin(), report.end(),
            [](char16_t unit, char byte) { return unit == static_cast<unsigned char>(byte); });
    }

private:
    enum class State : std::uint8_t { kText, kFixed6, kReport };
    mutable Text m_text;
    double m_value = 0.0;
    const char* m_literal = nullptr;
    mutable State m_state = State::kText;
};

class CConversion {
public:
    // Source base indices (the order of the source radio group), -1 when none is chosen.
    enum FromBase : std::int32_t { FromDec = 0, FromHex = 1, FromBin = 2, FromOct = 3 };
    // Target base indices (the order of the target radio group), -1 when none is chosen.
    enum ToBase : std::int32_t { ToBin = 0, ToHex = 1, ToOct = 2, ToDec = 3 };
    static constexpr std::int32_t kNoBase = -1;
    // The radix an index stands for: 2, 8, 10 or 16; 0 for kNoBase or any other index.
    static constexpr int SourceRadix(std::int32_t from) {
        return from == FromDec   ? 10
               : from == FromHex ? 16
               : from == FromBin ? 2
               : from == FromOct ? 8
                                 : 0;
    }
    static constexpr int TargetRadix(std::int32_t to) {
        return to == ToBin ? 2 : to == ToHex ? 16 : to == ToOct ? 8 : to == ToDec ? 10 : 0;
    }
    // The bits a digit of radix 2, 8 or 16 stands for (1, 3, 4); 0 for ten, whose digits are
    // no whole number of bits.
    static constexpr int BitsPerDigit(int radix) {
        return radix == 2 ? 1 : radix == 8 ? 3 : radix == 16 ? 4 : 0;
    }

    // The three texts that report a failed request in the output field.
    static constexpr const char* kErrore = "Errore";     // a character that is no digit
    static constexpr const char* kNoSource = "0000";     // no source base (shown by target Dec)
    static constexpr const char* kNoTarget = "Base !!!"; // no target base
    static bool IsSentinel(const Text& output);

    CConversion();

    // A request as the command line and the benchmarks take it, ready for Convert: the numeral's
    // UTF-8 bytes decoded into m_strInput (each ill-formed part one U+FFFD, each recorded in
    // replacements in the second form) and the two base indices.
    void Load(std::string_view numeral, std::int32_t from, std::int32_t to) {
        text::DecodeUtf8(numeral, m_strInput);
        m_nFromBase = from;
        m_nToBase = to;
    }
    void Load(std::string_view numeral, std::int32_t from, std::int32_t to,
              std::vector<text::Replacement>& replacements) {
        text::DecodeUtf8(numeral, m_strInput, replacements);
        m_nFromBase = from;
        m_nToBase = to;
    }

    // Source dispatch, then target dispatch: reads m_strInput in base m_nFromBase and leaves the
    // text for base m_nToBase in m_strOutput. Input and indices are left as they are.
    void Convert();

    // The value of a character as a digit: -1 for ".", 0 to 15 for "0"-"9", "A"-"F" and "a"-"f",
    // and 100 (no digit in any base) for every other 16-bit code.
    static std::int32_t DigitValue(char16_t character);
    // The upper-case digit character for 0 to 15, "?" for any other value.
    static constexpr char DigitChar(std::int32_t digit) {
        return static_cast<std::uint32_t>(digit) > 15 ? '?' : "0123456789ABCDEF"[digit];
    }

    // Each reader sets m_strDecimal to the "%f" text of the numeral in m_strInput and m_dValue to
    // its value, or, when the numeral is not one of its base, m_strDecimal to "Errore" and leaves
    // m_dValue alone.
    void ReadDecimal();
    void ReadHex();
    void ReadBinary();
    void ReadOctal();
    // The value ReadDecimal gives a numeral, without touching any field: false where it gives
    // "Errore". For callers that read many numerals and need no "%f" text.
    static bool DecimalValue(std::u16string_view numeral, double& value);
    // Why a read of the numeral in base radix (2, 8, 10 or 16) fails, as the reader finds it:
    // the first unit that is no digit of the base or is a second point (its index), or, when
    // every unit is fine, the value beyond the double range; kRead when it does not fail.
    enum class ReadFault { kRead, kNotADigit, kSecondPoint, kBeyondRange };
    struct ReadOutcome {
        ReadFault fault = ReadFault::kRead;
        std::size_t unit = 0; // kNotADigit and kSecondPoint: the unit's index
    };
    static ReadOutcome WhyReadFails(std::u16string_view numeral, int radix);
    // One place of that read: sum plus digit (0 to 9) times the weight of the place 10^place
    // (the double nearest to it; zero below the table, infinite above the largest double), the
    // product and the sum each rounded once. DecimalValue's value of a numeral is this step
    // over its digits, most significant first, from +0.0: its shortcuts (zero digits skipped,
    // a short integer part summed as one integer, the stop once no later place can change the
    // sum) give the same bits.
    static double AddDecimalPlace(double sum, std::int32_t digit, std::ptrdiff_t place) {
        return AddProduct(sum, digit, TenToThe(place));
    }
    // One place of every read: the digit's product with the place's weight, then the sum, each
    // rounded once, in that order (a fused multiply-add would round once and change last bits).
    static double AddProduct(double sum, std::int32_t digit, double weight) {
        return static_cast<double>(digit) * weight + sum;
    }

    // Each writer sets m_strOutput to m_dValue written in its base (integer digits, ".", one to
    // fifteen fraction digits), or copies m_strDecimal through when it is "Errore". A value no
    // reader gives (negative, infinite, NaN) writes a defined text with "?" for the digits that
    // have no value.
    void WriteBinary();
    void WriteHex();
    void WriteOctal();

    Text m_strOutput;
    Text m_strInput;
    std::int32_t m_nToBase;
    std::int32_t m_nFromBase;
    DecimalText m_strDecimal;
    // +0.0 until the first successful read, so that a request without a source base before any
    // read writes "0.0".
    double m_dValue = 0.0;

private:
    // The readers are one algorithm with the base as its constant, the writers another.
    template <int Base> void Read();
    template <int Base> void Write();
};
