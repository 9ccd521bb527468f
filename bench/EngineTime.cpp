// SPDX-License-Identifier: MIT
// The engine's time per request for each case of Cases.h, natively and (built by the web preset's
// target web_engine_time) under node, so that the two can be set side by side.
#include "bench/Cases.h"
#include "convert/Conversion.h"

#include <chrono>
#include <cstdio>
#include <string>

int main() {
    for (const bench::Case& c : bench::Cases()) {
        CConversion fields;
        fields.m_strInput = Text(std::u16string(c.numeral.begin(), c.numeral.end()));
        fields.m_nFromBase = c.from;
        fields.m_nToBase = c.to;
        const long count = c.numeral.size() > 100 ? 2000 : 2000000;
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < count; ++i)
            fields.Convert();
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        if (fields.m_strOutput.IsEmpty())
            return 1;
        std::printf("%-18s %10.0f ns\n", c.name, spent.count() / static_cast<double>(count));
    }
    return 0;
}
