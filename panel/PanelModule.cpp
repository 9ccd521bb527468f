// SPDX-License-Identifier: MIT
// The page's explanation panel, its half in WebAssembly: a module of its own, which the page
// loads on first use. It gathers the facts of the dialog's last request as the command line's
// --json does (the same Gather and the same JSON), over fields that carry over from request to
// request as the dialog's do, and what the page shows besides: the numeral and the failing
// character as the command line's messages escape them, and the fraction's full expansion.

#include "cli/Explain.h"
#include "convert/Conversion.h"
#include "explain/Exactness.h"
#include "platform/text/Escape.h"

#include <emscripten.h>

#include <string>

namespace {

CConversion& Fields() {
    static CConversion fields;
    return fields;
}

explain::Facts& LastFacts() {
    static explain::Facts facts;
    return facts;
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
    LastFacts() = explain::Gather(Fields(), numeral, from, to);
    json = cli::RenderFacts(LastFacts(), true);
    return json.c_str();
}

// What the page shows of the last request explained besides its facts, as one JSON object:
// "input", the numeral as the command line's text shows it between its quotes (text::Printable:
// no character that hides, reorders or breaks the text); "character", the failing character so
// escaped, or null; "fraction", every fraction digit of the value written in full in the target
// base, or null where the facts have no fraction (a decimal or no target, a failed read).
EMSCRIPTEN_KEEPALIVE const char* numerello_panel_shown() {
    static std::string json;
    const explain::Facts& facts = LastFacts();
    std::string shown;
    cli::AppendShownNumeral(shown, facts.input);
    json = "{\"input\":" + text::JsonString(shown) + ",\"character\":";
    if (facts.failure && facts.failure->kind == explain::FailureKind::kCharacter) {
        json += text::JsonString(text::PrintableCharacter(facts.failure->codePoint));
    } else {
        json += "null";
    }
    json += ",\"fraction\":";
    if (facts.fraction)
        json += text::JsonString(explain::FullFraction(
            facts.value, static_cast<unsigned>(CConversion::BitsPerDigit(facts.targetBase))));
    else
        json += "null";
    json += '}';
    return json.c_str();
}
}
