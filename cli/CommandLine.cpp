// SPDX-License-Identifier: MIT
// The arguments of numerello-convert: which mode runs, and the single request.

#include "CommandLine.h"

#include "BaseNames.h"
#include "Explain.h"
#include "convert/Conversion.h"
#include "platform/text/Escape.h"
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

// Nothing ties this text to the code: the option names stand in kLongOptions and the exit statuses
// in the kExit constants of CommandLine.h, so a change to either has to be carried over here by
// hand.
constexpr std::string_view kUsage =
    "Usage: numerello-convert [--explain | --json] FROM TO [--] NUMERAL\n"
    "       numerello-convert [--explain | --json] --all FROM [--] NUMERAL\n"
    "       numerello-convert [--explain | --json] --batch\n"
    "       numerello-convert --help | --version\n"
    "\n"
    "Converts NUMERAL from base FROM to base TO and prints what Numerello's output box would\n"
    "show. FROM is one of dec, hex, bin, oct, none; TO one of bin, hex, oct, dec, none, or all\n"
    "for every base at once, as --all does (any case). Options may stand anywhere, and be\n"
    "shortened to any prefix that names one alone (--exp); '--' ends them; --help and\n"
    "--version win over everything else. NUMERAL is the third argument (the second with\n"
    "--all), even when it begins with '-'; give the empty numeral as \"\".\n"
    "\n"
    "The conversion chooses deliberately: a second point, or a value beyond the double range\n"
    "(above 1.797e+308), gives \"Errore\"; integer parts of 2^31 and more are written exactly;\n"
    "before any good read, the value is +0 (what FROM none then writes).\n"
    "\n"
    "--all prints a line for each base, bin, hex, oct and dec, its name first: four requests on\n"
    "one set of conversion fields.\n"
    "\n"
    "--batch reads one request a line from standard input, FROM<TAB>TO<TAB>NUMERAL (the numeral\n"
    "is the rest of the line, at most 1048576 bytes), and prints one output line each (for TO\n"
    "all, the four outputs in the order above, TAB-separated). All lines share one set of\n"
    "conversion fields, so a request with FROM none writes the value of the last good read,\n"
    "as in the dialog. A malformed line prints an empty line and a message on standard error,\n"
    "and the batch goes on.\n"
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

// Ends in its own newline, as kUsage does, because WriteOut passes the text on as it stands and
// RunCommandLine adds nothing.
constexpr std::string_view kVersion = "numerello-convert 1.0.0.1\n";

// Returns the status as well as reporting, so a caller can leave with one return statement. The
// message comes without program name, final stop or newline: "missing TO and NUMERAL" is shown as
// "numerello-convert: missing TO and NUMERAL; try 'numerello-convert --help'".
int UsageError(ByteSink& err, const std::string& message) {
    Report(err,
           std::string(kProgram) + ": " + message + "; try '" + std::string(kProgram) + " --help'");
    return kExitUsage;
}

// Takes the reason from errno, so it has to run directly after the failed write, before another
// library call can replace the number.
int WriteFailure(ByteSink& err) {
    Report(err, std::string(kProgram) + ": cannot write the output: " + std::strerror(errno));
    return kExitIo;
}

// Writes a whole text and reports a failure; answers status, or kExitIo.
int WriteOut(const Streams& streams, std::string_view text, int status) {
    // A failed write outranks the status passed in: a request that gave a sentinel (1) still ends
    // in 3 when its text could not be written.
    if (!WriteLines(streams.out, text))
        return WriteFailure(streams.err);
    return status;
}

// Puts an argument into a message. The text goes through Printable first and gets its quotes
// afterwards.
std::string Quoted(std::string_view argument) {
    // Appended, not "'" + text: GCC 12 at -O3 warns falsely (-Wrestrict) inside libstdc++ on
    // operator+(const char*, std::string&&) (GCC bug 105329).
    std::string quoted = "'";
    quoted += Printable(argument);
    quoted += '\'';
    return quoted;
}

