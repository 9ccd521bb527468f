// SPDX-License-Identifier: MIT
#pragma once

// std::bit_cast by the compiler's built-in, which g++ and clang both have: the C++ library of
// Debian's emscripten (3.1.6) has no std::bit_cast.

#include <type_traits>

template <class To, class From> constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
