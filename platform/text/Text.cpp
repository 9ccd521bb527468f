// SPDX-License-Identifier: MIT
#include "Text.h"

#include <algorithm>
#include <cstring>

// Moves a text's characters between the array inside the object and heap arrays, and builds new
// texts by formatting or joining. m_data points either at m_inline or at an array this object
// owns, and comparing the two decides whether to delete. A replacement array is allocated before
// the old one is freed, so a throwing new leaves the text as it was.
Text& Text::AssignGrowing(std::u16string_view chars) {
    const std::size_t length = chars.size();
    assert(length > m_capacity);
    // New storage first: chars may lie in the old one.
    auto* const storage = new char16_t[length + 1];
    std::copy_n(chars.data(), length, storage);
    if (m_data != m_inline)
        delete[] m_data;
    m_data = storage;
    m_capacity = length;
    m_length = length;
    m_data[length] = u'\0';
    return *this;
}

void Text::Grow(std::size_t capacity) {
    auto* const storage = new char16_t[capacity + 1];
    // The extra one carries the terminator along; capacity must not be below m_length.
    std::copy_n(m_data, m_length + 1, storage);
    if (m_data != m_inline)
        delete[] m_data;
    m_data = storage;
    m_capacity = capacity;
}

void Text::Reallocate(std::size_t capacity) {
    auto* const storage = new char16_t[capacity + 1];
    if (m_data != m_inline)
        delete[] m_data;
    m_data = storage;
    m_capacity = capacity;
    m_length = 0;
    m_data[0] = u'\0';
}

void Text::TakeFrom(Text& other) noexcept {
    // Moving a text onto itself would otherwise free the very array it is about to take.
    if (this == &other)
        return;
    if (m_data != m_inline)
        delete[] m_data;
    m_length = other.m_length;
    if (other.m_data != other.m_inline) {
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        // Back to its inline array, or both destructors would delete the same storage.
        other.m_data = other.m_inline;
        other.m_capacity = kInline;
    } else {
        m_data = m_inline;
        m_capacity = kInline;
        // Inline characters are copied, since a pointer to them would dangle once other is gone.
        std::copy_n(other.m_inline, other.m_length + 1, m_inline);
    }
    other.m_length = 0;
    other.m_data[0] = u'\0';
}

void Text::FormatAny(const char16_t* format, double value) {
    // Built aside: the format may be taken from this very text.
    Text result;
    for (const char16_t* c = format; *c != u'\0'; ++c) {
        // A percent sign at the very end finds the terminator in c[1] and stands for itself;
        // "%f%%" with 0.5 gives "0.500000%".
        if (c[0] == u'%' && c[1] == u'f') {
            char16_t digits[kFixed6Room];
            const std::size_t length = WriteFixed6(digits, value);
            result.Reserve(result.Length() + length);
            for (std::size_t i = 0; i < length; ++i)
                result.Append(digits[i]);
            ++c;
        } else if (c[0] == u'%' && c[1] == u'%') {
            result.Append(u'%');
            ++c;
        } else {
            result.Append(*c);
        }
    }
    // Keeps the storage this text already owns when the result fits it.
    Assign(result.View());
}

Text operator+(const Text& left, const Text& right) {
    Text result;
    // Prepare has already set the length and the terminator, so only the characters remain to be
    // written.
    char16_t* const out = result.Prepare(left.Length() + right.Length());
    std::copy_n(left.m_data, left.Length(), out);
    std::copy_n(right.m_data, right.Length(), out + left.Length());
    return result;
}

Text operator+(char16_t left, const Text& right) {
    Text result;
    char16_t* const out = result.Prepare(right.Length() + 1);
    out[0] = left;
    std::copy_n(right.m_data, right.Length(), out + 1);
    return result;
}

Text operator+(const Text& left, char16_t right) {
    Text result;
    char16_t* const out = result.Prepare(left.Length() + 1);
    std::copy_n(left.m_data, left.Length(), out);
    out[left.Length()] = right;
    return result;
}
