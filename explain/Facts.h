// SPDX-License-Identifier: MIT
#pragma once

// Why a result looks the way it does: the facts of one request, gathered from the engine's own
// fields after the request has run (the value, the decimal text, the output) and from exact
// arithmetic on the numeral's digits and the value's bits. No input or output: the command
// line renders the facts as labelled lines or JSON.

#include "Exactness.h"
#include "convert/Conversion.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace explain {

// Why a read failed.
enum class FailureKind { kCharacter, kInvalidUtf8, kSecondPoint, kRange };

struct ReadFailure {
    FailureKind kind = FailureKind::kRange;
    std::size_t position = 0; // 1-based, in characters (code points); 0 for kRange
    std::uint32_t codePoint = 0;
    std::string bytes; // kInvalidUtf8: the bytes that are no UTF-8 there
};

enum class ValueClass { kZero, kSubnormal, kNormal };

// The value the read gave (or kept), in every form --explain shows.
struct ValueFacts {
    std::string shortest;               // for a correctly rounding reader; may be in e-notation
    std::optional<std::string> retyped; // what Numerello's own reader reads back (ReadsBack.h)
    std::string exact;
    std::string hex;
    unsigned sign = 0;
    unsigned biased = 0;
    int unbiased = 0;
    std::uint64_t significand = 0;
    ValueClass kind = ValueClass::kZero;
};

// How much of the value's fraction the writer wrote, for bases 2, 8 and 16.
struct FractionFacts {
    std::size_t written = 0;
    std::size_t full = 0;
};

// Every fact of one request, computed once; its renderings (text, JSON) show them.
struct Facts {
    std::string input;
    int sourceBase = 0; // 0: none
    int targetBase = 0;
    double before = 0;
    double value = 0;
    bool failed = false; // the read failed (the decimal text is "Errore")
    std::optional<ReadFailure> failure;
    std::optional<ValueFacts> shown;             // the value, unless the read failed
    std::optional<RoundedDifference> difference; // numeral - double, after a good read
    std::string decimal;
    std::optional<bool> decimalRounded; // after a good read
    std::string output;
    std::optional<FractionFacts> fraction; // a good read written in base 2, 8 or 16
    bool sentinel = false;
};

// Runs the request (numeral in UTF-8, as given, and the two indices) on fields, which carry the
// value of the last good read, and gathers its facts.
Facts Gather(CConversion& fields, std::string_view numeral, std::int32_t from, std::int32_t to);

} // namespace explain
