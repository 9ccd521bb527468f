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

} // namespace

std::optional<std::int32_t> SourceIndex(std::string_view name) {
    switch (Classify(name)) {
    case Name::kDec:
        return CConversion::FromDec;
    case Name::kHex:
        return CConversion::FromHex;
    case Name::kBin:
        return CConversion::FromBin;
    case Name::kOct:
        return CConversion::FromOct;
    case Name::kNone:
        return CConversion::kNoBase;
    case Name::kUnknown:
        break;
    }
    return std::nullopt;
}

std::optional<std::int32_t> TargetIndex(std::string_view name) {
    switch (Classify(name)) {
    case Name::kBin:
        return CConversion::ToBin;
    case Name::kHex:
        return CConversion::ToHex;
    case Name::kOct:
        return CConversion::ToOct;
    case Name::kDec:
        return CConversion::ToDec;
    case Name::kNone:
        return CConversion::kNoBase;
    case Name::kUnknown:
        break;
    }
    return std::nullopt;
}
