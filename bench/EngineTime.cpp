// SPDX-License-Identifier: MIT
// The engine's time per request for each case of Cases.h and each family there, natively and (built
// by the web preset's target engine_time) under node, so that the two can be set side by side: the
// least time of seven rounds, each round one call of its own.
#include "Cases.h"
#include "convert/Conversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Nanoseconds per request over count requests.
double TimeRound(CConversion& fields, long count) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i)
        fields.Convert();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(count);
}

// Each round is called through a pointer that no optimiser sees through. V8 starts a WebAssembly
// function in its baseline compiler and gives it the optimised code from a later call on (not
// while a call runs): a timing loop inlined into main would be timed in the baseline code alone,
// at two to three times the optimised code's time, which is not what a page that converts more
// than a few times runs.
double (*volatile timeRound)(CConversion&, long) = TimeRound;

} // namespace

int main() {
    std::vector<bench::Case> cases = bench::Cases();
    cases.insert(cases.end(), bench::FamilyCases().begin(), bench::FamilyCases().end());
    for (const bench::Case& c : cases) {
        CConversion fields;
        fields.Load(c.numeral, c.from, c.to);
        // The least of seven rounds: the first carries the start-up, and on a shared machine
        // the others carry its noise.
        const long count = c.numeral.size() > 100000 ? 40 : c.numeral.size() > 100 ? 2000 : 400000;
        double best = 0.0;
        for (int round = 0; round < 7; ++round) {
            const double each = timeRound(fields, count);
            best = round == 0 ? each : std::min(best, each);
        }
        if (fields.m_strOutput.IsEmpty())
            return 1;
        std::printf("%-18s %10.0f ns\n", c.name, best);
    }
    return 0;
}
