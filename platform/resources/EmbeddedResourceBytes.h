// SPDX-License-Identifier: MIT
#pragma once

// The compiled resource file that the executable carries in its .rsrc section.

#include <cstdint>
#include <span>

// An empty span when the program was linked without the resources object.
std::span<const std::uint8_t> EmbeddedResourceBytes();
