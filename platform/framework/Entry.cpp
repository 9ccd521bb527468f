// SPDX-License-Identifier: MIT
// The process entry of a framework program: the four start values, then the framework's entry.
// The command line is passed on as the start value it is; nothing in the program reads it.

#include "ModuleState.h"
#include "WinApp.h"
#include "platform/text/FloatEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // Before anything computes: the arithmetic every conversion is defined in.
    if (!numbers::UseIeeeArithmetic()) {
        std::fputs("numerello: this processor's floating-point arithmetic cannot be set to "
                   "IEEE 754 round-to-nearest with subnormal numbers\n",
                   stderr);
        return 1;
    }
    if (argc > 0 && argv[0] != nullptr) {
        const std::string path = argv[0];
        AfxGetModuleState().programName = path.substr(path.find_last_of('/') + 1);
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    constexpr int kShowNormal = 1;
    const int code = FrameworkMain(nullptr, nullptr, commandLine.data(), kShowNormal);
#if defined(__EMSCRIPTEN__)
    // In a web page main returns after the modal run has suspended it, and the runtime does
    // not end by itself then: the static objects' destructors and the page's end follow exit.
    std::exit(code);
#endif
    return code;
}
