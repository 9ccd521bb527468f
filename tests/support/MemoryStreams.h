// SPDX-License-Identifier: MIT
#pragma once

// Streams over memory, for the tests, the fuzz target and the benchmark: a source that hands out
// its bytes in chunks of a given size, can fail after a given count and can act as a source that
// waits for each chunk, and a sink that keeps what it is given and can fail once it holds a given
// count, keeping the part of the failed write that fitted, as a file on a full disk does.

#include "cli/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace cli {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, std::size_t chunk = 1 << 16,
                          std::size_t failAfter = std::string_view::npos, int error = EIO)
        : m_bytes(bytes), m_chunk(chunk), m_failAfter(failAfter), m_error(error) {}

    long Read(char* buffer, std::size_t size) override {
        if (m_offset >= m_failAfter) {
            errno = m_error;
            return -1;
        }
        std::size_t count = std::min({size, m_chunk, m_bytes.size() - m_offset});
        if (m_failAfter != std::string_view::npos)
            count = std::min(count, m_failAfter - m_offset);
        std::memcpy(buffer, m_bytes.data() + m_offset, count);
        m_offset += count;
        return static_cast<long>(count);
    }

    bool WouldWait() override { return m_waits; }
    // Every read waits, as input typed or sent line by line does.
    void WaitEachRead() { m_waits = true; }

    std::size_t Offset() const { return m_offset; }

private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_failAfter;
    int m_error;
    std::size_t m_offset = 0;
    bool m_waits = false;
};

class MemorySink final : public ByteSink {
public:
    explicit MemorySink(std::size_t capacity = std::string::npos, int error = ENOSPC)
        : m_capacity(capacity), m_error(error) {}

    bool WriteAll(std::string_view bytes) override {
        ++m_writes;
        m_written = 0;
        if (m_discard) {
            m_size += bytes.size();
            return true;
        }
        if (bytes.size() > m_capacity - m_bytes.size()) {
            m_written = m_capacity - m_bytes.size();
            m_bytes.append(bytes.substr(0, m_written));
            errno = m_error;
            return false;
        }
        m_bytes.append(bytes);
        return true;
    }
    std::size_t Written() const override { return m_written; }
    // As a regular file: the bytes are cut back (with MarkCuts, as a pipe: the mark is added).
    void TakeBack(std::size_t tail) override {
        ++m_takeBacks;
        if (m_markCuts)
            m_bytes.append(kCutMark);
        else
            m_bytes.resize(m_bytes.size() - std::min(tail, m_bytes.size()));
    }
    void MarkCuts() { m_markCuts = true; }
    std::size_t TakeBacks() const { return m_takeBacks; }

    // Counts bytes without keeping them, for long runs.
    void Discard() { m_discard = true; }
    const std::string& Bytes() const { return m_bytes; }
    std::size_t Writes() const { return m_writes; }
    std::size_t DiscardedSize() const { return m_size; }

private:
    std::size_t m_capacity;
    int m_error;
    std::string m_bytes;
    std::size_t m_writes = 0;
    std::size_t m_size = 0;
    std::size_t m_written = 0;
    std::size_t m_takeBacks = 0;
    bool m_discard = false;
    bool m_markCuts = false;
};

} // namespace cli
