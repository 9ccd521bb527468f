// SPDX-License-Identifier: MIT
#pragma once

// The base names of the command line ("dec", "hex", "bin", "oct", "none", in any case) and the
// index each stands for in the source or the target radio group.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cli {

std::optional<std::int32_t> SourceIndex(std::string_view name);
std::optional<std::int32_t> TargetIndex(std::string_view name);

// "all" (any case): the target that stands for every base, one request each, in the order of
// AllTargets (the dialog's: bin, hex, oct, dec).
bool IsAllTargets(std::string_view name);
struct NamedTarget {
    std::string_view name;
    std::int32_t index;
};
std::span<const NamedTarget> AllTargets();

// The source and target index of a line that starts with two known three-letter names, each
// followed by a tab ("dec<TAB>hex<TAB>..."), the usual batch line: both names read at once.
// Nullopt for any other line, which is then read name by name.
struct NamePair {
    std::int32_t from;
    std::int32_t to;
};
std::optional<NamePair> ThreeLetterNames(std::string_view line);

} // namespace cli
