// SPDX-License-Identifier: MIT
#pragma once

// numerello-convert's command line: the single request, the batch and the informational
// options, over streams given by the caller (the process's own in main, memory in the tests,
// the fuzz target and the benchmark). Every failure ends in one line on the error stream and a
// non-zero status.

#include "Explain.h"
#include "Streams.h"

#include <span>
#include <string_view>

namespace cli {

constexpr int kExitNumeral = 0;  // the output is a numeral (or every batch line was well formed)
constexpr int kExitSentinel = 1; // the output is "Errore", "0000" or "Base !!!"
constexpr int kExitUsage = 2;    // a usage error, or a malformed batch line
constexpr int kExitIo = 3;       // the input could not be read or the output not written

constexpr std::string_view kProgram = "numerello-convert";

// How each request is answered: the output text alone, the labelled explanation, or JSON.
enum class Form { kPlain, kExplain, kJson };

struct Streams {
    ByteSource& in;
    ByteSink& out;
    ByteSink& err;
};

// args are the arguments after the program name.
int RunCommandLine(std::span<const std::string_view> args, const Streams& streams);

// --batch: FROM<TAB>TO<TAB>NUMERAL lines from the input, one output line for each, on one set of
// conversion fields.
int RunBatch(const Streams& streams, Form form = Form::kPlain);

// A request whose target is "all": one request for each base (bin, hex, oct, dec) on the same
// fields, without a final newline. Plain, the outputs, each after its base's name and a space,
// a line each (lines) or TAB-separated without the names (a batch line); --explain, the four
// blocks, a blank line between; --json, one object with a member for each base. True in
// sentinel when an output is a sentinel.
std::string AnswerAll(CConversion& fields, const Request& request, Form form, bool lines,
                      bool& sentinel);

// Writes one line to the error stream; a failure there has nowhere to be told.
void Report(ByteSink& err, std::string_view line);

} // namespace cli
