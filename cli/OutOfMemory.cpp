// SPDX-License-Identifier: MIT
#include "OutOfMemory.h"

#include "CommandLine.h"

#include <unistd.h>

namespace cli {

namespace {

OutputBuffer* g_output = nullptr;
OutputBuffer* g_errors = nullptr;

} // namespace

OutOfMemoryScope::OutOfMemoryScope(OutputBuffer& output, OutputBuffer& errors) noexcept
    : m_previousOutput(g_output), m_previousErrors(g_errors) {
    g_output = &output;
    g_errors = &errors;
}

OutOfMemoryScope::~OutOfMemoryScope() {
    g_output = m_previousOutput;
    g_errors = m_previousErrors;
}

void OutOfMemory() noexcept {
    // Once only: a failure on the way here (there is none that allocates) must not come back.
    static bool reported = false;
    if (!reported) {
        reported = true;
        if (g_output != nullptr) {
            g_output->TruncateToCommitted();
            static_cast<void>(g_output->Flush()); // flushes the errors after it
        }
        if (g_errors != nullptr)
            static_cast<void>(g_errors->Flush());
        FdSink err(STDERR_FILENO);
        static_cast<void>(WriteLines(err, "numerello-convert: out of memory\n"));
    }
    ::_exit(kExitIo);
}

} // namespace cli
