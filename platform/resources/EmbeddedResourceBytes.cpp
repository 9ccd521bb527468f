// SPDX-License-Identifier: MIT
#include "EmbeddedResourceBytes.h"

#include <cstddef>

// The resource bytes come from the resources object. Weak, so that programs and tests without
// it link and simply find no resources.
#if defined(__EMSCRIPTEN__)
// In WebAssembly they are an array with its size (res/EmbedBytes.cmake).
extern "C" {
extern const unsigned char numerello_resources_data[] __attribute__((weak));
extern const std::size_t numerello_resources_size __attribute__((weak));
}

std::span<const std::uint8_t> EmbeddedResourceBytes() {
    if (numerello_resources_data == nullptr || &numerello_resources_size == nullptr)
        return {};
    return {numerello_resources_data, numerello_resources_size};
}
#else
// Elsewhere two symbols stand around them in the .rsrc section (res/ResourceSection.cpp).
extern "C" {
extern const unsigned char numerello_resources_begin[] __attribute__((weak));
extern const unsigned char numerello_resources_end[] __attribute__((weak));
}

std::span<const std::uint8_t> EmbeddedResourceBytes() {
    if (numerello_resources_begin == nullptr || numerello_resources_end == nullptr)
        return {};
    return {numerello_resources_begin, numerello_resources_end};
}
#endif
