// SPDX-License-Identifier: MIT
// The arguments of numerello-convert: which mode runs, and the single request.

#include "CommandLine.h"

#include "BaseNames.h"
#include "Explain.h"
#include "convert/Conversion.h"
#include "platform/text/Utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace cli {

using namespace text; // the UTF-8 codec and the escaping of messages and JSON

namespace {

constexpr std::string_view kUsage =
    "Usage: numerello-convert [--explain | --json] FROM TO [--] NUMERAL\n"
    "       numerello-convert [--explain | --json] --batch\n"
    "       numerello-convert --help | --version\n"
    "\n"
    "Converts NUMERAL from base FROM to base TO and prints what Numerello's output box would\n"
    "show. FROM is one of dec, hex, bin, oct, none; TO one of bin, hex, oct, dec, none (any\n"
    "case). Options may stand anywhere; '--' ends them. NUMERAL is the third argument, even\n"
    "when it begins with '-'; give the empty numeral as \"\".\n"
    "\n"
    "The conversion chooses deliberately: a second point, or a value beyond the double range\n"
    "(above 1.797e+308), gives \"Errore\"; integer parts of 2^31 and more are written exactly;\n"
    "before any good read, the value is +0 (what FROM none then writes).\n"
    "\n"
    "--batch reads one request a line from standard input, FROM<TAB>TO<TAB>NUMERAL (the numeral\n"
    "is the rest of the line, at most 1048576 bytes), and prints one output line each. All\n"
    "lines share one set of conversion fields, so a request with FROM none writes the value of\n"
    "the last good read, as in the dialog. A malformed line prints an empty line and a message\n"
    "on standard error, and the batch goes on.\n"
    "\n"
    "--explain tells, in labelled lines, what the input became and why the output looks as it\n"
    "does: the value (shortest decimal, every digit, hexadecimal form, IEEE 754 fields), whether\n"
    "the numeral is represented exactly (numeral - double, computed exactly and rounded half to\n"
    "even to four significant digits), whether \"%f\" rounded, whether the fraction was cut; or\n"
    "why the read failed. --json gives the same facts as one JSON object a request. With\n"
    "--batch: a block a request (a blank line between), or one object a line.\n"
    "\n"
    "  numerello-convert --explain dec bin 0.1\n"
    "  numerello-convert hex dec FFFFFFFF --json\n"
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
    if (!WriteLines(streams.out, text))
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
    if (!from)
        return UsageError(streams.err, "unknown source base " + Quoted(args[0]) +
                                           " (use dec, hex, bin, oct or none)");
    if (args.size() < 2)
        return UsageError(streams.err, "missing TO and NUMERAL");
    const std::optional<std::int32_t> to = TargetIndex(args[1]);
    if (!to)
        return UsageError(streams.err, "unknown target base " + Quoted(args[1]) +
                                           " (use bin, hex, oct, dec or none)");
    if (args.size() < 3)
        return UsageError(streams.err, "missing NUMERAL (give the empty numeral as \"\")");
    if (args.size() > 3)
        return UsageError(streams.err, "unexpected argument " + Quoted(args[3]));
    const std::string_view numeral = args[2];

    CConversion conversion;
    if (form != Form::kPlain) {
        std::string text = ExplainRequest(conversion, {numeral, args[0], args[1], *from, *to},
                                          form == Form::kJson);
        text.push_back('\n');
        return WriteOut(streams, text,
                        CConversion::IsSentinel(conversion.m_strOutput) ? kExitSentinel
                                                                        : kExitNumeral);
    }
    DecodeUtf8(numeral, conversion.m_strInput);
    conversion.m_nFromBase = *from;
    conversion.m_nToBase = *to;
    conversion.Convert();
    std::string line = EncodeUtf8(conversion.m_strOutput);
    line.push_back('\n');
    return WriteOut(streams, line,
                    CConversion::IsSentinel(conversion.m_strOutput) ? kExitSentinel : kExitNumeral);
}

// The arguments sorted into options and the positional FROM TO NUMERAL. Options stand anywhere,
// as getopt_long takes them; "--" ends them. The third positional argument is the numeral
// whatever it looks like ("-5"), unless it is one of the options.
struct Arguments {
    Form form = Form::kPlain;
    bool batch = false;
    std::string_view informational; // "--help", "-h" or "--version"; empty when none
    std::vector<std::string_view> positional;
    std::string problem; // a usage error; empty when none
};

Arguments Sort(std::span<const std::string_view> args) {
    Arguments sorted;
    bool optionsEnded = false;
    for (const std::string_view argument : args) {
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            sorted.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--explain" || argument == "--json") {
            const Form chosen = argument == "--json" ? Form::kJson : Form::kExplain;
            if (sorted.form != Form::kPlain && sorted.form != chosen && sorted.problem.empty())
                sorted.problem = "--explain and --json exclude each other";
            sorted.form = chosen;
        } else if (argument == "--batch") {
            sorted.batch = true;
        } else if (argument == "--help" || argument == "-h" || argument == "--version") {
            if (sorted.informational.empty())
                sorted.informational = argument;
            else if (sorted.problem.empty())
                sorted.problem = "unexpected argument " + Quoted(argument);
        } else if (sorted.positional.size() == 2) {
            sorted.positional.push_back(argument); // a numeral such as "-5"
        } else if (sorted.problem.empty()) {
            sorted.problem = "unknown option " + Quoted(argument);
        }
    }
    return sorted;
}

} // namespace

void Report(ByteSink& err, std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    static_cast<void>(WriteLines(err, text));
}

int RunCommandLine(std::span<const std::string_view> args, const Streams& streams) {
    const Arguments sorted = Sort(args);
    if (!sorted.problem.empty())
        return UsageError(streams.err, sorted.problem);
    if (!sorted.informational.empty()) {
        if (sorted.form != Form::kPlain)
            return UsageError(streams.err,
                              Quoted(sorted.informational) + " takes no --explain or --json");
        if (sorted.batch)
            return UsageError(streams.err, "unexpected argument '--batch'");
        if (!sorted.positional.empty())
            return UsageError(streams.err, "unexpected argument " + Quoted(sorted.positional[0]));
        return WriteOut(streams, sorted.informational == "--version" ? kVersion : kUsage,
                        kExitNumeral);
    }
    if (sorted.batch) {
        if (!sorted.positional.empty())
            return UsageError(streams.err, "unexpected argument " + Quoted(sorted.positional[0]));
        return RunBatch(streams, sorted.form);
    }
    if (sorted.positional.empty())
        return UsageError(streams.err, "missing FROM, TO and NUMERAL");
    return SingleRequest(sorted.positional, streams, sorted.form);
}

} // namespace cli
