// Time of whole requests (source dispatch and target dispatch) on one set of fields, and of the
// batch path of numerello-convert from memory to memory.

#include "bench/Cases.h"
#include "cli/CommandLine.h"
#include "cli/MemoryStreams.h"
#include "convert/Conversion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void RunRequest(benchmark::State& state, const bench::Case& c) {
    CConversion fields;
    fields.m_strInput = Text(std::u16string(c.numeral.begin(), c.numeral.end()));
    fields.m_nFromBase = c.from;
    fields.m_nToBase = c.to;
    for (auto _ : state) {
        fields.Convert();
        benchmark::DoNotOptimize(fields.m_strOutput);
    }
}

// A million short lines through the code the command line runs, input and output in memory.
void Batch(benchmark::State& state) {
    const std::string input = bench::ShortBatch(1000000);
    for (auto _ : state) {
        MemorySource in(input);
        MemorySink out;
        out.Discard();
        MemorySink err;
        benchmark::DoNotOptimize(cli::RunBatch({in, out, err}));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000000);
}

const int registered = [] {
    for (const bench::Case& c : bench::Cases()) {
        auto* b = benchmark::RegisterBenchmark(c.name, RunRequest, c);
        if (c.numeral.size() > 1000)
            b->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("batch-1M-lines", Batch)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
