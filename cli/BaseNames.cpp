#include "BaseNames.h"

#include "convert/Conversion.h"

namespace {

enum class Name { kDec, kHex, kBin, kOct, kNone, kUnknown };

// Compares without building a lower-case copy: the names are short ASCII words.
bool EqualsLower(std::string_view given, std::string_view lower) {
    if (given.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const char c = given[i];
        if (static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != lower[i])
            return false;
    }
    return true;
}

Name Classify(std::string_view name) {
    if (EqualsLower(name, "dec"))
        return Name::kDec;
    if (EqualsLower(name, "hex"))
        return Name::kHex;
    if (EqualsLower(name, "bin"))
        return Name::kBin;
    if (EqualsLower(name, "oct"))
        return Name::kOct;
    if (EqualsLower(name, "none"))
        return Name::kNone;
    return Name::kUnknown;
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
