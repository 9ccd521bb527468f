// SPDX-License-Identifier: MIT
// numerello-convert: the dialog's conversion for scripts and terminals, on the same engine.

#include "CommandLine.h"
#include "platform/text/FloatEnvironment.h"

#include <new>
#include <string_view>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    cli::FdSource in(STDIN_FILENO);
    cli::FdSink out(STDOUT_FILENO);
    cli::FdSink err(STDERR_FILENO);
    if (!numbers::UseIeeeArithmetic()) {
        static_cast<void>(err.WriteAll("numerello-convert: this processor's floating-point "
                                       "arithmetic cannot be set to IEEE 754 round-to-nearest "
                                       "with subnormal numbers\n"));
        return cli::kExitIo;
    }
    try {
        const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return cli::RunCommandLine(args, cli::Streams{in, out, err});
    } catch (const std::bad_alloc&) {
        // A fixed text through write(2): nothing here may allocate. (A batch has written what
        // it had converted before this.)
        static_cast<void>(err.WriteAll("numerello-convert: out of memory\n"));
        return cli::kExitIo;
    }
}
