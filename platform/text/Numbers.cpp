// SPDX-License-Identifier: MIT
#include "Numbers.h"

#include <cmath>

namespace numbers_detail {

double PowerBeyondTable(double base, double exponent) {
    const bool whole = std::isfinite(exponent) && exponent == std::trunc(exponent);
    if (whole && (base == 2.0 || base == 8.0 || base == 16.0 || base == 10.0)) {
        if (exponent > 0)
            return HUGE_VAL; // beyond every table and exponent field: past the double range
        if (base == 10.0)
            return 0.0;
        const double bits = exponent * (base == 2.0 ? 1 : base == 8.0 ? 3 : 4);
        return std::ldexp(1.0, static_cast<int>(std::fmax(bits, -2000.0)));
    }
    return std::pow(base, exponent);
}

} // namespace numbers_detail
