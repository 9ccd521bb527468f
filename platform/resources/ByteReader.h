// SPDX-License-Identifier: MIT
#pragma once

// A bounds-checked little-endian reader over a byte span: every read past the end fails and
// leaves the reader failed, so parsers of untrusted resource bytes never read outside them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }
    std::size_t Remaining() const { return m_ok ? m_bytes.size() - m_position : 0; }

    std::uint16_t U16();
    std::uint32_t U32();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    // A zero-terminated UTF-16 string (the terminator is consumed, not returned).
    std::u16string String16();
    std::span<const std::uint8_t> Bytes(std::size_t count);
    void Skip(std::size_t count) { Bytes(count); }
    // Moves to the next multiple of four from the start of the span.
    void AlignTo4();

private:
    bool Need(std::size_t count);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_ok = true;
};