// A request's answer in the chosen form, without a final newline: the output alone, the
// explanation's block or its JSON object. True in sentinel when the output is a sentinel.
std::string Answer(CConversion& conversion, const Request& request, Form form, bool& sentinel) {
    std::string text;
    if (form != Form::kPlain) {
        // This path does not call Load and Convert here; ExplainRequest works on the same
        // conversion fields, and the sentinel test below reads the output from them.
        text = ExplainRequest(conversion, request, form == Form::kJson);
    } else {
        // Convert takes no arguments and works on the fields, so Load has to put this request's
        // numeral and bases there first.
        conversion.Load(request.numeral, request.from, request.to);
        conversion.Convert();
        text = EncodeUtf8(conversion.m_strOutput);
    }
    // Tested on m_strOutput, not on text, which holds a whole block or object in the other forms.
    // The old value is kept with "or", because AnswerAll passes one flag through a call for each
    // base: a later numeral must not clear an earlier sentinel.
    sentinel = sentinel || CConversion::IsSentinel(conversion.m_strOutput);
    return text;
}

// An empty result means that the error is already reported and status holds the exit code; on
// success status stays untouched. The source "none" is a known name and so gives a value, not an
// empty result.
std::optional<std::int32_t> Source(std::string_view name, const Streams& streams, int& status) {
    const std::optional<std::int32_t> from = SourceIndex(name);
    if (!from)
        status = UsageError(streams.err, "unknown source base " + Quoted(name) +
                                             " (use dec, hex, bin, oct or none)");
    return from;
}

// note, when not empty, is said once the request is known to be good: a usage error is the one
// line on the error stream.
int SingleRequest(std::span<const std::string_view> args, const Streams& streams, Form form,
                  const std::string& note) {
    int status = kExitUsage;
    // Reads args[0] without a check: RunCommandLine refuses an empty list before it calls, and for
    // --all it passes three entries.
    const std::optional<std::int32_t> from = Source(args[0], streams, status);
    if (!from)
        return status;
    // The checks run from left to right, each before its argument is read. An unknown FROM
    // standing alone is therefore reported as such, and not as a missing TO.
    if (args.size() < 2)
        return UsageError(streams.err, "missing TO and NUMERAL");
    const bool all = IsAllTargets(args[1]);
    // For "all" the index is only a filler that keeps the optional engaged and so passes the check
    // below; AnswerAll sets the real index for each base.
    const std::optional<std::int32_t> to = all ? CConversion::kNoBase : TargetIndex(args[1]);
    if (!to)
        return UsageError(streams.err, "unknown target base " + Quoted(args[1]) +
                                           " (use bin, hex, oct, dec, none or all)");
    if (args.size() < 3)
        return UsageError(streams.err, "missing NUMERAL (give the empty numeral as \"\")");
    if (args.size() > 3)
        return UsageError(streams.err, "unexpected argument " + Quoted(args[3]));
    if (!note.empty())
        Report(streams.err, note);
    // New fields for this one request, so FROM none finds no earlier read here. With TO all, the
    // requests for the single bases share them.
    CConversion conversion;
    bool sentinel = false;
    // The braces take NUMERAL first, then FROM and TO as typed, then their indexes. The first
    // three are all string views, so the compiler would accept them in a wrong order.
    std::string text =
        all ? AnswerAll(conversion, {args[2], args[0], args[1], *from, *to}, form, true, sentinel)
            : Answer(conversion, {args[2], args[0], args[1], *from, *to}, form, sentinel);
    text.push_back('\n');
    // A sentinel is still written to the output stream like a numeral; the exit status is what
    // tells them apart for a calling script.
    return WriteOut(streams, text, sentinel ? kExitSentinel : kExitNumeral);
}

// The long options; each may be given as any prefix that names it alone, as getopt_long takes
// them.
enum class Option { kAll, kBatch, kExplain, kShowHelp, kJson, kShowVersion };
struct LongOption {
    // Without the leading "--", which MatchLong strips before it compares.
    std::string_view name;
    Option option;
};
// The names all begin with different letters, so one letter is enough: "--j" is --json. A new name
// that shares its start with one of these takes the shortest forms away from both.
constexpr LongOption kLongOptions[] = {
    {"all", Option::kAll},       {"batch", Option::kBatch}, {"explain", Option::kExplain},
    {"help", Option::kShowHelp}, {"json", Option::kJson},   {"version", Option::kShowVersion}};

// What an argument that begins with "--" names: an option, or why it names none.
struct Matched {
    // MatchLong fills either this or problem, not both, so testing option is enough to tell
    // success from failure.
    std::optional<Option> option;
    std::string problem; // when the argument names no option, or gives it an argument
};

