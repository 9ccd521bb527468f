// The arguments of numerello-convert: which mode runs, and the single request.

#include "CommandLine.h"

#include "BaseNames.h"
#include "Explain.h"
#include "Utf8.h"
#include "convert/Conversion.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: numerello-convert FROM TO NUMERAL\n"
    "       numerello-convert FROM TO -- NUMERAL\n"
    "       numerello-convert --batch\n"
    "       numerello-convert --explain | --json  FROM TO [--] NUMERAL | --batch\n"
    "       numerello-convert --help | --version\n"
    "\n"
    "Converts NUMERAL from base FROM to base TO and prints what Numerello's output box would\n"
    "show. FROM is one of dec, hex, bin, oct, none; TO one of bin, hex, oct, dec, none (any\n"
    "case). NUMERAL is always the third argument, even when it begins with '-'; give the empty\n"
    "numeral as \"\".\n"
    "\n"
    "--batch reads one request a line from standard input, FROM<TAB>TO<TAB>NUMERAL (the numeral\n"
    "is the rest of the line, at most 1048576 bytes), and prints one output line each. All\n"
    "lines share one set of conversion fields, so a request with FROM none writes the value of\n"
    "the last good read, as in the dialog. A malformed line prints an empty line and a message\n"
    "on standard error, and the batch goes on.\n"
    "\n"
    "--explain tells, in labelled lines, what the input became and why the output looks as it\n"
    "does: the value (shortest decimal, every digit, hexadecimal form, IEEE 754 fields), whether\n"
    "the numeral is represented exactly, whether \"%f\" rounded, whether the fraction was cut;\n"
    "or why the read failed. --json gives the same facts as one JSON object a request. With\n"
    "--batch: a block a request (a blank line between), or one object a line.\n"
    "\n"
    "  numerello-convert --explain dec bin 0.1\n"
    "  numerello-convert --explain hex dec FFFFFFFF\n"
    "\n"
    "Exit status:\n"
    "  0  a numeral (--batch: every line was well formed)\n"
    "  1  \"Errore\", \"0000\" or \"Base !!!\"\n"
    "  2  a usage error (--batch: a malformed line)\n"
    "  3  the input could not be read or the output not written\n";

constexpr std::string_view kVersion = "numerello-convert 1.0.0.1\n";

int UsageError(ByteSink& err, const std::string& message) {
    Report(err,
           std::string(kProgram) + ": " + message + "; try '" + std::string(kProgram) + " --help'");
    return kExitUsage;
}

int WriteFailure(ByteSink& err) {
    Report(err, std::string(kProgram) + ": cannot write the output: " + std::strerror(errno));
    return kExitIo;
}

// Writes a whole text and reports a failure; answers status, or kExitIo.
int WriteOut(const Streams& streams, std::string_view text, int status) {
    if (!streams.out.WriteAll(text))
        return WriteFailure(streams.err);
    return status;
}

std::string Quoted(std::string_view argument) {
    // Appended, not "'" + text: GCC 12 at -O3 warns falsely (-Wrestrict) inside libstdc++ on
    // operator+(const char*, std::string&&) (GCC bug 105329).
    std::string quoted = "'";
    quoted += Printable(argument);
    quoted += '\'';
    return quoted;
}

int SingleRequest(std::span<const std::string_view> args, const Streams& streams, Form form) {
    const std::optional<std::int32_t> from = SourceIndex(args[0]);
    if (!from) {
        if (args[0].starts_with("-"))
            return UsageError(streams.err, "unknown option " + Quoted(args[0]));
        return UsageError(streams.err, "unknown source base " + Quoted(args[0]) +
                                           " (use dec, hex, bin, oct or none)");
    }
    if (args.size() < 2)
        return UsageError(streams.err, "missing TO and NUMERAL");
    const std::optional<std::int32_t> to = TargetIndex(args[1]);
    if (!to)
        return UsageError(streams.err, "unknown target base " + Quoted(args[1]) +
                                           " (use bin, hex, oct, dec or none)");
    // The numeral is the third argument whatever it looks like; "--" may stand before it.
    std::size_t numeralIndex = 2;
    if (args.size() >= 4 && args[2] == "--")
        numeralIndex = 3;
    if (args.size() <= numeralIndex)
        return UsageError(streams.err, "missing NUMERAL (give the empty numeral as \"\")");
    if (args.size() > numeralIndex + 1)
        return UsageError(streams.err, "unexpected argument " + Quoted(args[numeralIndex + 1]));

    CConversion conversion;
    if (form != Form::kPlain) {
        std::string text = ExplainRequest(
            conversion, {args[numeralIndex], args[0], args[1], *from, *to}, form == Form::kJson);
        text.push_back('\n');
        return WriteOut(streams, text,
                        CConversion::IsSentinel(conversion.m_strOutput) ? kExitSentinel
                                                                        : kExitNumeral);
    }
    DecodeUtf8(args[numeralIndex], conversion.m_strInput);
    conversion.m_nFromBase = *from;
    conversion.m_nToBase = *to;
    conversion.Convert();
    std::string line = EncodeUtf8(conversion.m_strOutput);
    line.push_back('\n');
    return WriteOut(streams, line,
                    CConversion::IsSentinel(conversion.m_strOutput) ? kExitSentinel : kExitNumeral);
}

} // namespace

void Report(ByteSink& err, std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    static_cast<void>(err.WriteAll(text));
}

int RunCommandLine(std::span<const std::string_view> args, const Streams& streams) {
    // --explain and --json stand first, before --batch or the request.
    Form form = Form::kPlain;
    while (!args.empty() && (args[0] == "--explain" || args[0] == "--json")) {
        const Form chosen = args[0] == "--json" ? Form::kJson : Form::kExplain;
        if (form != Form::kPlain && form != chosen)
            return UsageError(streams.err, "--explain and --json exclude each other");
        form = chosen;
        args = args.subspan(1);
    }
    if (args.empty())
        return UsageError(streams.err, "missing FROM, TO and NUMERAL");
    const std::string_view first = args[0];
    const bool help = first == "--help" || first == "-h";
    if (help || first == "--version" || first == "--batch") {
        if (args.size() > 1)
            return UsageError(streams.err, "unexpected argument " + Quoted(args[1]));
        if (first == "--batch")
            return RunBatch(streams, form);
        if (form != Form::kPlain)
            return UsageError(streams.err, Quoted(first) + " takes no --explain or --json");
        if (help)
            return WriteOut(streams, kUsage, kExitNumeral);
        return WriteOut(streams, kVersion, kExitNumeral);
    }
    return SingleRequest(args, streams, form);
}

} // namespace cli
