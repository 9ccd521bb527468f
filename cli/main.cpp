// numerello-convert: the dialog's conversion for scripts and terminals, on the same engine.

#include "Utf8.h"
#include "convert/Conversion.h"

#include <cctype>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kProgram = "numerello-convert";
constexpr int kExitNumeral = 0;
constexpr int kExitSentinel = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: numerello-convert FROM TO NUMERAL\n"
    "       numerello-convert FROM TO -- NUMERAL\n"
    "       numerello-convert --batch\n"
    "       numerello-convert --help | --version\n"
    "\n"
    "Converts NUMERAL from base FROM to base TO and prints what Numerello's output box would\n"
    "show. FROM is one of dec, hex, bin, oct, none; TO one of bin, hex, oct, dec, none (any\n"
    "case). NUMERAL is always the third argument, even when it begins with '-'; give the empty\n"
    "numeral as \"\".\n"
    "\n"
    "Exit status: 0 for a numeral, 1 for \"Errore\", \"0000\" or \"Base !!!\", 2 for a usage "
    "error.\n"
    "\n"
    "--batch reads one request a line from standard input, FROM<TAB>TO<TAB>NUMERAL (the numeral\n"
    "is the rest of the line), and prints one output line each. All lines share one set of\n"
    "conversion fields, so a request with FROM none writes the value of the last good read, as\n"
    "in the dialog. A malformed line prints an empty line and a message on standard error, and\n"
    "makes the exit status 2; otherwise it is 0.\n";

std::string Lower(std::string_view word) {
    std::string lower(word);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The index of a base name in the order of the source radio group.
std::optional<std::int32_t> SourceIndex(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "dec")
        return CConversion::FromDec;
    if (lower == "hex")
        return CConversion::FromHex;
    if (lower == "bin")
        return CConversion::FromBin;
    if (lower == "oct")
        return CConversion::FromOct;
    if (lower == "none")
        return CConversion::kNoBase;
    return std::nullopt;
}

// The index of a base name in the order of the target radio group.
std::optional<std::int32_t> TargetIndex(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "bin")
        return CConversion::ToBin;
    if (lower == "hex")
        return CConversion::ToHex;
    if (lower == "oct")
        return CConversion::ToOct;
    if (lower == "dec")
        return CConversion::ToDec;
    if (lower == "none")
        return CConversion::kNoBase;
    return std::nullopt;
}

std::string BadSource(std::string_view name) {
    return "unknown source base '" + std::string(name) + "' (use dec, hex, bin, oct or none)";
}

std::string BadTarget(std::string_view name) {
    return "unknown target base '" + std::string(name) + "' (use bin, hex, oct, dec or none)";
}

bool IsSentinel(const Text& output) {
    return output == Text("Errore") || output == Text("0000") || output == Text("Base !!!");
}

int UsageError(const std::string& message) {
    std::cerr << kProgram << ": " << message << "; try '" << kProgram << " --help'\n";
    return kExitUsage;
}

int RunBatch() {
    std::ios::sync_with_stdio(false);
    CConversion conversion;
    std::string line;
    std::string output;
    std::uint64_t lineNumber = 0;
    bool malformed = false;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const std::string_view view = line;
        const std::size_t firstTab = view.find('\t');
        std::string problem;
        std::optional<std::int32_t> from;
        std::optional<std::int32_t> to;
        std::string_view numeral;
        if (firstTab == std::string_view::npos) {
            problem = "expected FROM<TAB>TO<TAB>NUMERAL";
        } else {
            const std::size_t secondTab = view.find('\t', firstTab + 1);
            const std::string_view fromName = view.substr(0, firstTab);
            const std::string_view toName = view.substr(
                firstTab + 1, secondTab == std::string_view::npos ? std::string_view::npos
                                                                  : secondTab - firstTab - 1);
            if (secondTab != std::string_view::npos)
                numeral = view.substr(secondTab + 1);
            from = SourceIndex(fromName);
            to = TargetIndex(toName);
            if (!from)
                problem = BadSource(fromName);
            else if (!to)
                problem = BadTarget(toName);
        }
        if (!problem.empty()) {
            std::cerr << "line " << lineNumber << ": " << problem << '\n';
            std::cout << '\n';
            malformed = true;
            continue;
        }
        conversion.m_strInput = DecodeUtf8(numeral);
        conversion.m_nFromBase = *from;
        conversion.m_nToBase = *to;
        conversion.Convert();
        output = EncodeUtf8(conversion.m_strOutput);
        output.push_back('\n');
        std::cout << output;
    }
    std::cout.flush();
    return malformed ? kExitUsage : kExitNumeral;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        const std::string_view option = argv[1];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--version") {
            std::cout << kProgram << " 1.0.0.1\n";
            return 0;
        }
        if (option == "--batch")
            return RunBatch();
    }
    if (argc < 2)
        return UsageError("missing FROM, TO and NUMERAL");
    const std::optional<std::int32_t> from = SourceIndex(argv[1]);
    if (!from) {
        if (std::string_view(argv[1]).starts_with("-"))
            return UsageError("unknown option '" + std::string(argv[1]) + "'");
        return UsageError(BadSource(argv[1]));
    }
    if (argc < 3)
        return UsageError("missing TO and NUMERAL");
    const std::optional<std::int32_t> to = TargetIndex(argv[2]);
    if (!to)
        return UsageError(BadTarget(argv[2]));
    // The numeral is the third argument whatever it looks like; "--" may stand before it.
    int numeralIndex = 3;
    if (argc == 5 && std::string_view(argv[3]) == "--")
        numeralIndex = 4;
    if (argc <= numeralIndex)
        return UsageError("missing NUMERAL (give the empty numeral as \"\")");
    if (argc > numeralIndex + 1)
        return UsageError("unexpected argument '" + std::string(argv[numeralIndex + 1]) + "'");

    CConversion conversion;
    conversion.m_strInput = DecodeUtf8(argv[numeralIndex]);
    conversion.m_nFromBase = *from;
    conversion.m_nToBase = *to;
    conversion.Convert();
    std::cout << EncodeUtf8(conversion.m_strOutput) << '\n';
    return IsSentinel(conversion.m_strOutput) ? kExitSentinel : kExitNumeral;
}
