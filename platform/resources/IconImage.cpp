// SPDX-License-Identifier: MIT
#include "IconImage.h"

#include "ByteReader.h"

namespace {

// Turns icon resources into 32-bit ARGB pixels. LoadIconGroup walks a group's directory, looks
// each image up in the ResourceFile and hands its bytes to DecodeIconImage, which checks the
// header and then reads the palette, colour rows and mask rows in their stored order. Reads are
// checked with Ok() in batches before their values are used, so truncated data yields no image,
// not a partial one.
constexpr std::int32_t kLargestIcon = 256;

// Rows are padded to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes.
std::size_t RowBytes(std::int32_t width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

} // namespace

std::optional<IconBitmap> DecodeIconImage(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const std::uint32_t headerSize = reader.U32();
    const auto width = static_cast<std::int32_t>(reader.U32());
    const auto doubleHeight = static_cast<std::int32_t>(reader.U32());
    const std::uint16_t planes = reader.U16();
    const std::uint16_t bits = reader.U16();
    const std::uint32_t compression = reader.U32();
    reader.Skip(12); // image size, resolution
    std::uint32_t colours = reader.U32();
    // The header size must lie within the bytes before subspan may use it, and the limits on width
    // and height keep the size products below small. The stored height counts colour and mask rows
    // together, so it must be even.
    if (!reader.Ok() || headerSize < 40 || headerSize > bytes.size() || width < 1 ||
        width > kLargestIcon || doubleHeight < 2 || doubleHeight > 2 * kLargestIcon ||
        doubleHeight % 2 != 0 || planes != 1 || compression != 0 ||
        (bits != 1 && bits != 4 && bits != 8))
        return std::nullopt;
    const std::uint32_t fullPalette = 1U << bits;
    if (colours == 0 || colours > fullPalette)
        colours = fullPalette;

    ByteReader body(bytes.subspan(headerSize));
    // Sized for every index the bit depth can express, not for the stored count, so no pixel can
    // index past the end; entries the file leaves out stay opaque black.
    std::vector<std::uint32_t> palette(fullPalette, 0xFF000000U);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t quad = body.U32(); // blue, green, red, reserved
        palette[i] = 0xFF000000U | (quad & 0x00FFFFFFU);
    }
    const int height = doubleHeight / 2;
    const std::size_t colourRow = RowBytes(width, bits);
    const std::size_t maskRow = RowBytes(width, 1);
    const auto colourRows = body.Bytes(colourRow * static_cast<std::size_t>(height));
    const auto maskRows = body.Bytes(maskRow * static_cast<std::size_t>(height));
    if (!body.Ok())
        return std::nullopt;

    IconBitmap icon;
    icon.width = width;
    icon.height = height;
    icon.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto stored = static_cast<std::size_t>(height - 1 - y); // bottom-up
        const std::uint8_t* colour = colourRows.data() + stored * colourRow;
        const std::uint8_t* mask = maskRows.data() + stored * maskRow;
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const bool transparent = (mask[ux / 8] >> (7 - ux % 8)) & 1U;
            const std::size_t bit = ux * bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8 and
            // shifts byte 1 by 4, while x = 3 starts at bit 12 and shifts it by 0.
            const unsigned index = (colour[bit / 8] >> (8 - bits - bit % 8)) & (fullPalette - 1);
            icon.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] =
                transparent ? 0U : palette[index];
        }
    }
    return icon;
}

std::vector<IconBitmap> LoadIconGroup(const ResourceFile& resources, std::uint16_t groupId) {
    std::vector<IconBitmap> images;
    const auto group = resources.Find(ResourceType::kIconGroup, groupId);
    if (!group)
        return images;
    ByteReader reader(*group);
    const std::uint16_t reserved = reader.U16();
    const std::uint16_t type = reader.U16();
    const std::uint16_t count = reader.U16();
    if (!reader.Ok() || reserved != 0 || type != 1)
        return images;
    for (std::uint16_t i = 0; i < count && reader.Ok(); ++i) {
        reader.Skip(12); // size, colours, planes, bits, bytes: the image's own header decides
        const std::uint16_t imageId = reader.U16();
        if (!reader.Ok())
            break;
        // An image that is not found or does not decode is passed over, so the result can be
        // shorter than the directory's count.
        if (const auto data = resources.Find(ResourceType::kIcon, imageId))
            if (auto image = DecodeIconImage(*data))
                images.push_back(std::move(*image));
    }
    return images;
}
