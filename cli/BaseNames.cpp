#include "BaseNames.h"

#include "convert/Conversion.h"

namespace {

enum class Name { kDec, kHex, kBin, kOct, kNone, kUnknown };

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// By length and letters, without building a lower-case copy: the names are short ASCII words.
Name Classify(std::string_view name) {
    if (name.size() == 4)
        return Lower(name[0]) == 'n' && Lower(name[1]) == 'o' && Lower(name[2]) == 'n' &&
                       Lower(name[3]) == 'e'
                   ? Name::kNone
                   : Name::kUnknown;
    if (name.size() != 3)
        return Name::kUnknown;
    const char second = Lower(name[1]);
    const char third = Lower(name[2]);
    switch (Lower(name[0])) {
    case 'd':
        return second == 'e' && third == 'c' ? Name::kDec : Name::kUnknown;
    case 'h':
        return second == 'e' && third == 'x' ? Name::kHex : Name::kUnknown;
    case 'b':
        return second == 'i' && third == 'n' ? Name::kBin : Name::kUnknown;
    case 'o':
        return second == 'c' && third == 't' ? Name::kOct : Name::kUnknown;
    default:
        return Name::kUnknown;
    }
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

std::optional<std::int32_t> SourceIndex(std::string_view name) {
    return IndexIn(kSourceIndices, name);
}

std::optional<std::int32_t> TargetIndex(std::string_view name) {
    return IndexIn(kTargetIndices, name);
}
