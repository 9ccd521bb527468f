// SPDX-License-Identifier: MIT
// --batch: one request a line, streamed in large blocks in both directions.

#include "BaseNames.h"
#include "CommandLine.h"
#include "Explain.h"
#include "OutOfMemory.h"
#include "convert/Conversion.h"
#include "platform/text/Escape.h"
#include "platform/text/Utf8.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace cli {

using namespace text; // the UTF-8 codec and the escaping of messages and JSON

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string IoFailure(std::string_view what, int error) {
    return std::string(kProgram) + ": cannot " + std::string(what) + ": " + std::strerror(error);
}

// The line as a request (FROM<TAB>TO<TAB>NUMERAL, names known); false, with the reason in
// problem, when it is none.
bool Parse(std::string_view line, Request& request, std::string& problem) {
    if (const auto names = ThreeLetterNames(line)) {
        request.fromName = line.substr(0, 3);
        request.toName = line.substr(4, 3);
        request.from = names->from;
        request.to = names->to;
        request.numeral = line.substr(8);
        request.all = false;
        return true;
    }
    // The names before the tabs are short: a plain scan finds the tabs sooner than a search.
    const auto tabFrom = [line](std::size_t start) {
        for (std::size_t i = start; i < line.size(); ++i)
            if (line[i] == '\t')
                return i;
        return std::string_view::npos;
    };
    const std::size_t firstTab = tabFrom(0);
    const std::size_t secondTab =
        firstTab == std::string_view::npos ? firstTab : tabFrom(firstTab + 1);
    if (secondTab == std::string_view::npos) {
        problem = "expected FROM<TAB>TO<TAB>NUMERAL";
        return false;
    }
    request.fromName = line.substr(0, firstTab);
    request.toName = line.substr(firstTab + 1, secondTab - firstTab - 1);
    const auto source = SourceIndex(request.fromName);
    if (!source) {
        problem = "unknown source base '" + Printable(request.fromName) +
                  "' (use dec, hex, bin, oct or none)";
        return false;
    }
    request.all = IsAllTargets(request.toName);
    const auto target = request.all ? CConversion::kNoBase : TargetIndex(request.toName);
    if (!target) {
        problem = "unknown target base '" + Printable(request.toName) +
                  "' (use bin, hex, oct, dec, none or all)";
        return false;
    }
    request.from = *source;
    request.to = *target;
    request.numeral = line.substr(secondTab + 1);
    return true;
}

// The batch's two streams: answers, and messages buffered the same way (a message a malformed
// line would otherwise cost a write of its own), flushed after the answers each time they are.
struct BatchOutput {
    OutputBuffer& output;
    OutputBuffer& errors;

    void Tell(const std::string& message) {
        errors.Append(message);
        errors.Put('\n');
        static_cast<void>(errors.FlushIfFull()); // a failure to tell is not the batch's failure
    }
    // A failure that ends the batch: the messages before it, then its own line.
    int Fail(const Streams& streams, const std::string& message) {
        static_cast<void>(errors.Flush());
        Report(streams.err, message);
        return kExitIo;
    }
};

int WriteFailed(const Streams& streams, BatchOutput& streamsOut) {
    return streamsOut.Fail(streams, IoFailure("write the output", streamsOut.output.Error()));
}

// A malformed line: told on the error stream, and in the explained forms in the output too.
void TellMalformed(BatchOutput& streamsOut, Form form, std::uint64_t lineNumber,
                   const std::string& problem) {
    const std::string number = std::to_string(lineNumber);
    OutputBuffer& output = streamsOut.output;
    streamsOut.Tell("line " + number + ": " + problem);
    if (form == Form::kExplain)
        output.Append("malformed: line " + number + ": " + problem);
    else if (form == Form::kJson)
        output.Append("{\"line\":" + number + ",\"malformed\":" + JsonString(problem) + "}");
}

