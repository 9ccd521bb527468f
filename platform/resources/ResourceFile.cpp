// SPDX-License-Identifier: MIT
#include "ResourceFile.h"

#include "ByteReader.h"

// Splits a compiled resource file into entries and picks one by type, name and language. The
// ResourceFile constructor steps from header to header, reading both names with ReadResourceName,
// and Find scans the entries in file order. Entries hold spans into the caller's bytes, not
// copies, so those bytes must outlive the ResourceFile and the results of Find.
ResourceName ReadResourceName(ByteReader& reader) {
    ResourceName name;
    const std::uint16_t first = reader.U16();
    if (first == 0xFFFF) {
        name.ordinal = reader.U16();
    } else if (first != 0) {
        name.name.push_back(static_cast<char16_t>(first));
        name.name += reader.String16();
    }
    return name;
}

ResourceFile::ResourceFile(std::span<const std::uint8_t> bytes) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        ByteReader header(bytes.subspan(offset));
        const std::uint32_t dataSize = header.U32();
        const std::uint32_t headerSize = header.U32();
        // Each test guards the next: headerSize is known to fit before it is subtracted, so the
        // unsigned remainder cannot wrap.
        if (!header.Ok() || headerSize < 16 || headerSize > bytes.size() - offset ||
            dataSize > bytes.size() - offset - headerSize)
            break;
        ByteReader fields(bytes.subspan(offset + 8, headerSize - 8));
        ResourceEntry entry;
        entry.type = ReadResourceName(fields);
        entry.name = ReadResourceName(fields);
        // The names are aligned within the header, which starts at a multiple of four.
        fields.AlignTo4();
        fields.U32(); // data version
        fields.U16(); // memory flags
        entry.language = fields.U16();
        fields.U32(); // version
        fields.U32(); // characteristics
        if (!fields.Ok())
            break;
        entry.data = bytes.subspan(offset + headerSize, dataSize);
        // The leading empty entry (type 0, name 0, no data) only marks the 32-bit format.
        if (!(entry.type.Is(0) && entry.name.Is(0)))
            m_entries.push_back(entry);
        const std::size_t next = offset + headerSize + dataSize;
        // Rounds up to a multiple of four: 45 becomes 48, and 48 stays. Past the last entry this
        // may exceed the size, which ends the loop.
        offset = next + (4 - next % 4) % 4;
    }
}

std::optional<std::span<const std::uint8_t>>
ResourceFile::Find(std::uint16_t type, std::uint16_t id, std::uint16_t language) const {
    const ResourceEntry* neutral = nullptr;
    const ResourceEntry* any = nullptr;
    for (const auto& entry : m_entries) {
        if (!entry.type.Is(type) || !entry.name.Is(id))
            continue;
        // An exact language wins at once; the fallbacks count only after the whole scan, since a
        // better match may come later.
        if (entry.language == language)
            return entry.data;
        if (entry.language == 0 && neutral == nullptr)
            neutral = &entry;
        if (any == nullptr)
            any = &entry;
    }
    if (neutral != nullptr)
        return neutral->data;
    if (any != nullptr)
        return any->data;
    return std::nullopt;
}
