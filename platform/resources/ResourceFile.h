// SPDX-License-Identifier: MIT
#pragma once

// Looks resources up by type, id and language in a compiled resource file (the 32-bit .res
// format: one header and one block of data for each resource, each aligned to four bytes). A
// truncated or malformed entry ends the file there: it and everything after it are not found.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A resource type or name: a 16-bit ordinal or a string.
struct ResourceName {
    std::optional<std::uint16_t> ordinal;
    std::u16string name;

    bool Is(std::uint16_t value) const { return ordinal == value; }
};

class ByteReader;

// Reads a name-or-ordinal field: 0xFFFF and a 16-bit ordinal, 0x0000 for none (an empty name),
// or a zero-terminated UTF-16 string.
ResourceName ReadResourceName(ByteReader& reader);

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data;
};

namespace ResourceType {
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kDialog = 5;
constexpr std::uint16_t kIconGroup = 14;
constexpr std::uint16_t kVersion = 16;
} // namespace ResourceType

constexpr std::uint16_t kItalian = 0x0410;

class ResourceFile {
public:
    ResourceFile() = default;
    explicit ResourceFile(std::span<const std::uint8_t> bytes);

    // The data of the resource with this type and id: in the given language if there is one,
    // else in the neutral language (0), else in the first language filed.
    std::optional<std::span<const std::uint8_t>> Find(std::uint16_t type, std::uint16_t id,
                                                      std::uint16_t language = kItalian) const;

    const std::vector<ResourceEntry>& Entries() const { return m_entries; }

private:
    std::vector<ResourceEntry> m_entries;
};
