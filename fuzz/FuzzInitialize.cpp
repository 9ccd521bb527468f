// SPDX-License-Identifier: MIT
// Every fuzz target's start: the floating-point environment the programs' own entries set.

#include "platform/text/FloatEnvironment.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!numbers::UseIeeeArithmetic()) {
        std::fputs("the floating-point environment cannot be set to IEEE 754 defaults\n", stderr);
        std::abort();
    }
    return 0;
}