// The answer to one request in the chosen form, without the newline.
void Answer(CConversion& conversion, const Request& request, Form form, OutputBuffer& output) {
    if (request.all) {
        bool sentinel = false;
        output.Append(AnswerAll(conversion, request, form, false, sentinel));
        return;
    }
    if (form != Form::kPlain) {
        output.Append(ExplainRequest(conversion, request, form == Form::kJson));
        return;
    }
    conversion.Load(request.numeral, request.from, request.to);
    conversion.Convert();
    // The engine's outputs are ASCII: written as they are, else encoded.
    const std::u16string_view units = conversion.m_strOutput.View();
    const std::size_t start = output.Size();
    if (!NarrowAscii(units, output.Extend(units.size()))) {
        output.Truncate(start);
        output.Append(EncodeUtf8(conversion.m_strOutput));
    }
}

// The batch's lines, one output line each, into output.
int RunLines(const Streams& streams, Form form, BatchOutput& streamsOut) {
    OutputBuffer& output = streamsOut.output;
    LineReader reader(streams.in, &output);
    CConversion conversion;
    std::uint64_t lineNumber = 0;
    bool malformed = false;
    bool warnedCarriageReturn = false;
    std::string_view line;
    std::string problem; // why the line is no request; kept across lines with its storage
    // One request for every line: a line's parse sets each field that its answer reads.
    Request request{{}, {}, {}, CConversion::kNoBase, CConversion::kNoBase};
    for (;;) {
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::kEnd)
            break;
        if (status == LineReader::Status::kReadError) {
            // What was converted before the failure still reaches the output.
            if (!output.Flush())
                return WriteFailed(streams, streamsOut);
            return streamsOut.Fail(streams, IoFailure("read the input", reader.Error()));
        }
        if (status == LineReader::Status::kWriteError)
            return streamsOut.Fail(streams, IoFailure("write the output", reader.Error()));
        ++lineNumber;
        bool isRequest = false;
        if (status == LineReader::Status::kTooLong) {
            problem = "longer than " + std::to_string(LineReader::kMaxLine) + " bytes";
        } else {
            if (lineNumber == 1 && line.starts_with(kByteOrderMark))
                line.remove_prefix(kByteOrderMark.size());
            isRequest = Parse(line, request, problem);
        }
        // The explained forms: a block a request, a blank line between blocks; JSON one object a
        // line.
        if (form == Form::kExplain && lineNumber > 1)
            output.Put('\n');
        if (!isRequest) {
            TellMalformed(streamsOut, form, lineNumber, problem);
            malformed = true;
        } else {
            if (!warnedCarriageReturn && request.numeral.ends_with('\r')) {
                warnedCarriageReturn = true;
                streamsOut.Tell("line " + std::to_string(lineNumber) +
                                " ends with a carriage return: the numeral includes it");
            }
            Answer(conversion, request, form, output);
        }
        output.Put('\n');
        output.Commit(); // a whole answer, with the blank line before an explanation's block
        if (!output.FlushIfFull())
            return WriteFailed(streams, streamsOut);
    }
    if (!output.Flush())
        return WriteFailed(streams, streamsOut);
    static_cast<void>(streamsOut.errors.Flush());
    return malformed ? kExitUsage : kExitNumeral;
}

} // namespace

int RunBatch(const Streams& streams, Form form) {
    OutputBuffer output(streams.out);
    OutputBuffer errors(streams.err);
    output.FlushAlongWith(&errors);
    BatchOutput streamsOut{output, errors};
    const OutOfMemoryScope scope(output, errors);
    try {
        return RunLines(streams, form, streamsOut);
    } catch (const std::bad_alloc&) {
        // What the lines before this one gave still reaches the output (the answer to a line is
        // whole or not there); the caller says why the batch stopped.
        output.TruncateToCommitted();
        static_cast<void>(output.Flush());
        static_cast<void>(errors.Flush());
        throw;
    }
}

} // namespace cli
