// SPDX-License-Identifier: MIT
// Time of whole requests (source dispatch and target dispatch) on one set of fields, and of the
// batch path of numerello-convert from memory to memory.

#include "Cases.h"
#include "cli/CommandLine.h"
#include "cli/Explain.h"
#include "convert/Conversion.h"
#include "tests/support/MemoryStreams.h"

#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

using namespace cli;

namespace {

void RunRequest(benchmark::State& state, const bench::Case& c) {
    CConversion fields;
    fields.Load(c.numeral, c.from, c.to);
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

// --json of one long numeral, the exact comparison with the double included: the time grows about
// linearly with the length (compare the per-character figures of the sizes).
void ExplainLong(benchmark::State& state, int from, char digit) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string numeral = "0." + std::string(length - 3, digit) + "1";
    for (auto _ : state) {
        CConversion fields;
        benchmark::DoNotOptimize(
            cli::ExplainRequest(fields, {numeral, "", "", from, CConversion::ToBin}, true));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(length));
}

const int registered = [] {
    for (const bench::Case& c : bench::Cases()) {
        auto* b = benchmark::RegisterBenchmark(c.name, RunRequest, c);
        if (c.numeral.size() > 1000)
            b->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("batch-1M-lines", Batch)->Unit(benchmark::kMillisecond);
    for (const auto& [name, from, digit] :
         {std::tuple{"explain-decimal", CConversion::FromDec, '7'},
          std::tuple{"explain-hexadecimal", CConversion::FromHex, 'C'}})
        benchmark::RegisterBenchmark(name, ExplainLong, from, digit)
            ->Arg(32767)
            ->Arg(1 << 20)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
