// SPDX-License-Identifier: MIT
#pragma once

// Byte streams for the command-line converter. Every read and write failure is kept with its
// errno for the caller to report; output is gathered in large blocks; lines are read from large
// blocks with a limit on their length, so memory stays bounded whatever the input.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes: the count, 0 at the end, or -1 with errno set.
    virtual long Read(char* buffer, std::size_t size) = 0;
    // Whether a read would wait for more input (a terminal, or a program that sends one line
    // and waits for the answer); the batch then writes what it has before reading.
    virtual bool WouldWait() { return false; }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all the bytes; false with errno set when that fails.
    virtual bool WriteAll(std::string_view bytes) = 0;
};

// A file descriptor; interrupted calls are retried.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : m_fd(fd) {}
    long Read(char* buffer, std::size_t size) override;
    bool WouldWait() override;

private:
    int m_fd;
};

class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : m_fd(fd) {}
    bool WriteAll(std::string_view bytes) override;

private:
    int m_fd;
};

// Output gathered into blocks of at least `block` bytes before it reaches the sink. After the
// first failure nothing more is written and Error() holds its errno.
class OutputBuffer {
public:
    static constexpr std::size_t kBlock = 64 * 1024;

    explicit OutputBuffer(ByteSink& sink, std::size_t block = kBlock);

    // Adding to the pending bytes.
    void Append(std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), Extend(bytes.size()));
    }
    void Put(char byte) { *Extend(1) = byte; }
    // Room for count more bytes at the end, to be written there (nothing fills them first).
    char* Extend(std::size_t count) {
        if (m_size + count > m_capacity)
            Grow(m_size + count);
        char* const place = m_data.get() + m_size;
        m_size += count;
        return place;
    }
    std::size_t Size() const { return m_size; }
    // Gives back the pending bytes from size on.
    void Truncate(std::size_t size) { m_size = std::min(size, m_size); }
    // Gives back the bytes after the last line break: a line not yet finished.
    void TruncateToLastLine() {
        while (m_size > 0 && m_data[m_size - 1] != '\n')
            --m_size;
    }
    // Writes the pending bytes once they fill a block.
    bool FlushIfFull() { return m_size < m_block || Flush(); }
    bool Flush();
    int Error() const { return m_error; }

private:
    void Grow(std::size_t capacity);

    ByteSink& m_sink;
    std::size_t m_block;
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    int m_error = 0;
};

// Splits a source into lines at "\n" (which is not part of the line; a last line without one
// still counts). A line longer than the limit is read to its end and skipped in constant memory.
class LineReader {
public:
    static constexpr std::size_t kMaxLine = 1024 * 1024;
    // Large enough that a line of the dialog's longest numeral (32,767 digits) seldom runs past
    // the block, whose start would then be copied aside: about 54,000 instructions a line of
    // 32,767 digits against 66,000 with 64 KiB blocks (bench/instructions.sh), for 64 KiB more
    // peak memory.
    static constexpr std::size_t kBlock = 256 * 1024;

    enum class Status { kLine, kTooLong, kEnd, kReadError, kWriteError };

    // When flushFirst is given, its pending output is written before a read of the source that
    // would wait, so a program that sends one line and waits for the answer gets it.
    explicit LineReader(ByteSource& source, OutputBuffer* flushFirst = nullptr,
                        std::size_t maxLine = kMaxLine, std::size_t block = kBlock);

    // The next line, valid until the next call. After kEnd, kReadError or kWriteError every
    // further call answers the same.
    Status Next(std::string_view& line);
    int Error() const { return m_error; }

private:
    bool Refill();

    ByteSource& m_source;
    OutputBuffer* m_flushFirst;
    std::size_t m_maxLine;
    std::vector<char> m_block;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::string m_partial; // the start of a line that runs past the block
    bool m_tooLong = false;
    bool m_atEnd = false;
    Status m_final = Status::kEnd;
    int m_error = 0;
};

} // namespace cli