// The argument must begin with "--", as the first two characters are dropped unread. What stands
// before a '=' is compared with the table, so "--exp" gives kExplain, while "--json=1" finds json
// and is then refused, since no option takes a value.
Matched MatchLong(std::string_view argument) {
    const std::string_view body = argument.substr(2);
    const std::size_t equals = body.find('=');
    // Without a '=' equals is npos, and substr then takes the whole body.
    const std::string_view name = body.substr(0, equals);
    std::vector<const LongOption*> candidates;
    for (const LongOption& option : kLongOptions) {
        if (option.name == name) {
            // A full name replaces the prefixes collected so far and ends the search, so it cannot
            // be ambiguous.
            candidates.assign(1, &option);
            break;
        }
        // Every name starts with the empty text; without the first test "--=x" would match the
        // whole table instead of being unknown.
        if (!name.empty() && option.name.starts_with(name))
            candidates.push_back(&option);
    }
    Matched matched;
    if (candidates.empty()) {
        // ParseArguments looks for "unknown" at the start of this message to tell a word that
        // names no option from a wrong use of one. The wording here and the test there must change
        // together.
        matched.problem = "unknown option " + Quoted(argument);
    } else if (candidates.size() > 1) {
        matched.problem = "option " + Quoted(std::string("--") + std::string(name)) +
                          " is ambiguous; possibilities:";
        for (const LongOption* candidate : candidates)
            matched.problem += " '--" + std::string(candidate->name) + "'";
    } else if (equals != std::string_view::npos) {
        matched.problem = "option '--" + std::string(candidates[0]->name) + "' takes no argument";
    } else {
        matched.option = candidates[0]->option;
    }
    return matched;
}

// The arguments sorted into options and the positional FROM TO NUMERAL (FROM NUMERAL with --all).
// Options stand anywhere, as getopt_long takes them; "--" ends them. The numeral's place is the
// numeral whatever it looks like ("-5"), unless it names an option; one that looks like a
// mistyped long option gets a note.
struct Arguments {
    Form form = Form::kPlain;
    bool batch = false;
    bool all = false;
    std::optional<Option> informational; // the first --help, -h or --version
    // Views into the caller's arguments, not copies, so those must outlive this object.
    std::vector<std::string_view> positional;
    std::string problem; // the first usage error; empty when none
    std::string note;    // said on the error stream before the request runs
};

// Goes through the arguments twice: first only to find --all, then to sort them. An error does not
// end the second pass, because a --help further on still has to be found and wins over it.
Arguments ParseArguments(std::span<const std::string_view> args) {
    Arguments parsed;
    // Where the numeral stands depends on --all, wherever that is given.
    for (const std::string_view argument : args) {
        // Behind "--" even "--all" is an ordinary argument and must not move the numeral's place.
        if (argument == "--")
            break;
        if (argument.starts_with("--") && MatchLong(argument).option == Option::kAll)
            parsed.all = true;
    }
    // The count of positional arguments in front of NUMERAL. For "hex -5 --all" it is 1, so "-5"
    // is taken as the numeral; with 2 it would be refused as an unknown option.
    const std::size_t numeralPlace = parsed.all ? 1 : 2;
    const auto problem = [&parsed](std::string text) {
        if (parsed.problem.empty())
            parsed.problem = std::move(text);
    };
    bool optionsEnded = false;
    for (const std::string_view argument : args) {
        // The size test lets "" and a lone "-" through as positional arguments and guards the read
        // of argument[0]. Once options have ended, everything lands here, a second "--" included.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<Option> option;
        // Tested before the numeral's place, so "-h" asks for help even there; "dec bin -- -h"
        // passes it as the numeral.
        if (argument == "-h") {
            option = Option::kShowHelp;
        } else if (argument.starts_with("--")) {
            Matched matched = MatchLong(argument);
            option = matched.option;
            // Only a word that names no option becomes the numeral: "dec bin --5" converts "--5",
            // whereas "dec bin --json=1" stays an error. The push below moves the count past
            // numeralPlace, so this happens once at most and note is not overwritten.
            if (!option && parsed.positional.size() == numeralPlace &&
                matched.problem.starts_with("unknown")) {
                parsed.positional.push_back(argument);
                parsed.note = std::string(kProgram) + ": note: " + Quoted(argument) +
                              " names no option, so it is the NUMERAL (see --help)";
                continue;
            }
            if (!option) {
                problem(std::move(matched.problem));
                continue;
            }
        } else if (parsed.positional.size() == numeralPlace) {
            parsed.positional.push_back(argument); // a numeral such as "-5"
            continue;
        } else {
            // Reached by a single dash outside the numeral's place, for example "-5" in front of
            // FROM.
            problem("unknown option " + Quoted(argument));
            continue;
        }
        switch (*option) {
        case Option::kShowHelp:
        case Option::kShowVersion:
            if (!parsed.informational)
                parsed.informational = option;
            break;
        case Option::kExplain:
        case Option::kJson: {
            const Form chosen = *option == Option::kJson ? Form::kJson : Form::kExplain;
            // Repeating the same option is accepted; only the two different forms conflict. The
            // form set after a conflict has no effect, as RunCommandLine stops at the problem.
            if (parsed.form != Form::kPlain && parsed.form != chosen)
                problem("--explain and --json exclude each other");
            parsed.form = chosen;
            break;
        }
        case Option::kBatch:
            parsed.batch = true;
            break;
        case Option::kAll:
            break; // seen above
        }
    }
    return parsed;
}

} // namespace

