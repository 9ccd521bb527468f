#pragma once

// UTF-8 in and out of the program's 16-bit texts, for the command line and standard streams.

#include "platform/Text.h"

#include <string>
#include <string_view>

// Each well-formed sequence becomes its UTF-16 code units; each ill-formed part (a stray or
// missing continuation byte, an overlong form, a surrogate, a code above U+10FFFF) becomes one
// U+FFFD per maximal invalid subpart, as Unicode recommends.
Text DecodeUtf8(std::string_view bytes);

// The UTF-8 form of a text; an unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(const Text& text);
