/*
 * Converts between UTF-8 bytes and 16-bit texts and reports no failure, since ill-formed input
 * turns into replacement characters. The decoder takes the sequence length and the range allowed
 * for the second byte from the lead byte, then shifts in six bits per continuation byte. The
 * encoder joins surrogate pairs into one code and has AppendUtf8 write its bytes. The two
 * directions share no state.
 */
#include "Utf8.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code must be no surrogate and at most 0x10FFFF, which EncodeUtf8 ensures, as nothing is
// checked here. 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

Text DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more units than it has bytes.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        // The allowed range of the second byte excludes overlong forms, surrogates and codes
        // above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only begin overlong forms, so they fall to the last branch with stray
        // continuation bytes and F5 to FF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0FU;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07U;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++next) {
            const auto byte = static_cast<unsigned char>(next < bytes.size() ? bytes[next] : 0);
            const bool fits = next < bytes.size() &&
                              (k == 1 ? byte >= low && byte <= high : IsContinuation(byte));
            if (!fits) {
                complete = false;
                break;
            }
            code = (code << 6) | (byte & 0x3FU);
        }
        if (!complete) {
            out.push_back(kReplacement); // the maximal subpart read so far; restart at next
            // The byte that did not fit is not consumed, as it may begin a sequence itself: E2 82
            // 41 gives U+FFFD, then "A".
            i = next;
            continue;
        }
        if (code >= 0x10000) {
            // 0x1F600 becomes 0xF600, hence D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i = next;
    }
    return Text(out);
}

std::string EncodeUtf8(const Text& text) {
    std::string out;
    // A lower bound only: units from 0x80 up take more bytes, and the string grows.
    out.reserve(text.Length());
    const std::u16string_view units = text.View();
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00U);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Only this one unit is replaced; the next is read on its own.
            code = kReplacement;
        }
        AppendUtf8(out, code);
    }
    return out;
}
