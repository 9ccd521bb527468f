// Time of one whole request (source dispatch and target dispatch) on one set of fields.

#include "convert/Conversion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void RunRequest(benchmark::State& state, const std::string& numeral, std::int32_t from,
                std::int32_t to) {
    CConversion fields;
    fields.m_strInput = numeral.c_str();
    fields.m_nFromBase = from;
    fields.m_nToBase = to;
    for (auto _ : state) {
        fields.Convert();
        benchmark::DoNotOptimize(fields.m_strOutput);
    }
}

using C = CConversion;

void DecToBin(benchmark::State& state) {
    RunRequest(state, "10.625", C::FromDec, C::ToBin);
}
void DecToHex(benchmark::State& state) {
    RunRequest(state, "0.3", C::FromDec, C::ToHex);
}
void HexToDec(benchmark::State& state) {
    RunRequest(state, "FF.8", C::FromHex, C::ToDec);
}
void BinToOct(benchmark::State& state) {
    RunRequest(state, std::string(53, '1'), C::FromBin, C::ToOct);
}
// The longest numeral a platform edit box holds: 32,767 decimal digits with a point near the
// start, so that every character is validated and the fraction is summed until it underflows.
void LongDecimal(benchmark::State& state) {
    std::string numeral = "12345.";
    while (numeral.size() < 32767)
        numeral += "0123456789";
    numeral.resize(32767);
    RunRequest(state, numeral, C::FromDec, C::ToHex);
}
// 32,767 nonzero digits before the point: the sum leaves the double range and the read fails.
void LongDecimalOverflow(benchmark::State& state) {
    RunRequest(state, std::string(32767, '7'), C::FromDec, C::ToDec);
}

} // namespace

BENCHMARK(DecToBin);
BENCHMARK(DecToHex);
BENCHMARK(HexToDec);
BENCHMARK(BinToOct);
BENCHMARK(LongDecimal)->Unit(benchmark::kMicrosecond);
BENCHMARK(LongDecimalOverflow)->Unit(benchmark::kMicrosecond);
