// SPDX-License-Identifier: MIT
// The command-line converter on memory streams: line splitting, the batch's failures and limits,
// messages that are safe to print, and the argument rules.

#include "cli/CommandLine.h"
#include "platform/text/Escape.h"
#include "tests/support/MemoryStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace cli;
using namespace text;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome Batch(std::string_view input, std::size_t chunk = 1 << 16) {
    MemorySource in(input, chunk);
    MemorySink out;
    MemorySink err;
    Outcome run;
    run.status = cli::RunBatch({in, out, err});
    run.out = out.Bytes();
    run.err = err.Bytes();
    return run;
}

Outcome Command(std::vector<std::string_view> args) {
    MemorySource in("");
    MemorySink out;
    MemorySink err;
    Outcome run;
    run.status = cli::RunCommandLine(args, {in, out, err});
    run.out = out.Bytes();
    run.err = err.Bytes();
    return run;
}

std::vector<std::string> Lines(std::string_view input, std::size_t block, std::size_t maxLine,
                               std::size_t chunk) {
    MemorySource source(input, chunk);
    LineReader reader(source, nullptr, maxLine, block);
    std::vector<std::string> lines;
    std::string_view line;
    for (;;) {
        const auto status = reader.Next(line);
        if (status == LineReader::Status::kLine)
            lines.emplace_back(line);
        else if (status == LineReader::Status::kTooLong)
            lines.emplace_back("<too long>");
        else
            break;
    }
    return lines;
}

TEST(LineReader, SplitsAtNewlinesAcrossBlocksAndSkipsLongLines) {
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"one line without newline", "abc", {"abc"}},
        {"empty lines", "\n\n", {"", ""}},
        {"line across blocks", "0123456789abcdef\nx", {"0123456789abcdef", "x"}},
        {"exactly the limit", std::string(20, 'a') + "\nb\n", {std::string(20, 'a'), "b"}},
        {"one past the limit", std::string(21, 'a') + "\nb\n", {"<too long>", "b"}},
        {"long last line", "b\n" + std::string(100, 'a'), {"b", "<too long>"}},
        {"long line then more", std::string(100, 'a') + "\n\nc", {"<too long>", "", "c"}},
        // Lines past the block one after another: each gathered where the last one's rest
        // went on being read.
        {"long lines in a row",
         std::string(17, 'a') + "\n" + std::string(9, 'b') + "\nc\n" + std::string(20, 'd') + "\n" +
             std::string(13, 'e'),
         {std::string(17, 'a'), std::string(9, 'b'), "c", std::string(20, 'd'),
          std::string(13, 'e')}},
        {"too long while gathered, then a long line",
         std::string(15, 'a') + std::string(15, 'b') + "\n" + std::string(19, 'c') + "\nd",
         {"<too long>", std::string(19, 'c'), "d"}},
        {"gathered up to the end",
         "x\n" + std::string(12, 'a') + "\n",
         {"x", std::string(12, 'a')}},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{1000}}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            EXPECT_EQ(Lines(c.input, 7, 20, chunk), c.lines);
        }
    }
}

// Random lines around the block, the in-place reads' reach and the limit (below the block too),
// against a plain split: every way a line is found (in the block, read on in place, gathered in
// the other buffer, skipped as too long), for reads of one byte to whole blocks.
TEST(LineReader, AgreesWithAPlainSplit) {
    std::mt19937 random(20261220);
    const struct { std::size_t block, limit; } sizes[] = {{7, 20}, {64, 300}, {64, 20}};
    for (const auto size : sizes) {
        for (int trial = 0; trial < 200; ++trial) {
            std::string input;
            std::vector<std::string> expected;
            const int count = static_cast<int>(random() % 12);
            for (int k = 0; k < count; ++k) {
                const std::size_t length = random() % (size.limit * 4 / 3 + 2);
                input += std::string(length, static_cast<char>('a' + k));
                expected.push_back(length > size.limit ? "<too long>"
                                                       : input.substr(input.size() - length));
                if (k + 1 < count || random() % 2 == 0)
                    input += '\n';
                else if (length == 0)
                    expected.pop_back(); // nothing after the last newline: no line
            }
            for (const std::size_t chunk :
                 {std::size_t{1}, std::size_t{3}, size.block, std::size_t{1000}}) {
                SCOPED_TRACE("block " + std::to_string(size.block) + ", trial " +
                             std::to_string(trial) + ", chunk " + std::to_string(chunk));
                ASSERT_EQ(Lines(input, size.block, size.limit, chunk), expected);
            }
        }
    }
}

