// SPDX-License-Identifier: MIT
#pragma once

// Why a result looks the way it does: the facts of one request, gathered from the engine's own
// fields after the request has run (the value, the decimal text, the output) and from exact
// arithmetic on the numeral's digits; nothing is converted a second way that could disagree.
// Written as labelled English lines (--explain) or as one JSON object (--json).

#include "convert/Conversion.h"

#include <string>
#include <string_view>

namespace cli {

struct Request {
    std::string_view numeral; // UTF-8, as given
    std::string_view fromName;
    std::string_view toName;
    std::int32_t from;
    std::int32_t to;
    bool all = false; // TO all (a batch line): every base, to ignored
};

// Runs the request on fields (which carry the value of the last good read, as in the plain
// forms) and answers the explanation in the chosen form, without a final newline.
std::string ExplainRequest(CConversion& fields, const Request& request, bool json);

} // namespace cli
