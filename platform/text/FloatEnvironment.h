// SPDX-License-Identifier: MIT
#pragma once

// The floating-point environment the engine's arithmetic needs: rounding to nearest, subnormal
// numbers kept (no flush-to-zero, no denormals-are-zero), every exception masked.
//
// A program can be started in another one without knowing: a link with -ffast-math, -Ofast or
// -funsafe-math-optimizations adds GCC's crtfastmath.o, whose constructor turns on flush-to-zero
// (and, on x86, denormals-are-zero) before main; a parent process or a library may change the
// rounding mode. Every program's entry therefore calls UseIeeeArithmetic() first.

namespace numbers {

// Sets the default IEEE 754 environment for the calling thread (threads started later inherit
// it) and checks, with operations the compiler cannot fold, that subnormals survive and that
// rounding is to nearest. Answers false when the processor does not do so even then.
bool UseIeeeArithmetic() noexcept;

// What the check saw, for tests: whether the smallest subnormal survives a load and a
// multiplication by one, and whether a tie rounds to even.
bool KeepsSubnormals() noexcept;
bool RoundsToNearest() noexcept;

} // namespace numbers
