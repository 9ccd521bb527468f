// SPDX-License-Identifier: MIT
#pragma once

// Byte streams for the command-line converter. Every read and write failure is kept with its
// errno for the caller to report; output is gathered in large blocks; lines are read from large
// blocks with a limit on their length, so memory stays bounded whatever the input.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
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
    // Writes all the bytes; false with errno set when that fails. Written() then tells how many
    // of them reached the sink before the failure.
    virtual bool WriteAll(std::string_view bytes) = 0;
    virtual std::size_t Written() const { return 0; }
    // After a failed WriteAll that left the first `tail` bytes of a line in the sink: takes them
    // back where the sink can, or else ends the line with kCutMark, which no result line holds,
    // so that nothing a reader can take for a result is left half written. Best effort: errno is
    // kept, and a sink that fails again stays as it is.
    virtual void TakeBack(std::size_t tail) { static_cast<void>(tail); }

    static constexpr std::string_view kCutMark = " [cut: the write failed]\n";
};

// Writes bytes that end in a whole line: false with errno set when that fails, after the sink has
// taken back the part of a line that did reach it.
bool WriteLines(ByteSink& sink, std::string_view bytes);

// A file descriptor; interrupted calls are retried, and one that is non-blocking (O_NONBLOCK,
// which a parent process may have set on a pipe it shares) is waited for with poll.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : m_fd(fd) {}
    long Read(char* buffer, std::size_t size) override;
    bool WouldWait() override;

private:
    int m_fd;
};

// A regular file takes back the part of a line by being cut back to its length before it; any
// other file (a pipe, a terminal) gets kCutMark.
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : m_fd(fd) {}
    bool WriteAll(std::string_view bytes) override;
    std::size_t Written() const override { return m_written; }
    void TakeBack(std::size_t tail) override;

private:
    int m_fd;
    std::size_t m_written = 0;
};

// Output gathered into blocks of at least `block` bytes before it reaches the sink. After the
// first failure nothing more is written and Error() holds its errno; what reached the sink ends
// in a whole line (WriteLines). A follower (the error stream's buffer) is flushed after this one
// each time this one is.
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
    // The end of the last whole answer (a batch's record: a line, or an explanation's block and
    // the blank line before it), to which an interrupted batch gives its output back.
    void Commit() { m_committed = m_size; }
    void TruncateToCommitted() { m_size = std::min(m_committed, m_size); }
    void FlushAlongWith(OutputBuffer* follower) { m_follower = follower; }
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
    std::size_t m_committed = 0;
    OutputBuffer* m_follower = nullptr;
    int m_error = 0;
};

// Splits a source into lines at "\n" (which is not part of the line; a last line without one
// still counts). A line longer than the limit is read to its end and skipped in constant memory.
class LineReader {
public:
    static constexpr std::size_t kMaxLine = 1024 * 1024;
    // Chosen by paired wall time, not by instructions (bench/NOTES.md): a long line runs past
    // the block more often, and its start is then copied aside, but the block and the kernel's
    // copy into it stay in the processor's cache.
    static constexpr std::size_t kBlock = 64 * 1024;

    enum class Status { kLine, kTooLong, kEnd, kReadError, kWriteError };

    // When flushFirst is given, its pending output is written before a read of the source that
    // would wait, so a program that sends one line and waits for the answer gets it.
    explicit LineReader(ByteSource& source, OutputBuffer* flushFirst = nullptr,
                        std::size_t maxLine = kMaxLine, std::size_t block = kBlock);

    // The next line, valid until the next call. After kEnd, kReadError or kWriteError every
    // further call answers the same.
    Status Next(std::string_view& line) {
        // A whole line in the block, the common case, without a call.
        if (m_error != 0)
            return m_final;
        const char* const begin = m_block.data.get() + m_begin;
        const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', m_end - m_begin));
        if (newline != nullptr && static_cast<std::size_t>(newline - begin) <= m_maxLine) {
            const auto length = static_cast<std::size_t>(newline - begin);
            m_begin += length + 1;
            line = std::string_view(begin, length);
            return Status::kLine;
        }
        // The rest, its search for the line's end going on where this one stopped.
        return NextSlowly(line, newline == nullptr ? m_end : m_begin);
    }
    int Error() const { return m_error; }

private:
    static constexpr std::size_t kCacheLine = 64;
    // How far from its start the block is read in place before a line that runs past it is
    // gathered in the other buffer, in blocks.
    static constexpr std::size_t kInPlaceBlocks = 4;
    // Storage on a cache line: a read at a multiple of kCacheLine from its start begins on one.
    struct AlignedDelete {
        void operator()(char* bytes) const {
            ::operator delete[](bytes, std::align_val_t{kCacheLine});
        }
    };
    struct Buffer {
        std::unique_ptr<char[], AlignedDelete> data;
        std::size_t capacity = 0;
    };
    // Room for capacity bytes; what the buffer held is not kept.
    static void Reserve(Buffer& buffer, std::size_t capacity);
    Status NextSlowly(std::string_view& line, std::size_t from);
    long ReadInto(char* buffer, std::size_t size);
    bool Refill();
    Status GatherLine(const char* start, std::size_t size, std::string_view& line);
    Status SkipLongLine();

    ByteSource& m_source;
    OutputBuffer* m_flushFirst;
    std::size_t m_maxLine;
    std::size_t m_blockSize;
    // The bytes read and not yet split, [m_begin, m_end) of m_block; m_partial is where a line
    // that runs past them is gathered. Each holds the limit, a block and a cache line, or four
    // blocks if that is more.
    Buffer m_block;
    Buffer m_partial;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
    Status m_final = Status::kEnd;
    int m_error = 0;
};

} // namespace cli
