// SPDX-License-Identifier: MIT
#include "ByteReader.h"

// Decodes integers, strings and byte runs from one span, sharing a position and a failure flag.
// Need guards each access: the position never passes the size, so its subtraction cannot wrap.
// After a failure, reads yield zero or empty, so callers can test Ok once per block.
bool ByteReader::Need(std::size_t count) {
    if (m_ok && count <= m_bytes.size() - m_position)
        return true;
    m_ok = false;
    return false;
}

std::uint16_t ByteReader::U16() {
    if (!Need(2))
        return 0;
    const auto value =
        static_cast<std::uint16_t>(m_bytes[m_position] | (m_bytes[m_position + 1] << 8));
    m_position += 2;
    return value;
}

std::uint32_t ByteReader::U32() {
    const std::uint32_t low = U16();
    const std::uint32_t high = U16();
    return low | (high << 16);
}

std::u16string ByteReader::String16() {
    std::u16string text;
    while (m_ok) {
        const char16_t c = U16();
        if (!m_ok || c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
    if (!Need(count))
        return {};
    const auto part = m_bytes.subspan(m_position, count);
    m_position += count;
    return part;
}

void ByteReader::AlignTo4() {
    // At position 6 this gives 2; at position 8 the outer modulo turns 4 into 0.
    const std::size_t padding = (4 - m_position % 4) % 4;
    if (padding != 0)
        Skip(padding);
}
