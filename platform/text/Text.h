#pragma once

// A string of 16-bit characters held by value: the string class that every field, literal and
// control text of the program passes through. It knows nothing of windows or toolkits.

#include <cstddef>
#include <string>
#include <string_view>

// Appends the "%f" form of value to out: fixed point, exactly rounded from the binary value
// (ties to even) to six decimals. Non-finite values give "inf" or "nan", after "-" where the sign
// bit is set.
void AppendFixed6(std::u16string& out, double value);

class Text {
public:
    Text() = default;
    // An 8-bit literal: each byte becomes the 16-bit character of the same code.
    Text(const char* literal) { *this = literal; } // NOLINT(google-explicit-constructor)
    explicit Text(std::u16string_view chars) : m_chars(chars) {}

    Text& operator=(const char* literal) { return Assign(literal); }
    // Replaces the content with 8-bit characters, each widened to the 16-bit code of its byte.
    Text& Assign(std::string_view bytes);
    Text& Assign(std::u16string_view chars) {
        m_chars.assign(chars);
        return *this;
    }

    // Building a text in place, e.g. while decoding: the storage is kept across Clear, so a
    // text reused for many lines allocates only when a line is longer than any before.
    void Clear() { m_chars.clear(); }
    void Reserve(std::size_t length) { m_chars.reserve(length); }
    void Append(char16_t character) { m_chars.push_back(character); }

    std::size_t Length() const { return m_chars.size(); }
    bool IsEmpty() const { return m_chars.empty(); }
    char16_t At(std::size_t position) const { return m_chars[position]; }

    // Replaces the content with one double formatted by a printf-style format. The format may
    // hold "%f" (fixed point, six decimals, always "." as the point) and "%%"; any other
    // character stands for itself. The locale is never consulted.
    void Format(const char16_t* format, double value) {
        // The one format the engine uses, decided where the format is a literal.
        if (format[0] == u'%' && format[1] == u'f' && format[2] == u'\0') {
            m_chars.clear();
            AppendFixed6(m_chars, value);
            return;
        }
        FormatAny(format, value);
    }

    std::u16string_view View() const { return m_chars; }
    const char16_t* Data() const { return m_chars.c_str(); }

    friend Text operator+(const Text& left, const Text& right);
    friend Text operator+(char16_t left, const Text& right);
    friend Text operator+(const Text& left, char16_t right);
    friend bool operator==(const Text& left, const Text& right) = default;

private:
    void FormatAny(const char16_t* format, double value);

    std::u16string m_chars;
};
