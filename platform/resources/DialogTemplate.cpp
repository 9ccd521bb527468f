// SPDX-License-Identifier: MIT
#include "DialogTemplate.h"

#include "ByteReader.h"

#include <algorithm>
#include <string_view>

namespace {

// What a screen can hold, in dialog units: a window or control beyond it is a damaged template
// (a window of 32767 units would take gigabytes of pixels, one of size 0 is never shown).
constexpr int kMaxUnits = 4096;

bool PositionFits(int x, int y) {
    return x >= -kMaxUnits && x <= kMaxUnits && y >= -kMaxUnits && y <= kMaxUnits;
}

} // namespace

// The reader only moves forward, so the fields must be read in their stored order. Failed reads
// give zeros or empty values, which lets Ok be tested after a block of reads instead of after each
// one.
std::optional<DialogTemplate> ReadDialogTemplate(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    DialogTemplate dialog;
    dialog.style = reader.U32();
    dialog.extendedStyle = reader.U32();
    const std::uint16_t count = reader.U16();
    dialog.x = reader.I16();
    dialog.y = reader.I16();
    dialog.cx = reader.I16();
    dialog.cy = reader.I16();
    // The 0xFFFF form of the extended template is not read here.
    if (!reader.Ok() || (dialog.style & 0xFFFF0000U) == 0xFFFF0000U)
        return std::nullopt;
    if (!PositionFits(dialog.x, dialog.y) || dialog.cx <= 0 || dialog.cx > kMaxUnits ||
        dialog.cy <= 0 || dialog.cy > kMaxUnits)
        return std::nullopt;
    dialog.menu = ReadResourceName(reader);
    dialog.windowClass = ReadResourceName(reader);
    dialog.caption = Text(reader.String16());
    // Without this flag the bytes hold no font record, and pointSize stays 0 for DialogPointSize
    // to replace. With the flag, a stored size of 0 is refused.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.U16();
        dialog.typeface = Text(reader.String16());
        if (dialog.pointSize < 1 || dialog.pointSize > DialogTemplate::kMaxPointSize)
            return std::nullopt;
    }
    // Each item takes at least 18 bytes: a count that the bytes cannot hold is malformed, and
    // refusing it early keeps a corrupt count from reserving memory.
    if (!reader.Ok() || count > reader.Remaining() / 18)
        return std::nullopt;
    // With 40 bytes left, 40 / 18 is 2, so a count of 3 has already been refused here.
    dialog.items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Aligning before an item, not after it, means the last item needs no trailing padding.
        // The offset counts from the start of the span, so the span must begin at the template
        // itself.
        reader.AlignTo4();
        DialogItemTemplate item;
        item.style = reader.U32();
        item.extendedStyle = reader.U32();
        item.x = reader.I16();
        item.y = reader.I16();
        item.cx = reader.I16();
        item.cy = reader.I16();
        item.id = reader.U16();
        item.windowClass = ReadResourceName(reader);
        item.text = ReadResourceName(reader);
        // The length covers only the data bytes that follow it. If reading it fails, it is 0 and
        // the data is empty; the Ok test below then rejects the template.
        const std::uint16_t extra = reader.U16();
        const auto data = reader.Bytes(extra);
        item.creationData.assign(data.begin(), data.end());
        // A control may have zero width or height, unlike the window.
        if (!reader.Ok() || !PositionFits(item.x, item.y) || item.cx < 0 || item.cx > kMaxUnits ||
            item.cy < 0 || item.cy > kMaxUnits)
            return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

bool IsClass(const ResourceName& windowClass, std::uint16_t atom) {
    // An ordinal settles the answer alone; the name is compared only when there is none.
    if (windowClass.ordinal)
        return *windowClass.ordinal == atom;
    const char* name = atom == ControlClass::kButton   ? "button"
                       : atom == ControlClass::kEdit   ? "edit"
                       : atom == ControlClass::kStatic ? "static"
                                                       : "";
    const std::u16string& given = windowClass.name;
    std::size_t i = 0;
    for (; i < given.size() && name[i] != '\0'; ++i) {
        const char16_t c =
            given[i] >= u'A' && given[i] <= u'Z' ? given[i] + (u'a' - u'A') : given[i];
        if (c != static_cast<char16_t>(name[i]))
            return false;
    }
    // Both strings must end together: "but" and "buttons" each fail against "button".
    return i == given.size() && name[i] == '\0';
}

bool IsRadioButton(const DialogItemTemplate& item) {
    // The kind is a number within the masked bits, not a set of flags, so it is compared as a
    // whole.
    const std::uint32_t kind = item.style & BS_TYPEMASK;
    return IsClass(item.windowClass, ControlClass::kButton) &&
           (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

std::u16string DialogFace(const Text& typeface) {
    const std::u16string_view face = typeface.View();
    constexpr std::u16string_view kSystem = u"system";
    // The size is tested first because std::equal takes its length from the face alone and would
    // otherwise run past the end of kSystem.
    const bool system =
        face.size() == kSystem.size() &&
        std::equal(face.begin(), face.end(), kSystem.begin(), [](char16_t a, char16_t b) {
            return (a >= u'A' && a <= u'Z' ? static_cast<char16_t>(a + 32) : a) == b;
        });
    return face.empty() || system ? std::u16string(u"DejaVu Sans") : std::u16string(face);
}

int DialogPointSize(const DialogTemplate& dialog) {
    return dialog.pointSize > 0 ? dialog.pointSize : 8;
}

// The index must be below items.size(). With five items and the flag on 0 and 3, index 1 gives {0,
// 3} and index 3 gives {3, 5}.
std::pair<std::size_t, std::size_t> GroupAround(std::span<const DialogItemTemplate> items,
                                                std::size_t index) {
    std::size_t first = index;
    while (first > 0 && !(items[first].style & WS_GROUP))
        --first;
    // The search starts one past the index so that a control's own flag does not end its group.
    std::size_t end = index + 1;
    while (end < items.size() && !(items[end].style & WS_GROUP))
        ++end;
    return {first, end};
}
