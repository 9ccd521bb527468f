// SPDX-License-Identifier: MIT
#include "BaseNames.h"

#include "convert/Conversion.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace cli {

namespace {

enum class Name { kDec, kHex, kBin, kOct, kNone, kUnknown };

// The bytes of a short name as one little-endian word, with bit 0x20 set in each: that maps
// "A"-"Z" onto "a"-"z", and no other byte onto a lower-case letter (b | 0x20 lies in 0x61-0x7A
// only for b in 0x41-0x5A or 0x61-0x7A), so a name matches a lower-case word exactly when its
// letters do, whatever their case. It spares a batch line the letter-by-letter comparison
// (bench/instructions.sh counts a line); BaseNamesTest holds it against that plain rule for
// every three-byte name.
constexpr std::uint32_t Folded(std::string_view name) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i]) | 0x20U) << (8 * i);
    return word;
}

// A three-letter name by its folded word, from a table of eight slots: the slot is the top three
// bits of the word times 885 (mod 2^32), which differs for the four names (the static_assert
// below), so one comparison with the slot's word tells the name, with no chain of branches.
constexpr std::uint32_t SlotOf(std::uint32_t folded) {
    return (folded * 885U) >> 29;
}
struct NameSlot {
    std::uint32_t folded = 0; // no folded name is 0: every byte of one has bit 0x20
    Name name = Name::kUnknown;
};
constexpr std::array<NameSlot, 8> kThreeLetterSlots = [] {
    std::array<NameSlot, 8> slots{};
    const NameSlot names[] = {{Folded("dec"), Name::kDec},
                              {Folded("hex"), Name::kHex},
                              {Folded("bin"), Name::kBin},
                              {Folded("oct"), Name::kOct}};
    for (const NameSlot& entry : names)
        slots[SlotOf(entry.folded)] = entry;
    return slots;
}();
static_assert(kThreeLetterSlots[SlotOf(Folded("dec"))].name == Name::kDec &&
              kThreeLetterSlots[SlotOf(Folded("hex"))].name == Name::kHex &&
              kThreeLetterSlots[SlotOf(Folded("bin"))].name == Name::kBin &&
              kThreeLetterSlots[SlotOf(Folded("oct"))].name == Name::kOct);

Name ClassifyThree(std::uint32_t folded) {
    const NameSlot& slot = kThreeLetterSlots[SlotOf(folded)];
    return slot.folded == folded ? slot.name : Name::kUnknown;
}

// By length and letters, without building a lower-case copy: the names are short ASCII words.
Name Classify(std::string_view name) {
    if (name.size() == 4)
        return Folded(name) == Folded("none") ? Name::kNone : Name::kUnknown;
    if (name.size() != 3)
        return Name::kUnknown;
    return ClassifyThree(Folded(name));
}

// The index each name stands for, in the order of Name, per group.
constexpr std::int32_t kSourceIndices[] = {CConversion::FromDec, CConversion::FromHex,
                                           CConversion::FromBin, CConversion::FromOct,
                                           CConversion::kNoBase};
constexpr std::int32_t kTargetIndices[] = {CConversion::ToDec, CConversion::ToHex,
                                           CConversion::ToBin, CConversion::ToOct,
                                           CConversion::kNoBase};

std::optional<std::int32_t> IndexIn(const std::int32_t (&indices)[5], std::string_view name) {
    const Name kind = Classify(name);
    if (kind == Name::kUnknown)
        return std::nullopt;
    return indices[static_cast<std::size_t>(kind)];
}

} // namespace

std::optional<NamePair> ThreeLetterNames(std::string_view line) {
    if (line.size() < 8 || line[3] != '\t' || line[7] != '\t')
        return std::nullopt;
    // The two names side by side in one little-endian word of the first eight bytes, each byte
    // then folded as Folded does.
    std::uint64_t word;
    std::memcpy(&word, line.data(), sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    word |= 0x2020202020202020U;
    const Name from = ClassifyThree(static_cast<std::uint32_t>(word & 0xFFFFFFU));
    const Name to = ClassifyThree(static_cast<std::uint32_t>((word >> 32) & 0xFFFFFFU));
    if (from == Name::kUnknown || to == Name::kUnknown)
        return std::nullopt;
    return NamePair{kSourceIndices[static_cast<std::size_t>(from)],
                    kTargetIndices[static_cast<std::size_t>(to)]};
}

std::optional<std::int32_t> SourceIndex(std::string_view name) {
    return IndexIn(kSourceIndices, name);
}

std::optional<std::int32_t> TargetIndex(std::string_view name) {
    return IndexIn(kTargetIndices, name);
}

bool IsAllTargets(std::string_view name) {
    return name.size() == 3 && Folded(name) == Folded("all");
}

std::span<const NamedTarget> AllTargets() {
    static constexpr NamedTarget kTargets[] = {{"bin", CConversion::ToBin},
                                               {"hex", CConversion::ToHex},
                                               {"oct", CConversion::ToOct},
                                               {"dec", CConversion::ToDec}};
    return kTargets;
}

} // namespace cli
