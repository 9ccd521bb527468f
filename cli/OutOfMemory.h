// SPDX-License-Identifier: MIT
#pragma once

// What numerello-convert does when memory runs out, from any allocation on, the C++ runtime's
// own before main included: the whole answers a running batch has made still go out (never a
// part of one), then the one line "numerello-convert: out of memory" on standard error, then exit
// status 3. Nothing on that way allocates, and nothing throws: a std::bad_alloc needs memory of
// its own, which the runtime's emergency pool may not have (it is allocated at start-up too).
// The program's operator new (main.cpp) calls OutOfMemory when malloc fails.

#include "Streams.h"

namespace cli {

[[noreturn]] void OutOfMemory() noexcept;

// The batch's output and error buffers, whose whole answers and messages OutOfMemory writes
// first, while the scope lasts.
class OutOfMemoryScope {
public:
    OutOfMemoryScope(OutputBuffer& output, OutputBuffer& errors) noexcept;
    ~OutOfMemoryScope();
    OutOfMemoryScope(const OutOfMemoryScope&) = delete;
    OutOfMemoryScope& operator=(const OutOfMemoryScope&) = delete;

private:
    OutputBuffer* m_previousOutput;
    OutputBuffer* m_previousErrors;
};

} // namespace cli
