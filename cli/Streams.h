#pragma once

// Byte streams for the command-line converter. Every read and write failure is kept with its
// errno for the caller to report; output is gathered in large blocks; lines are read from large
// blocks with a limit on their length, so memory stays bounded whatever the input.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

    // The pending bytes, to append to.
    std::string& Pending() { return m_pending; }
    void Append(std::string_view bytes) { m_pending.append(bytes); }
    // Writes the pending bytes once they fill a block.
    bool FlushIfFull() { return m_pending.size() < m_block || Flush(); }
    bool Flush();
    bool Failed() const { return m_error != 0; }
    int Error() const { return m_error; }

private:
    ByteSink& m_sink;
    std::size_t m_block;
    std::string m_pending;
    int m_error = 0;
};

// Splits a source into lines at "\n" (which is not part of the line; a last line without one
// still counts). A line longer than the limit is read to its end and skipped in constant memory.
class LineReader {
public:
    static constexpr std::size_t kMaxLine = 1024 * 1024;
    static constexpr std::size_t kBlock = 64 * 1024;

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