// The line comes without its newline; both go out in a single WriteLines call.
void Report(ByteSink& err, std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    static_cast<void>(WriteLines(err, text));
}

// Usage checks come before any work: the informational options, then the first parsing error, then
// conflicts and missing arguments of the chosen mode. Only after these does RunBatch or
// SingleRequest start.
int RunCommandLine(std::span<const std::string_view> args, const Streams& streams) {
    const Arguments parsed = ParseArguments(args);
    // --help and --version win wherever they stand, over any other argument.
    if (parsed.informational)
        return WriteOut(streams, *parsed.informational == Option::kShowVersion ? kVersion : kUsage,
                        kExitNumeral);
    if (!parsed.problem.empty())
        return UsageError(streams.err, parsed.problem);
    if (parsed.batch) {
        if (parsed.all)
            return UsageError(streams.err, "--all and --batch exclude each other (a batch line "
                                           "asks for every base with TO all)");
        if (!parsed.positional.empty())
            return UsageError(streams.err, "--batch reads its requests from standard input: " +
                                               Quoted(parsed.positional[0]) + " conflicts with it");
        return RunBatch(streams, parsed.form);
    }
    if (parsed.all) {
        if (parsed.positional.empty())
            return UsageError(streams.err, "--all: missing FROM and NUMERAL");
        if (parsed.positional.size() < 2)
            return UsageError(streams.err,
                              "--all: missing NUMERAL (give the empty numeral as \"\")");
        // Has to be checked here: the array below takes just the first two arguments, so
        // SingleRequest would not see a surplus one.
        if (parsed.positional.size() > 2)
            return UsageError(streams.err, "--all: unexpected argument " +
                                               Quoted(parsed.positional[2]) +
                                               " (--all FROM NUMERAL)");
        // Rewrites "--all FROM NUMERAL" as "FROM all NUMERAL", so that both spellings take the
        // same path through SingleRequest.
        const std::string_view all[] = {parsed.positional[0], "all", parsed.positional[1]};
        return SingleRequest(all, streams, parsed.form, parsed.note);
    }
    if (parsed.positional.empty())
        return UsageError(streams.err, "missing FROM, TO and NUMERAL");
    return SingleRequest(parsed.positional, streams, parsed.form, parsed.note);
}

std::string AnswerAll(CConversion& conversion, const Request& request, Form form, bool lines,
                      bool& sentinel) {
    std::string text;
    if (form == Form::kJson)
        text.push_back('{');
    bool first = true;
    for (const NamedTarget& target : AllTargets()) {
        // The separator goes in front of each answer but the first, which leaves none at the end.
        // The parameter lines matters for the plain form alone.
        if (!first)
            text += form == Form::kJson      ? ","
                    : form == Form::kExplain ? "\n\n"
                    : lines                  ? "\n"
                                             : "\t";
        first = false;
        if (form == Form::kJson) {
            text.push_back('"');
            text += target.name;
            text += "\":";
        } else if (form == Form::kPlain && lines) {
            text += target.name;
            text.push_back(' ');
        }
        // A copy for each base, with numeral and source unchanged and only the target replaced, so
        // the target index the caller passed in does not reach Answer.
        Request one = request;
        one.toName = target.name;
        one.to = target.index;
        text += Answer(conversion, one, form, sentinel);
    }
    if (form == Form::kJson)
        text.push_back('}');
    return text;
}

} // namespace cli
