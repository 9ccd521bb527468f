// SPDX-License-Identifier: MIT
#include "Streams.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

// Waits until fd is ready for events (a non-blocking descriptor answered EAGAIN); false with
// errno set when poll itself fails. A descriptor that is closed or in error is "ready": the next
// read or write reports it.
bool WaitFor(int fd, short events) {
    pollfd request{fd, events, 0};
    for (;;) {
        if (::poll(&request, 1, -1) >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

long FdSource::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, size);
        if (count >= 0)
            return static_cast<long>(count);
        if (errno == EINTR)
            continue;
        if (!WouldBlock(errno) || !WaitFor(m_fd, POLLIN))
            return -1;
    }
}

bool FdSource::WouldWait() {
#if defined(__EMSCRIPTEN__)
    // Under node (the web build's converter, which the tests run against the native one) the
    // descriptors have no poll: answered as a wait, so the output is flushed before each read.
    return true;
#else
    pollfd request{m_fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&request, 1, 0);
        if (ready >= 0)
            return ready == 0; // readable, at its end or failed: a read answers at once
        if (errno != EINTR)
            return false; // let the read itself report the problem
    }
#endif
}

bool FdSink::WriteAll(std::string_view bytes) {
    m_written = 0;
    while (!bytes.empty()) {
        const ssize_t count = ::write(m_fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (WouldBlock(errno) && WaitFor(m_fd, POLLOUT))
                continue;
            return false;
        }
        if (count == 0) { // a write that makes no progress would loop forever
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        m_written += static_cast<std::size_t>(count);
    }
    return true;
}

void FdSink::TakeBack(std::size_t tail) {
    const int error = errno;
    struct stat status {};
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    if (::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode) && end >= 0 &&
        static_cast<std::size_t>(end) >= tail) {
        // Cut the file back to its last whole line, and go on writing (if at all) from there.
        const off_t whole = end - static_cast<off_t>(tail);
        if (::ftruncate(m_fd, whole) == 0) {
            static_cast<void>(::lseek(m_fd, whole, SEEK_SET));
            errno = error;
            return;
        }
    }
    // A pipe or a terminal cannot take bytes back: the line is marked as cut instead.
    std::string_view mark = kCutMark;
    while (!mark.empty()) {
        const ssize_t count = ::write(m_fd, mark.data(), mark.size());
        if (count > 0)
            mark.remove_prefix(static_cast<std::size_t>(count));
        else if (!(count < 0 && (errno == EINTR || (WouldBlock(errno) && WaitFor(m_fd, POLLOUT)))))
            break;
    }
    errno = error;
}

bool WriteLines(ByteSink& sink, std::string_view bytes) {
    if (sink.WriteAll(bytes))
        return true;
    const int error = errno != 0 ? errno : EIO;
    const std::size_t written = std::min(sink.Written(), bytes.size());
    if (written > 0) {
        const std::size_t lastNewline = bytes.substr(0, written).rfind('\n');
        const std::size_t tail =
            lastNewline == std::string_view::npos ? written : written - lastNewline - 1;
        if (tail > 0)
            sink.TakeBack(tail);
    }
    errno = error;
    return false;
}

OutputBuffer::OutputBuffer(ByteSink& sink, std::size_t block) : m_sink(sink), m_block(block) {
    Grow(block + 256);
}

void OutputBuffer::Grow(std::size_t capacity) {
    capacity = std::max(capacity, 2 * m_capacity);
    std::unique_ptr<char[]> data(new char[capacity]); // left unset: written before it is read
    std::copy_n(m_data.get(), m_size, data.get());
    m_data = std::move(data);
    m_capacity = capacity;
}

bool OutputBuffer::Flush() {
    if (m_error != 0)
        return false;
    if (m_size != 0 && !WriteLines(m_sink, std::string_view(m_data.get(), m_size))) {
        m_error = errno != 0 ? errno : EIO;
        return false;
    }
    m_size = 0;
    m_committed = 0;
    if (m_follower != nullptr)
        static_cast<void>(m_follower->Flush());
    return true;
}

LineReader::LineReader(ByteSource& source, OutputBuffer* flushFirst, std::size_t maxLine,
                       std::size_t block)
    : m_source(source), m_flushFirst(flushFirst), m_maxLine(maxLine), m_blockSize(block) {
    Reserve(m_block, std::max(kInPlaceBlocks * block, maxLine + block + kCacheLine));
}

void LineReader::Reserve(Buffer& buffer, std::size_t capacity) {
    if (capacity <= buffer.capacity)
        return;
    // Not zeroed: only the bytes read into it are ever looked at, and pages never written are
    // never taken from the system.
    buffer.data.reset(static_cast<char*>(::operator new[](capacity, std::align_val_t{kCacheLine})));
    buffer.capacity = capacity;
}

