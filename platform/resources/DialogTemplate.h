// SPDX-License-Identifier: MIT
#pragma once

// Reads a standard (not extended) dialog template: the header (style, extended style, control
// count, position and size, menu, window class, caption, and the font record when the style
// asks for one) and one item for each control (style, extended style, position, size, id,
// class, text, creation data), each item aligned to four bytes. Malformed or truncated bytes
// give no template at all; so do a window size outside 1 to 4096 dialog units, a control size
// outside 0 to 4096, a position beyond ±4096 and a point size outside 1 to 72.

#include "ResourceFile.h"
#include "WindowStyles.h"
#include "platform/text/Text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace ControlClass {
constexpr std::uint16_t kButton = 0x0080;
constexpr std::uint16_t kEdit = 0x0081;
constexpr std::uint16_t kStatic = 0x0082;
} // namespace ControlClass

struct DialogItemTemplate {
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    ResourceName windowClass; // a predefined class atom, or a class name
    ResourceName text;        // the text, or an ordinal (of an image resource)
    std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
    static constexpr std::uint16_t kMaxPointSize = 72;

    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    ResourceName menu;
    ResourceName windowClass;
    Text caption;
    std::uint16_t pointSize = 0;
    Text typeface;
    std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> ReadDialogTemplate(std::span<const std::uint8_t> bytes);

// The face and point size a template's font is drawn in, on every backend: "System" (in any
// case) and no face at all are DejaVu Sans; no point size is 8.
std::u16string DialogFace(const Text& typeface);
int DialogPointSize(const DialogTemplate& dialog);

// Whether a control of the template is of the predefined button, edit or static class, by
// atom or by name (any case).
bool IsClass(const ResourceName& windowClass, std::uint16_t atom);
// A button whose kind is a radio button (auto or not).
bool IsRadioButton(const DialogItemTemplate& item);

// The group around the control at index, [first, end) in template order: a group starts at a
// control with the group-start flag (or the first control) and runs to the next control that
// has it. Radio groups, arrow keys and the radio exchange all follow this rule.
std::pair<std::size_t, std::size_t> GroupAround(std::span<const DialogItemTemplate> items,
                                                std::size_t index);
