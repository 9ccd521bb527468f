#include "EmbeddedResourceBytes.h"

// The two symbols around the resource bytes come from the resources object. Weak, so that
// programs and tests without it link and simply find no resources.
extern "C" {
extern const unsigned char numerello_resources_begin[] __attribute__((weak));
extern const unsigned char numerello_resources_end[] __attribute__((weak));
}

std::span<const std::uint8_t> EmbeddedResourceBytes() {
    if (numerello_resources_begin == nullptr || numerello_resources_end == nullptr)
        return {};
    return {numerello_resources_begin, numerello_resources_end};
}