// A read that fails at any byte: the lines whole before it are given, the one it cuts is not,
// and every call after the failure answers the same.
TEST(LineReader, AReadFailureAnywhereEndsTheLinesBeforeIt) {
    const std::string input = "ab\n" + std::string(16, 'c') + "\nd\n" + std::string(9, 'e') + "\n";
    for (std::size_t failAt = 0; failAt <= input.size(); ++failAt) {
        SCOPED_TRACE("failing at " + std::to_string(failAt));
        MemorySource source(input, 4, failAt, EIO);
        LineReader reader(source, nullptr, 20, 7);
        std::vector<std::string> lines;
        std::string_view line;
        LineReader::Status status{};
        while ((status = reader.Next(line)) == LineReader::Status::kLine)
            lines.emplace_back(line);
        std::vector<std::string> expected;
        for (std::size_t start = 0, end; (end = input.find('\n', start)) < failAt; start = end + 1)
            expected.push_back(input.substr(start, end - start));
        // A failure just after the last newline still fails the read that finds the end.
        EXPECT_EQ(status, LineReader::Status::kReadError);
        EXPECT_EQ(reader.Error(), EIO);
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(reader.Next(line), LineReader::Status::kReadError);
    }
}

TEST(Batch, ConvertsLinesAndReportsMalformedOnesInPrintableForm) {
    const struct {
        const char* name;
        std::string input;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {"value carries over", "dec\tbin\t10.625\nnone\tbin\tx\n", "1010.101\n1010.101\n", "", 0},
        {"one tab", "dec\tbin\n", "\n", "line 1: expected FROM<TAB>TO<TAB>NUMERAL\n", 2},
        {"no tab", "bad line\ndec\tbin\t1\n", "\n1.0\n",
         "line 1: expected FROM<TAB>TO<TAB>NUMERAL\n", 2},
        {"escape sequence in a base name", "\x1b[31mx\tbin\t1\n", "\n",
         "line 1: unknown source base '\\x1b[31mx' (use dec, hex, bin, oct or none)\n", 2},
        {"invalid UTF-8 in a base name", "dec\t\xff\xc3\t1\n", "\n",
         "line 1: unknown target base '\\xff\\xc3' (use bin, hex, oct, dec, none or all)\n", 2},
        {"carriage return warned once", "dec\tbin\t1\r\ndec\tbin\t2\r\n", "Errore\nErrore\n",
         "line 1 ends with a carriage return: the numeral includes it\n", 0},
        {"byte-order mark on the first line",
         "\xEF\xBB\xBF"
         "dec\tbin\t10.625\n",
         "1010.101\n", "", 0},
        {"byte-order mark on a later line",
         "dec\tbin\t1\n\xEF\xBB\xBF"
         "dec\tbin\t1\n",
         "1.0\n\n",
         // escaped: raw, the mark is invisible and the name reads like a valid one
         "line 2: unknown source base '\\xef\\xbb\\xbfdec' (use dec, hex, bin, oct or none)\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Batch(c.input, 2);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(Batch, LineOverTheLimitIsMalformedAndTheBatchGoesOn) {
    const std::string input =
        "dec\tbin\t" + std::string(LineReader::kMaxLine, '1') + "\nhex\tdec\tFF.8\n";
    const Outcome run = Batch(input);
    EXPECT_EQ(run.out, "\n255.500000\n");
    EXPECT_EQ(run.err, "line 1: longer than 1048576 bytes\n");
    EXPECT_EQ(run.status, cli::kExitUsage);
}

TEST(Batch, ReadErrorAfterPartOfTheInputKeepsWhatWasConvertedAndFails) {
    const std::string input = "dec\tbin\t10.625\nhex\tdec\tFF.8\ndec\tdec\t1\n";
    MemorySource in(input, 1 << 16, input.find("dec\tdec"), EIO);
    MemorySink out;
    MemorySink err;
    EXPECT_EQ(cli::RunBatch({in, out, err}), cli::kExitIo);
    EXPECT_EQ(out.Bytes(), "1010.101\n255.500000\n");
    EXPECT_EQ(err.Bytes(), "numerello-convert: cannot read the input: Input/output error\n");
}

TEST(Batch, StopsReadingAtTheFirstWriteError) {
    std::string input;
    for (int i = 0; i < 200000; ++i)
        input += "oct\thex\t777.77\n";
    MemorySource in(input, 4096);
    MemorySink out(10, EPIPE);
    MemorySink err;
    EXPECT_EQ(cli::RunBatch({in, out, err}), cli::kExitIo);
    EXPECT_EQ(err.Bytes(), "numerello-convert: cannot write the output: Broken pipe\n");
    EXPECT_LT(in.Offset(), input.size() / 10);
}

// A write that reaches the sink only in part (a full disk takes what fits): what is left is whole
// lines, never the start of one that a reader would take for a result. A sink that can take bytes
// back (a regular file) is cut back; one that cannot (a pipe) gets the cut mark after them.
TEST(Batch, APartialWriteLeavesWholeLinesOrAMarkedCut) {
    std::string input;
    for (int i = 0; i < 30000; ++i)
        input += "dec\tdec\t" + std::to_string(i) + ".5\n";
    std::string full;
    {
        MemorySource in(input);
        MemorySink out;
        MemorySink err;
        ASSERT_EQ(cli::RunBatch({in, out, err}), cli::kExitNumeral);
        full = out.Bytes();
    }
    for (const std::size_t capacity :
         {std::size_t{1}, std::size_t{5}, OutputBuffer::kBlock + 7, full.size() - 3}) {
        for (const bool pipe : {false, true}) {
            SCOPED_TRACE(std::to_string(capacity) + (pipe ? " pipe" : " file"));
            MemorySource in(input);
            MemorySink out(capacity);
            if (pipe)
                out.MarkCuts();
            MemorySink err;
            EXPECT_EQ(cli::RunBatch({in, out, err}), cli::kExitIo);
            EXPECT_EQ(err.Bytes(),
                      "numerello-convert: cannot write the output: No space left on device\n");
            EXPECT_EQ(out.TakeBacks(), 1U);
            std::string kept = out.Bytes();
            if (pipe) {
                ASSERT_TRUE(kept.ends_with(ByteSink::kCutMark)) << kept.substr(kept.size() - 40);
                kept.resize(kept.size() - ByteSink::kCutMark.size());
                EXPECT_NE(kept.substr(kept.rfind('\n') + 1), "") << "the cut part is marked";
                kept.resize(kept.rfind('\n') + 1);
            }
            EXPECT_TRUE(kept.empty() || kept.back() == '\n') << kept.substr(kept.size() - 20);
            EXPECT_EQ(full.substr(0, kept.size()), kept);
        }
    }
}

// Messages of malformed lines are buffered like the answers: 100,000 of them in a few writes,
// each one after the answers it follows has been written.
TEST(Batch, MessagesAreBufferedAndFlushedAfterTheAnswers) {
    std::string input;
    for (int i = 0; i < 100000; ++i)
        input += "\n";
    MemorySource in(input);
    MemorySink out;
    MemorySink err;
    EXPECT_EQ(cli::RunBatch({in, out, err}), cli::kExitUsage);
    EXPECT_EQ(out.Bytes(), std::string(100000, '\n'));
    EXPECT_EQ(std::count(err.Bytes().begin(), err.Bytes().end(), '\n'), 100000);
    EXPECT_TRUE(err.Bytes().starts_with("line 1: expected FROM<TAB>TO<TAB>NUMERAL\nline 2: "));
    EXPECT_LE(err.Writes(), err.Bytes().size() / OutputBuffer::kBlock + 3);

    // Line by line, as a program that waits for each answer drives it: each message has been
    // written by the time the next line is read.
    MemorySource interactive("x\ndec\tbin\t1\ny\n", 4);
    interactive.WaitEachRead();
    MemorySink answers;
    MemorySink messages;
    EXPECT_EQ(cli::RunBatch({interactive, answers, messages}), cli::kExitUsage);
    EXPECT_EQ(answers.Bytes(), "\n1.0\n\n");
    EXPECT_EQ(messages.Writes(), 2U);
}

TEST(Batch, WritesInLargeBlocksAndFlushesBeforeWaitingForInput) {
    std::string input;
    for (int i = 0; i < 100000; ++i)
        input += "oct\thex\t777.77\n";
    MemorySource in(input);
    MemorySink out;
    MemorySink err;
    EXPECT_EQ(cli::RunBatch({in, out, err}), cli::kExitNumeral);
    EXPECT_EQ(out.Bytes().size(), 100000 * 7U);
    EXPECT_LE(out.Writes(), out.Bytes().size() / OutputBuffer::kBlock + 2);

    // A source that yields one line a read, as a program that waits for each answer does: every
    // answer is written before the next read.
    MemorySource interactive("dec\tbin\t1\ndec\tbin\t2\ndec\tbin\t3\n", 10);
    interactive.WaitEachRead();
    MemorySink answers;
    EXPECT_EQ(cli::RunBatch({interactive, answers, err}), cli::kExitNumeral);
    EXPECT_EQ(answers.Bytes(), "1.0\n10.0\n11.0\n");
    EXPECT_GE(answers.Writes(), 3U);
}

TEST(CommandLine, NamesTheArgumentThatIsWrong) {
    const struct {
        std::vector<std::string_view> args;
        std::string message;
    } cases[] = {
        {{"--batch", "extra"}, "'extra' conflicts with it"},
        {{"dec", "bin", "--", "1", "2"}, "unexpected argument '2'"},
        {{"dec", "bin", "1", "2"}, "unexpected argument '2'"},
        {{"--foo"}, "unknown option '--foo'"},
        {{"x\x1b]0;title\x07", "bin", "1"}, "unknown source base 'x\\x1b]0;title\\x07'"},
        {{"dec", "bin"}, "missing NUMERAL"},
        {{}, "missing FROM, TO and NUMERAL"},
        {{"dec", "bin", "1", "--json", "--explain"}, "--explain and --json exclude each other"},
        {{"dec", "-x", "bin", "1"}, "unknown option '-x'"},
        {{"dec", "bin", "1", "--batch"},
         "--batch reads its requests from standard input: 'dec' "
         "conflicts with it"},
        {{"dec", "bin", "--json=1", "5"}, "option '--json' takes no argument"},
        {{"--exp=", "dec", "bin", "5"}, "option '--explain' takes no argument"},
        {{"dec", "bin", "5", "--jsno"}, "unknown option '--jsno'"},
        {{"--all", "--batch"}, "--all and --batch exclude each other"},
        {{"xyz", "bin", "--jsno"}, "unknown source base 'xyz'"}, // the error alone, no note
        {{"--all", "dec", "1", "2"}, "--all: unexpected argument '2'"},
        {{"--all", "dec"}, "--all: missing NUMERAL"},
        {{"dec", "everything", "1"},
         "unknown target base 'everything' (use bin, hex, oct, dec, "
         "none or all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome run = Command(c.args);
        EXPECT_EQ(run.status, cli::kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST(CommandLine, SingleRequestAndItsStatus) {
    EXPECT_EQ(Command({"dec", "bin", "--", "-5"}).out, "Errore\n");
    EXPECT_EQ(Command({"dec", "bin", "--", "-5"}).status, cli::kExitSentinel);
    EXPECT_EQ(Command({"dec", "bin", "--", "--"}).out, "Errore\n");
    EXPECT_EQ(Command({"DEC", "Hex", "10.625"}).out, "A.A\n");
    EXPECT_EQ(Command({"DEC", "Hex", "10.625"}).status, cli::kExitNumeral);
}

// Options stand anywhere, as getopt_long programs take them; "--" ends them; the third positional
// argument is the numeral whatever it looks like.
TEST(CommandLine, OptionsInAnyOrder) {
    const struct {
        std::vector<std::string_view> args;
        std::string out;
    } cases[] = {
        {{"dec", "bin", "-5"}, "Errore\n"},
        {{"dec", "bin", "10.625", "--json"}, R"("output":"1010.101")"},
        {{"--json", "dec", "bin", "10.625"}, R"("output":"1010.101")"},
        {{"dec", "--explain", "bin", "10.625"}, "output:   1010.101"},
        {{"dec", "bin", "--", "--json"}, "Errore\n"},
        {{"--", "dec", "bin", "1"}, "1.0\n"},
        {{"dec", "bin", "--json", "--", "-1"}, R"("output":"Errore")"},
        {{"dec", "bin", "--", "--"}, "Errore\n"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto argument : c.args)
            joined += std::string(argument) + " ";
        SCOPED_TRACE(joined);
        EXPECT_NE(Command(c.args).out.find(c.out), std::string::npos) << Command(c.args).out;
    }
    // --batch with either explained form, on either side.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--batch", "--json"},
          {"--json", "--batch"},
          {"--batch", "--explain"},
          {"--explain", "--batch"}}) {
        SCOPED_TRACE(std::string(args[0]) + " " + std::string(args[1]));
        MemorySource in("hex\tdec\tFF.8\n");
        MemorySink out;
        MemorySink err;
        EXPECT_EQ(cli::RunCommandLine(args, {in, out, err}), cli::kExitNumeral) << err.Bytes();
        EXPECT_NE(out.Bytes().find(args[0] == "--json" || args[1] == "--json"
                                       ? R"("output":"255.500000")"
                                       : "output:   255.500000"),
                  std::string::npos)
            << out.Bytes();
    }
}

// As getopt_long has them: --help, -h and --version win wherever they stand, over any other
// argument (the first of them is answered); a long option may be shortened to any prefix that
// names it alone; in the numeral's place an argument that names no option is the numeral, with a
// note on the error stream.
TEST(CommandLine, OptionsAsGetoptLongHasThem) {
    const std::string help = Command({"--help"}).out;
    ASSERT_NE(help.find("Usage: numerello-convert"), std::string::npos);
    const std::string version = Command({"--version"}).out;
    const struct {
        std::vector<std::string_view> args;
        std::string out; // the whole output, or a part of it
        int status;
        std::string note; // on the error stream; empty when nothing is to be said
    } cases[] = {
        {{"dec", "bin", "5", "--help"}, help, cli::kExitNumeral, ""},
        {{"-h", "--batch"}, help, cli::kExitNumeral, ""},
        {{"--help", "--version"}, help, cli::kExitNumeral, ""},
        {{"--version", "--help"}, version, cli::kExitNumeral, ""},
        {{"--json", "--explain", "--he"}, help, cli::kExitNumeral, ""},
        {{"--foo", "--vers"}, version, cli::kExitNumeral, ""},
        {{"dec", "bin", "10.625", "--jso"}, R"("output":"1010.101")", cli::kExitNumeral, ""},
        {{"--exp", "dec", "bin", "10.625"}, "output:   1010.101", cli::kExitNumeral, ""},
        {{"dec", "bin", "--j", "10.625"}, R"("output":"1010.101")", cli::kExitNumeral, ""},
        {{"dec", "bin", "--jsno"},
         "Errore\n",
         cli::kExitSentinel,
         "note: '--jsno' names no option, so it is the NUMERAL"},
        {{"dec", "bin", "-5"}, "Errore\n", cli::kExitSentinel, ""},
        {{"dec", "bin", "--", "--jsno"}, "Errore\n", cli::kExitSentinel, ""},
        {{"--al", "dec", "-5"}, "bin Errore\n", cli::kExitSentinel, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto argument : c.args)
            joined += std::string(argument) + " ";
        SCOPED_TRACE(joined);
        const Outcome run = Command(c.args);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, c.status);
        if (c.note.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
    }
}

// --all, "TO all" and a batch line's "all" answer what the four single requests answer, in the
// order bin, hex, oct, dec, on one set of fields (FROM none writes the last good read).
TEST(CommandLine, AllIsTheFourSingleRequests) {
    const char* const targets[] = {"bin", "hex", "oct", "dec"};
    for (const std::string_view numeral : {"10.625", "0.1", "FF", "1e5", "", "-0"}) {
        SCOPED_TRACE(std::string(numeral));
        std::string lines;
        std::string tabbed;
        std::string blocks;
        std::string json = "{";
        bool sentinel = false;
        for (const char* to : targets) {
            const Outcome plain = Command({"dec", to, numeral});
            sentinel = sentinel || plain.status == cli::kExitSentinel;
            const std::string output = plain.out.substr(0, plain.out.size() - 1);
            lines += std::string(to) + " " + plain.out;
            tabbed += (tabbed.empty() ? "" : "\t") + output;
            const std::string block = Command({"--explain", "dec", to, numeral}).out;
            blocks += (blocks.empty() ? "" : "\n") + block;
            const std::string object = Command({"--json", "dec", to, numeral}).out;
            json += (json.size() > 1 ? ",\"" : "\"") + std::string(to) +
                    "\":" + object.substr(0, object.size() - 1);
        }
        json += "}\n";
        const int status = sentinel ? cli::kExitSentinel : cli::kExitNumeral;
        EXPECT_EQ(Command({"--all", "dec", numeral}).out, lines);
        EXPECT_EQ(Command({"--all", "dec", numeral}).status, status);
        EXPECT_EQ(Command({"dec", "all", numeral}).out, lines);
        EXPECT_EQ(Command({"--explain", "--all", "dec", numeral}).out, blocks);
        EXPECT_EQ(Command({"--all", "dec", numeral, "--json"}).out, json);
        const std::string line = "dec\tALL\t" + std::string(numeral) + "\n";
        EXPECT_EQ(Batch(line).out, tabbed + "\n");
    }
    // On the batch's fields: FROM none after a good read writes that value, as a line a target
    // would (FROM none to dec is "0000").
    EXPECT_EQ(Batch("hex\tdec\tA.8\nnone\tall\tjunk\n").out,
              Batch("hex\tdec\tA.8\nnone\tbin\tjunk\n").out.substr(0, 16) + "\tA.8\t12.4\t0000\n");
    EXPECT_EQ(Batch("hex\tdec\tA.8\nnone\tdec\tjunk\n").out, "10.500000\n0000\n");
    // The line after an "all" line answers its own target alone.
    EXPECT_EQ(Batch("dec\tall\t2\ndec\tbin\t2\n").out, "10.0\t2.0\t2.0\t2.000000\n10.0\n");
}

// A failed read keeps the value of the last good one, and its JSON object says which.
TEST(Batch, AFailedReadsObjectTellsTheValueThatStays) {
    MemorySource in("dec\tbin\t5\ndec\tbin\tx\nnone\tbin\t\n");
    MemorySink out;
    MemorySink err;
    cli::RunBatch({in, out, err}, cli::Form::kJson);
    const std::string lines = out.Bytes();
    // Once, on the failed line, with the first line's value.
    EXPECT_EQ(lines.find("\"value_stays\""), lines.rfind("\"value_stays\":\"5\"")) << lines;
    EXPECT_NE(lines.find("\"value_stays\":\"5\""), std::string::npos) << lines;
    EXPECT_NE(lines.rfind("\"output\":\"101.0\""), lines.find("\"output\":\"101.0\"")) << lines;
}

TEST(CommandLine, WriteFailureOfEveryModeIsReported) {
    const std::vector<std::vector<std::string_view>> modes = {
        {"dec", "bin", "10.625"}, {"--help"}, {"--version"}, {"--batch"}};
    for (const auto& args : modes) {
        SCOPED_TRACE(std::string(args[0]));
        MemorySource in("dec\tbin\t1\n");
        MemorySink out(0, ENOSPC);
        MemorySink err;
        EXPECT_EQ(cli::RunCommandLine(args, {in, out, err}), cli::kExitIo);
        EXPECT_EQ(err.Bytes(),
                  "numerello-convert: cannot write the output: No space left on device\n");
    }
}

} // namespace