long LineReader::ReadInto(char* buffer, std::size_t size) {
    if (m_flushFirst != nullptr && m_source.WouldWait() && !m_flushFirst->Flush()) {
        m_final = Status::kWriteError;
        m_error = m_flushFirst->Error();
        return -1;
    }
    const long count = m_source.Read(buffer, size);
    if (count < 0) {
        m_final = Status::kReadError;
        m_error = errno != 0 ? errno : EIO;
        return -1;
    }
    if (count == 0)
        m_atEnd = true;
    return count;
}

bool LineReader::Refill() {
    const long count = ReadInto(m_block.data.get(), m_blockSize);
    if (count < 0)
        return false;
    m_begin = 0;
    m_end = static_cast<std::size_t>(count);
    return true;
}

LineReader::Status LineReader::NextSlowly(std::string_view& line, std::size_t from) {
    for (;;) {
        char* const data = m_block.data.get();
        const char* const begin = data + m_begin;
        if (const auto* newline =
                static_cast<const char*>(std::memchr(data + from, '\n', m_end - from))) {
            // The line's end in the block (or read on in place after it).
            const auto length = static_cast<std::size_t>(newline - begin);
            m_begin += length + 1;
            if (length > m_maxLine)
                return Status::kTooLong;
            line = std::string_view(begin, length);
            return Status::kLine;
        }
        const std::size_t available = m_end - m_begin;
        if (available > m_maxLine)
            return SkipLongLine();
        if (m_atEnd) {
            m_begin = m_end;
            if (available == 0)
                return Status::kEnd;
            line = std::string_view(begin, available);
            return Status::kLine;
        }
        if (available == 0) {
            if (!Refill())
                return m_final;
            from = 0;
            continue;
        }
        // The line runs past what was read. While the reads stay near the block's start, and
        // the next begins on a cache line (see GatherLine), it is read in place after it.
        if (m_end + m_blockSize > kInPlaceBlocks * m_blockSize || m_end % kCacheLine != 0)
            return GatherLine(begin, available, line);
        const long read = ReadInto(data + m_end, m_blockSize);
        if (read < 0)
            return m_final;
        from = m_end;
        m_end += static_cast<std::size_t>(read);
    }
}

// A line that runs past the block: its start (the part in the block) is copied aside, and the
// rest read straight after it, a block at a time, so that the rest is copied by the kernel alone.
// The start is placed so that the reads begin on a cache line (the kernel's copy into an address
// off one took five times as long: 10 us against 2 a 64 KiB read, for the same bytes). The buffer
// it was gathered in then becomes the block, from just after its newline, and the block the buffer
// for the next such line.
LineReader::Status LineReader::GatherLine(const char* start, std::size_t size,
                                          std::string_view& line) {
    // Room at once for the longest line, a block read past it, and the start's offset.
    Reserve(m_partial,
            std::max(kInPlaceBlocks * m_blockSize, m_maxLine + m_blockSize + kCacheLine));
    const std::size_t lead = (kCacheLine - size % kCacheLine) % kCacheLine;
    std::memcpy(m_partial.data.get() + lead, start, size);
    std::size_t gathered = lead + size; // the end of what was gathered, from the buffer's start
    for (;;) {
        char* const place = m_partial.data.get() + gathered;
        const long read = ReadInto(place, m_blockSize);
        if (read < 0)
            return m_final;
        const auto count = static_cast<std::size_t>(read);
        const auto* newline = static_cast<const char*>(std::memchr(place, '\n', count));
        const std::size_t length =
            newline != nullptr ? static_cast<std::size_t>(newline - place) : count;
        std::swap(m_block, m_partial);
        if (gathered - lead + length > m_maxLine) {
            // Too long: skipped from here through the block, in constant memory.
            m_begin = gathered + length;
            m_end = gathered + count;
            return SkipLongLine();
        }
        if (newline != nullptr || count == 0) {
            // The end of the line, or of the source (what was gathered is the last line).
            m_begin = newline != nullptr ? gathered + length + 1 : gathered;
            m_end = gathered + count;
            line = std::string_view(m_block.data.get() + lead, gathered - lead + length);
            return Status::kLine;
        }
        std::swap(m_block, m_partial);
        gathered += count;
    }
}

LineReader::Status LineReader::SkipLongLine() {
    for (;;) {
        const char* const begin = m_block.data.get() + m_begin;
        const std::size_t available = m_end - m_begin;
        if (const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', available))) {
            m_begin += static_cast<std::size_t>(newline - begin) + 1;
            return Status::kTooLong;
        }
        m_begin = m_end;
        if (m_atEnd)
            return Status::kTooLong;
        if (!Refill())
            return m_final;
    }
}

} // namespace cli
