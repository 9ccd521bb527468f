// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary bytes as a compiled resource file, every entry also read as a
// dialog template and as an icon image, and every icon group loaded. Every span handed out must
// lie inside the input, and every decoded image and template must hold what it says it holds.

#include "platform/resources/ByteReader.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/IconImage.h"
#include "platform/resources/ResourceFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>

namespace {

void CheckInside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
    if (part.empty())
        return;
    const std::less_equal<const std::uint8_t*> notAfter;
    if (!notAfter(whole.data(), part.data()) ||
        !notAfter(part.data() + part.size(), whole.data() + whole.size()))
        std::abort();
}

void CheckTemplate(std::span<const std::uint8_t> bytes) {
    const auto dialog = ReadDialogTemplate(bytes);
    if (!dialog)
        return;
    if (dialog->cx <= 0 || dialog->cx > 4096 || dialog->cy <= 0 || dialog->cy > 4096)
        std::abort();
    if ((dialog->style & DS_SETFONT) &&
        (dialog->pointSize < 1 || dialog->pointSize > DialogTemplate::kMaxPointSize))
        std::abort();
    // Each item takes at least 18 bytes of the template.
    if (dialog->items.size() * 18 > bytes.size())
        std::abort();
    for (const auto& item : dialog->items)
        if (item.cx < 0 || item.cx > 4096 || item.cy < 0 || item.cy > 4096)
            std::abort();
}

void CheckIcon(const IconBitmap& image) {
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256 ||
        image.argb.size() != static_cast<std::size_t>(image.width * image.height))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const ResourceFile resources(input);
    for (const ResourceEntry& entry : resources.Entries()) {
        CheckInside(entry.data, input);
        CheckTemplate(entry.data);
        if (const auto image = DecodeIconImage(entry.data))
            CheckIcon(*image);
        if (entry.type.ordinal && entry.name.ordinal) {
            const auto found = resources.Find(*entry.type.ordinal, *entry.name.ordinal);
            if (!found)
                std::abort();
            CheckInside(*found, input);
            if (*entry.type.ordinal == ResourceType::kIconGroup)
                for (const IconBitmap& image : LoadIconGroup(resources, *entry.name.ordinal))
                    CheckIcon(image);
        }
    }
    // The bytes as a template and an image by themselves, without a file around them.
    CheckTemplate(input);
    if (const auto image = DecodeIconImage(input))
        CheckIcon(*image);
    ByteReader reader(input);
    reader.Skip(size / 3);
    CheckInside(reader.Bytes(size / 2), input);
    return 0;
}
