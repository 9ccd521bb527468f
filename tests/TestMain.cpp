// SPDX-License-Identifier: MIT
// The GoogleTest programs' entry: the floating-point environment the programs' own entries set,
// then the tests. (A build with -ffast-math in its flags starts with flush-to-zero on.)

#include "SkipRecorder.h"
#include "platform/text/FloatEnvironment.h"

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!numbers::UseIeeeArithmetic()) {
        std::fputs("the floating-point environment cannot be set to IEEE 754 defaults\n", stderr);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    SkipRecorder::Install();
    return RUN_ALL_TESTS();
}
