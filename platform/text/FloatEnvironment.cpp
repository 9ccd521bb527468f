// SPDX-License-Identifier: MIT
#include "FloatEnvironment.h"

#include <cfenv>

#if (defined(__SSE2__) || defined(__x86_64__)) && !defined(__EMSCRIPTEN__)
#define NUMERELLO_SSE_CONTROL 1
#include <xmmintrin.h>
#endif

namespace numbers {
namespace {

// Through volatile objects, so that each operation happens at run time in the environment that
// is set, and not in the compiler's.
volatile double gSmallest = 0x1p-1074;
volatile double gOne = 1.0;
volatile double gHalfUlp = 0x1p-53;
volatile double gThreeHalfUlps = 0x1.8p-52;

} // namespace

bool KeepsSubnormals() noexcept {
    const double smallest = gSmallest;
    // Flush-to-zero makes the product zero; denormals-are-zero makes the operand zero already.
    const double product = smallest * gOne;
    return product != 0.0 && product == smallest && product / gOne != 0.0;
}

bool RoundsToNearest() noexcept {
    const double one = gOne;
    // Three ties, each rounded to the neighbour with an even last bit: 1 + 2^-53 to 1,
    // 1 + 2^-52 + 2^-53 to 1 + 2^-51, -1 - 2^-53 to -1. Rounding upwards gives 1 + 2^-52 for the
    // first, towards zero 1 + 2^-52 for the second, downwards -1 - 2^-52 for the third.
    const double first = one + gHalfUlp;
    const double second = one + gThreeHalfUlps;
    const double negative = -one - gHalfUlp;
    return first == 1.0 && second == 1.0 + 0x1p-51 && negative == -1.0;
}

bool UseIeeeArithmetic() noexcept {
    // FE_DFL_ENV is the C library's default: rounding to nearest, exceptions masked and, in
    // glibc on x86-64, AArch64, 32-bit ARM, POWER, s390x and RISC-V, flush-to-zero off.
    std::fesetenv(FE_DFL_ENV);
#if defined(NUMERELLO_SSE_CONTROL)
    // On x86 the SSE control register's flush-to-zero (bit 15) and denormals-are-zero (bit 6)
    // are cleared explicitly as well: not every C library's default environment touches them.
    _mm_setcsr(_mm_getcsr() & ~0x8040U);
#endif
    return KeepsSubnormals() && RoundsToNearest();
}

} // namespace numbers
