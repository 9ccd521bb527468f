// --batch: one request a line, streamed in large blocks in both directions.

#include "BaseNames.h"
#include "CommandLine.h"
#include "Explain.h"
#include "Utf8.h"
#include "convert/Conversion.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string IoFailure(std::string_view what, int error) {
    return std::string(kProgram) + ": cannot " + std::string(what) + ": " + std::strerror(error);
}

// Why a line is no request, or empty when it is one.
std::string Parse(std::string_view line, std::int32_t& from, std::int32_t& to,
                  std::string_view& numeral, std::string_view& fromName, std::string_view& toName) {
    const std::size_t firstTab = line.find('\t');
    const std::size_t secondTab =
        firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos)
        return "expected FROM<TAB>TO<TAB>NUMERAL";
    fromName = line.substr(0, firstTab);
    toName = line.substr(firstTab + 1, secondTab - firstTab - 1);
    const auto source = SourceIndex(fromName);
    if (!source)
        return "unknown source base '" + Printable(fromName) + "' (use dec, hex, bin, oct or none)";
    const auto target = TargetIndex(toName);
    if (!target)
        return "unknown target base '" + Printable(toName) + "' (use bin, hex, oct, dec or none)";
    from = *source;
    to = *target;
    numeral = line.substr(secondTab + 1);
    return {};
}

int WriteFailed(const Streams& streams, const OutputBuffer& output) {
    Report(streams.err, IoFailure("write the output", output.Error()));
    return kExitIo;
}

} // namespace

int RunBatch(const Streams& streams, Form form) {
    OutputBuffer output(streams.out);
    LineReader reader(streams.in, &output);
    CConversion conversion;
    std::uint64_t lineNumber = 0;
    bool malformed = false;
    bool warnedCarriageReturn = false;
    std::string_view line;
    for (;;) {
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::kEnd)
            break;
        if (status == LineReader::Status::kReadError) {
            // What was converted before the failure still reaches the output.
            if (!output.Flush())
                return WriteFailed(streams, output);
            Report(streams.err, IoFailure("read the input", reader.Error()));
            return kExitIo;
        }
        if (status == LineReader::Status::kWriteError) {
            Report(streams.err, IoFailure("write the output", reader.Error()));
            return kExitIo;
        }
        ++lineNumber;
        std::string problem;
        std::int32_t from = CConversion::kNoBase;
        std::int32_t to = CConversion::kNoBase;
        std::string_view numeral;
        std::string_view fromName;
        std::string_view toName;
        if (status == LineReader::Status::kTooLong) {
            problem = "longer than " + std::to_string(LineReader::kMaxLine) + " bytes";
        } else {
            if (lineNumber == 1 && line.starts_with(kByteOrderMark))
                line.remove_prefix(kByteOrderMark.size());
            problem = Parse(line, from, to, numeral, fromName, toName);
        }
        // The explained forms: a block a request, a blank line between blocks; JSON one object a
        // line.
        if (form == Form::kExplain && lineNumber > 1)
            output.Pending().push_back('\n');
        if (!problem.empty()) {
            Report(streams.err, "line " + std::to_string(lineNumber) + ": " + problem);
            if (form == Form::kExplain)
                output.Append("malformed: line " + std::to_string(lineNumber) + ": " + problem);
            else if (form == Form::kJson)
                output.Append("{\"line\":" + std::to_string(lineNumber) +
                              ",\"malformed\":" + JsonString(problem) + "}");
            malformed = true;
        } else {
            if (!warnedCarriageReturn && numeral.ends_with('\r')) {
                warnedCarriageReturn = true;
                Report(streams.err, "line " + std::to_string(lineNumber) +
                                        " ends with a carriage return: the numeral includes it");
            }
            if (form != Form::kPlain) {
                output.Append(ExplainRequest(conversion, {numeral, fromName, toName, from, to},
                                             form == Form::kJson));
            } else {
                DecodeUtf8(numeral, conversion.m_strInput);
                conversion.m_nFromBase = from;
                conversion.m_nToBase = to;
                conversion.Convert();
                AppendUtf8(output.Pending(), conversion.m_strOutput);
            }
        }
        output.Pending().push_back('\n');
        if (!output.FlushIfFull())
            return WriteFailed(streams, output);
    }
    if (!output.Flush())
        return WriteFailed(streams, output);
    return malformed ? kExitUsage : kExitNumeral;
}

} // namespace cli
