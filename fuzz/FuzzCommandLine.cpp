// SPDX-License-Identifier: MIT
// libFuzzer target: numerello-convert's own parsing on memory streams. The first byte picks the
// form: a batch (the rest is standard input) or a command line (the rest, split at zero bytes,
// is the argument list). Each input line gives exactly one output line; a message is one line
// with no control or invisible character in it, nor is a JSON line; the status is one of the
// documented ones and agrees with the output; and UTF-8 decoding is stable under a round trip.

#include "cli/CommandLine.h"
#include "platform/text/Escape.h"
#include "platform/text/Utf8.h"
#include "tests/support/MemoryStreams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace cli;
using namespace text;

namespace {

// No code point that Printable and JsonString must escape stands raw in the text: C0 (but the
// newline), DEL, C1 and every character of the generated table (invisible formatting,
// bidirectional controls, separators, default-ignorable code points), decoded from the UTF-8.
void CheckNoRawInvisible(const std::string& text) {
    const Text decoded = DecodeUtf8(text);
    const std::u16string_view units = decoded.View();
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (code != '\n' && IsControlOrInvisible(code))
            std::abort();
    }
}

// Messages are whole lines of printable text.
void CheckMessages(const std::string& err) {
    if (!err.empty() && err.back() != '\n')
        std::abort();
    CheckNoRawInvisible(err);
}

std::size_t LineCount(std::string_view bytes) {
    const auto newlines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    return newlines + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

void CheckUtf8(std::string_view bytes) {
    const Text once = DecodeUtf8(bytes);
    const std::string encoded = EncodeUtf8(once);
    if (DecodeUtf8(encoded).View() != once.View())
        std::abort();
    if (once.Length() > bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckUtf8(rest);
    MemorySink out;
    MemorySink err;
    if (data[0] % 2 == 0) {
        MemorySource in(rest, 1 + data[0] % 61);
        const int status = cli::RunBatch({in, out, err});
        if (status != cli::kExitNumeral && status != cli::kExitUsage)
            std::abort();
        if (LineCount(out.Bytes()) != LineCount(rest) ||
            (status == cli::kExitNumeral) != err.Bytes().empty())
            if (!(status == cli::kExitNumeral &&
                  err.Bytes().find("carriage return") != std::string::npos))
                std::abort();
        CheckMessages(err.Bytes());
        // The same lines as JSON: every string escaped the same way. (Short inputs only: an
        // explanation of each line costs far more than its conversion, and would slow the
        // target's search everywhere else.)
        if (data[0] % 4 == 0 && rest.size() <= 256) {
            MemorySource again(rest, 1 + data[0] % 61);
            MemorySink json;
            MemorySink jsonErr;
            static_cast<void>(cli::RunBatch({again, json, jsonErr}, cli::Form::kJson));
            CheckNoRawInvisible(json.Bytes());
        }
        return 0;
    }
    std::vector<std::string_view> args;
    std::size_t start = 0;
    while (start <= rest.size() && args.size() < 8) {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        args.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    MemorySource in("dec\tbin\t1\n");
    const int status = cli::RunCommandLine(args, {in, out, err});
    CheckMessages(err.Bytes());
    const std::size_t lines = LineCount(out.Bytes());
    // The options stand anywhere before "--", each as any prefix of its name: the mode, and
    // how many lines a request gives (four for every base at once, --all or TO all).
    const auto names = [](std::string_view argument, std::string_view option) {
        return argument.size() >= 3 && option.starts_with(argument);
    };
    bool explain = false;
    bool batch = false;
    bool help = false;
    bool every = false;
    for (const std::string_view argument : args) {
        if (argument == "--")
            break;
        explain = explain || names(argument, "--explain");
        batch = batch || names(argument, "--batch");
        help =
            help || names(argument, "--help") || argument == "-h" || names(argument, "--version");
        every = every || names(argument, "--all") ||
                (argument.size() == 3 && (argument[0] | 0x20) == 'a' &&
                 (argument[1] | 0x20) == 'l' && (argument[2] | 0x20) == 'l');
    }
    if (status == cli::kExitUsage && !batch &&
        (!out.Bytes().empty() || LineCount(err.Bytes()) != 1))
        std::abort();
    // One output line a request; an explanation takes one line a fact.
    if ((status == cli::kExitNumeral || status == cli::kExitSentinel) && !help && !batch &&
        (explain ? lines < 4 : lines != 1 && !(every && lines == 4)))
        std::abort();
    if (status == cli::kExitIo || status < 0 || status > cli::kExitIo)
        std::abort(); // memory streams never fail
    return 0;
}
