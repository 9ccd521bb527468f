// SPDX-License-Identifier: MIT
#pragma once

// The base names of the command line ("dec", "hex", "bin", "oct", "none", in any case) and the
// index each stands for in the source or the target radio group.

#include <cstdint>
#include <optional>
#include <string_view>

namespace cli {

std::optional<std::int32_t> SourceIndex(std::string_view name);
std::optional<std::int32_t> TargetIndex(std::string_view name);

} // namespace cli
