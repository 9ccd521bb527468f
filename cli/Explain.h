// SPDX-License-Identifier: MIT
#pragma once

// --explain and --json: the facts of one request (explain/Facts.h) as labelled English lines or
// as one JSON object.

#include "convert/Conversion.h"
#include "explain/Facts.h"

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

// The numeral as the text form shows it between its quotes (text::Printable, and '"' as \"),
// appended to out.
void AppendShownNumeral(std::string& out, std::string_view numeral);

// Gathered facts in either form (what ExplainRequest answers for them).
std::string RenderFacts(const explain::Facts& facts, bool json);

} // namespace cli
