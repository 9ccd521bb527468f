// SPDX-License-Identifier: MIT
// Runs one benchmark case a given number of times, for bench/instructions.sh to count under
// callgrind: the difference between two counts is the cost of the extra runs alone, without the
// process's start-up.

#include "Cases.h"
#include "cli/CommandLine.h"
#include "convert/Conversion.h"
#include "tests/support/MemoryStreams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace cli;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: numerello-count CASE COUNT (cases: batch, batch-1000, batch-32767 and "
                   "those of bench/Cases.h)\n",
                   stderr);
        return 2;
    }
    const std::string name = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    if (name == "batch" || name == "batch-1000" || name == "batch-32767") {
        const auto lines = static_cast<std::size_t>(count);
        const std::string input = name == "batch"        ? bench::ShortBatch(lines)
                                  : name == "batch-1000" ? bench::LongBatch(lines, 1000)
                                                         : bench::LongBatch(lines, 32767);
        MemorySource in(input);
        MemorySink out;
        out.Discard();
        MemorySink err;
        const int status = cli::RunBatch({in, out, err});
        return status == cli::kExitNumeral && out.DiscardedSize() > 0 ? 0 : 1;
    }
    for (const bench::Case& c : bench::Cases()) {
        if (name != c.name)
            continue;
        CConversion fields;
        fields.Load(c.numeral, c.from, c.to);
        for (long i = 0; i < count; ++i)
            fields.Convert();
        return fields.m_strOutput.IsEmpty() ? 1 : 0;
    }
    std::fprintf(stderr, "numerello-count: no case '%s'\n", name.c_str());
    return 2;
}
