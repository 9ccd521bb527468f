// SPDX-License-Identifier: MIT
// The page's explanation panel, its half in WebAssembly: a module of its own, which the page
// loads on first use. It gathers the facts of the dialog's last request as the command line's
// --json does (the same Gather and the same JSON), over fields that carry over from request to
// request as the dialog's do.

#include "cli/Explain.h"
#include "convert/Conversion.h"

#include <emscripten.h>

#include <string>

namespace {

CConversion& Fields() {
    static CConversion fields;
    return fields;
}

} // namespace

extern "C" {

// Forgets every request: the fields of a dialog that has just started.
EMSCRIPTEN_KEEPALIVE void numerello_panel_reset() {
    Fields() = CConversion();
}

// One request of the dialog, as its fields held it when "Converti" was pressed: the numeral in
// UTF-8 and the two indices (-1 for no base).
EMSCRIPTEN_KEEPALIVE void numerello_panel_convert(const char* numeral, int from, int to) {
    Fields().Load(numeral, from, to);
    Fields().Convert();
}

// The same request, explained: its facts as one JSON object (UTF-8, valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* numerello_panel_explain(const char* numeral, int from, int to) {
    static std::string json;
    json = cli::ExplainRequest(Fields(), {numeral, {}, {}, from, to}, true);
    return json.c_str();
}
}
