// SPDX-License-Identifier: MIT
#pragma once

// A string of 16-bit characters held by value: the string class that every field, literal and
// control text of the program passes through. It knows nothing of windows or toolkits.

#include "Fixed6.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class Text {
public:
    Text() noexcept : m_data(m_inline) { m_inline[0] = u'\0'; }
    // An 8-bit literal: each byte becomes the 16-bit character of the same code.
    Text(const char* literal) : Text() { *this = literal; } // NOLINT(google-explicit-constructor)
    explicit Text(std::u16string_view chars) : Text() { Assign(chars); }
    Text(const Text& other) : Text() { Assign(other.View()); }
    Text(Text&& other) noexcept : Text() { TakeFrom(other); }
    Text& operator=(const Text& other) { return Assign(other.View()); }
    Text& operator=(Text&& other) noexcept {
        TakeFrom(other);
        return *this;
    }
    ~Text() {
        if (m_data != m_inline)
            delete[] m_data;
    }

    Text& operator=(const char* literal) { return Assign(std::string_view(literal)); }
    // Replaces the content with 8-bit characters, each widened to the 16-bit code of its byte.
    Text& Assign(std::string_view bytes) {
        char16_t* const out = Prepare(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = static_cast<unsigned char>(bytes[i]);
        return *this;
    }
    // chars may lie inside this very text. Inline while the storage holds them, so that a
    // short text of known length is a few moves.
    Text& Assign(std::u16string_view chars) {
        const std::size_t length = chars.size();
        if (length > m_capacity)
            return AssignGrowing(chars);
        if (length != 0)
            std::memmove(m_data, chars.data(), length * sizeof(char16_t)); // may overlap
        m_length = length;
        m_data[length] = u'\0';
        return *this;
    }

    // Building a text in place, e.g. while decoding: the storage is kept across Clear, so a
    // text reused for many lines allocates only when a line is longer than any before.
    void Clear() noexcept {
        m_length = 0;
        m_data[0] = u'\0';
    }
    void Reserve(std::size_t length) {
        if (length > m_capacity)
            Grow(length);
    }
    void Append(char16_t character) {
        if (m_length == m_capacity)
            Grow(2 * m_capacity);
        m_data[m_length++] = character;
        m_data[m_length] = u'\0';
    }

    // Writing in place: Overwrite gives room for at least room characters (the content is
    // gone), SetLength then says how many were written (at most room).
    char16_t* Overwrite(std::size_t room) {
        if (room > m_capacity)
            Reallocate(room);
        return m_data;
    }
    void SetLength(std::size_t length) noexcept {
        assert(length <= m_capacity);
        m_length = length;
        m_data[length] = u'\0';
    }

    std::size_t Length() const noexcept { return m_length; }
    bool IsEmpty() const noexcept { return m_length == 0; }
    char16_t At(std::size_t position) const {
        assert(position < m_length);
        return m_data[position];
    }

    // Replaces the content with one double formatted by a printf-style format. The format may
    // hold "%f" (fixed point, six decimals, always "." as the point) and "%%"; any other
    // character stands for itself. The locale is never consulted.
    void Format(const char16_t* format, double value) {
        // The one format the engine uses, decided where the format is a literal.
        if (format[0] == u'%' && format[1] == u'f' && format[2] == u'\0') {
            // Written in place: the short room always fits the storage inside the object.
            const double magnitude = value < 0 ? -value : value;
            const std::size_t room =
                magnitude >= 18446744073709551616.0 ? kFixed6Room : kShortFixed6Room;
            SetLength(WriteFixed6(Overwrite(room), value));
            return;
        }
        FormatAny(format, value);
    }

    std::u16string_view View() const noexcept { return {m_data, m_length}; }
    // The characters with a terminating zero after them.
    const char16_t* Data() const noexcept { return m_data; }

    friend Text operator+(const Text& left, const Text& right);
    friend Text operator+(char16_t left, const Text& right);
    friend Text operator+(const Text& left, char16_t right);
    friend bool operator==(const Text& left, const Text& right) noexcept {
        return left.View() == right.View();
    }

private:
    // Assign for a text longer than the storage.
    Text& AssignGrowing(std::u16string_view chars);
    // Texts this short live inside the object, without an allocation.
    static constexpr std::size_t kInline = 31;
    static_assert(kInline >= kShortFixed6Room);

    // Room for length characters and the terminator, which it writes; the old content is gone.
    char16_t* Prepare(std::size_t length) {
        char16_t* const out = Overwrite(length);
        SetLength(length);
        return out;
    }
    // Capacity for at least capacity characters, keeping the content.
    void Grow(std::size_t capacity);
    // Capacity for at least capacity characters, dropping the content.
    void Reallocate(std::size_t capacity);
    // Takes other's content (its storage, when it has some of its own) and leaves it empty.
    void TakeFrom(Text& other) noexcept;
    void FormatAny(const char16_t* format, double value);

    char16_t* m_data;
    std::size_t m_length = 0;
    std::size_t m_capacity = kInline; // characters, without the terminator
    char16_t m_inline[kInline + 1];
};
