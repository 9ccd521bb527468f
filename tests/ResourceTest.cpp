// SPDX-License-Identifier: MIT
#include "res/resource.h"
#include "TextTesting.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/EmbeddedResourceBytes.h"
#include "platform/resources/IconImage.h"
#include "platform/resources/ResourceFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the resource readers against the executable's embedded bytes, layer by layer:
// ResourceFile splits the bytes into entries, and ReadDialogTemplate, LoadIconGroup and
// DecodeIconImage interpret what it finds. Each layer is first compared with the expected
// contents, then given shortened or altered copies, which it must refuse or read without leaving
// their bounds. Tests that do damage work on vectors copied from the embedded bytes, so no test
// changes what another one reads.
std::vector<std::uint8_t> Embedded() {
    const auto bytes = EmbeddedResourceBytes();
    return {bytes.begin(), bytes.end()};
}

// Copies the dialog out of the file so that callers can cut and overwrite it. A missing resource
// comes back as an empty vector.
std::vector<std::uint8_t> DialogBytes() {
    const ResourceFile file(EmbeddedResourceBytes());
    const auto data = file.Find(ResourceType::kDialog, IDD_NUMERELLO_DIALOG);
    if (!data)
        return {};
    return {data->begin(), data->end()};
}

TEST(ResourceFile, ListsEveryResourceOfTheExecutable) {
    const ResourceFile file(EmbeddedResourceBytes());
    // A size of 0 means that only the presence is checked. The icon sizes add up from a 40-byte
    // header, 16 palette entries of 4 bytes, 4-bit pixels and a 1-bit mask with rows padded to 4
    // bytes: 40 + 64 + 512 + 128 = 744 for 32 x 32, and 40 + 64 + 128 + 64 = 296 for 16 x 16. The
    // icon group has a 6-byte header and 14 bytes per image.
    const struct {
        std::uint16_t type, id;
        std::size_t size;
    } expected[] = {{ResourceType::kIcon, 1, 744},
                    {ResourceType::kIcon, 2, 296},
                    {ResourceType::kIconGroup, IDR_MAINFRAME, 6 + 2 * 14},
                    {ResourceType::kDialog, IDD_NUMERELLO_DIALOG, 0},
                    {ResourceType::kVersion, 1, 0}};
    ASSERT_EQ(file.Entries().size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE("type " + std::to_string(e.type) + " id " + std::to_string(e.id));
        const auto data = file.Find(e.type, e.id);
        ASSERT_TRUE(data);
        if (e.size != 0) {
            EXPECT_EQ(data->size(), e.size);
        }
    }
    for (const auto& entry : file.Entries())
        EXPECT_EQ(entry.language, kItalian);
    // An id must match together with its type: neither an unused dialog id nor the dialog's id
    // under another type finds anything.
    EXPECT_FALSE(file.Find(ResourceType::kDialog, 103));
    EXPECT_FALSE(file.Find(ResourceType::kIconGroup, IDD_NUMERELLO_DIALOG));
    // Another language finds the Italian resource, there being no other.
    EXPECT_TRUE(file.Find(ResourceType::kDialog, IDD_NUMERELLO_DIALOG, 0x0409));
}

TEST(ResourceFile, TruncatedFilesNeverReadOutsideTheirBytes) {
    const auto bytes = Embedded();
    const ResourceFile whole(bytes);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly this length, so that AddressSanitizer sees any read past it.
        const std::vector<std::uint8_t> prefix(bytes.begin(),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const ResourceFile file(prefix);
        // Strictly fewer entries even when a single byte is gone, so the last entry must not be
        // listed unless it is complete.
        ASSERT_LT(file.Entries().size(), whole.Entries().size()) << length;
        for (const auto& entry : file.Entries())
            ASSERT_LE(entry.data.data() + entry.data.size(), prefix.data() + prefix.size());
    }
}

TEST(ResourceFile, CorruptSizesEndTheFileThere) {
    auto bytes = Embedded();
    // The second entry's data size (after the 32-byte empty entry) claims the whole address range.
    for (std::uint8_t& b : std::span(bytes).subspan(32, 4))
        b = 0xFF;
    // The empty entry in front is not listed and reading stops at the damaged one, so nothing
    // remains, although the entries after it are intact.
    EXPECT_TRUE(ResourceFile(bytes).Entries().empty());
    bytes = Embedded();
    bytes[36] = 3; // a header size below its own fields
    // The header size is a little-endian 32-bit field, so its other three bytes are cleared to
    // make it exactly 3.
    bytes[37] = bytes[38] = bytes[39] = 0;
    EXPECT_TRUE(ResourceFile(bytes).Entries().empty());
}

// One expected control. The atom is the predefined Windows class ordinal (0x80 button, 0x81 edit,
// 0x82 static), positions and sizes are in dialog units, and a null text is not compared.
struct ItemCase {
    std::uint16_t id;
    std::uint16_t atom;
    const char* text;
    std::uint32_t style;
    std::int16_t x, y, cx, cy;
};

TEST(DialogTemplate, ReadsTheMainDialog) {
    const auto dialog = ReadDialogTemplate(DialogBytes());
    ASSERT_TRUE(dialog);
    // The style includes 0x40, DS_SETFONT, which is why the template carries the point size and
    // typeface checked below.
    EXPECT_EQ(dialog->style, 0x90C00640U);
    EXPECT_EQ(dialog->extendedStyle, 0x80040080U);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 10);
    EXPECT_EQ(dialog->cx, 136);
    EXPECT_EQ(dialog->cy, 166);
    EXPECT_FALSE(dialog->menu.ordinal);
    EXPECT_TRUE(dialog->menu.name.empty());
    EXPECT_FALSE(dialog->windowClass.ordinal);
    EXPECT_TRUE(dialog->windowClass.name.empty());
    EXPECT_EQ(Narrow(dialog->caption), "Numerello");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(Narrow(dialog->typeface), "System");

    // The order is that of the template and matters for the radio buttons: WS_GROUP (0x00020000)
    // on IDC_TO_BIN and IDC_FROM_DEC starts a group that runs on through the next three buttons.
    // Moving a button across such a start would change which ones exclude each other. The id 65535
    // is -1 in 16 bits, shared by the controls that need no id of their own.
    const ItemCase items[] = {
        {IDC_INPUT, 0x81, "", 0x50810080, 11, 18, 40, 14},
        {IDC_OUTPUT, 0x81, "", 0x50810880, 85, 17, 40, 14},
        {IDC_CONVERTI, 0x80, "Converti", 0x50010000, 46, 77, 40, 12},
        {IDC_TO_BIN, 0x80, "Bin", 0x50020009, 89, 38, 28, 10},
        {IDC_TO_HEX, 0x80, "Hex", 0x50010009, 89, 47, 28, 10},
        {IDC_TO_OCT, 0x80, "Oct", 0x50010009, 89, 56, 28, 10},
        {IDC_TO_DEC, 0x80, "Dec", 0x50010009, 89, 65, 28, 10},
        {IDC_FROM_DEC, 0x80, "Dec", 0x50020029, 13, 38, 28, 10},
        {IDC_FROM_HEX, 0x80, "Hex", 0x50010029, 13, 47, 28, 10},
        {IDC_FROM_BIN, 0x80, "Bin", 0x50010029, 13, 56, 28, 10},
        {IDC_FROM_OCT, 0x80, "Oct", 0x50010029, 13, 65, 28, 10},
        {65535, 0x80, "Numerello Bin - Dec - Hex - Oct", 0x50000007, 7, 7, 122, 85},
        {65535, 0x82, "", 0x50020000, 7, 109, 122, 43},
        {65535, 0x82, nullptr, 0x50020000, 7, 95, 122, 8},
    };
    // Must stop the test on a mismatch, since the loop and the checks after it index the items by
    // position.
    ASSERT_EQ(dialog->items.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const auto& item = dialog->items[i];
        const auto& want = items[i];
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.windowClass.ordinal, want.atom);
        EXPECT_FALSE(item.text.ordinal);
        if (want.text) {
            EXPECT_EQ(Narrow(Text(item.text.name)), want.text);
        }
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.extendedStyle, 0U);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
        EXPECT_TRUE(item.creationData.empty());
    }
    // The contact line is one line that fits its 122 x 8 units: at most 30 average characters.
    EXPECT_FALSE(dialog->items[13].text.name.empty());
    EXPECT_LE(dialog->items[13].text.name.size(), 31U);
}

TEST(DialogTemplate, TruncatedCopiesAreRefused) {
    const auto bytes = DialogBytes();
    // With an empty vector the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(bytes.empty());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<std::uint8_t> prefix(bytes.begin(),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(length));
        // The last item has neither text padding nor creation data beyond its count word.
        ASSERT_FALSE(ReadDialogTemplate(prefix)) << "length " << length;
    }
}

TEST(DialogTemplate, CorruptedCopiesAreRefusedOrReadWithinBounds) {
    auto bytes = DialogBytes();
    // The control count is the 16-bit word after the two 32-bit style fields, hence offset 8.
    bytes[8] = 0xFF; // 65535 controls: more than the bytes can hold
    bytes[9] = 0xFF;
    EXPECT_FALSE(ReadDialogTemplate(bytes));

    bytes = DialogBytes();
    // Bytes 2 and 3 are the high half of the little-endian style, so 0x90C00640 becomes
    // 0xFFFF0640.
    bytes[2] = 0xFF; // a style of 0xFFFF.... marks the extended form, which is not read
    bytes[3] = 0xFF;
    EXPECT_FALSE(ReadDialogTemplate(bytes));

    // Random damage: every result is a template or nothing, never a read outside the copy.
    std::mt19937 random(3);
    const auto original = DialogBytes();
    for (int trial = 0; trial < 5000; ++trial) {
        auto damaged = original;
        for (int flips = 0; flips < 4; ++flips)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        // Cuts after the overwriting, to a length from 0 up to the full size; the + 1 keeps the
        // uncut case possible.
        damaged.resize(random() % (damaged.size() + 1));
        const auto dialog = ReadDialogTemplate(damaged);
        if (dialog) {
            // An item's fixed part takes 18 bytes: two 32-bit styles, four 16-bit coordinates and
            // a 16-bit id. More items than this bound could not have come from the bytes.
            EXPECT_LE(dialog->items.size(), damaged.size() / 18);
        }
    }
}

// The palette index or '.' of each pixel, from the artwork's source.
std::vector<std::string> PixelMap(const char* name) {
    // A file that cannot be opened yields no rows, which the caller's row count check reports.
    std::ifstream in(std::string(NUMERELLO_SOURCE_DIR) + "/res/icon/" + name);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            rows.push_back(line);
    return rows;
}

// Both backends draw a template's font through these two: "System" in any case is DejaVu Sans.
TEST(DialogTemplate, FaceAndPointSizeOfTheFont) {
    // The whole name has to match whatever its case: "Systemic" only begins with "System" and
    // stays as it is. An empty typeface gets the default face too.
    const std::pair<const char16_t*, const char16_t*> faces[] = {
        {u"System", u"DejaVu Sans"}, {u"system", u"DejaVu Sans"}, {u"SYSTEM", u"DejaVu Sans"},
        {u"", u"DejaVu Sans"},       {u"Systemic", u"Systemic"},  {u"Courier", u"Courier"},
    };
    for (const auto& [typeface, face] : faces)
        EXPECT_EQ(DialogFace(Text(typeface)), face)
            << "typeface of " << Text(typeface).Length() << " characters";
    // A template without a point size of its own falls back to 8.
    DialogTemplate dialog;
    EXPECT_EQ(DialogPointSize(dialog), 8);
    dialog.pointSize = 10;
    EXPECT_EQ(DialogPointSize(dialog), 10);
}

TEST(IconImage, DecodesBothImagesOfTheIconGroupWithTheirMasks) {
    const ResourceFile file(EmbeddedResourceBytes());
    const auto images = LoadIconGroup(file, IDR_MAINFRAME);
    ASSERT_EQ(images.size(), 2U);
    // Opaque ARGB colours, indexed by the hex digit that the pixel map holds.
    const std::uint32_t palette[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                       0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                       0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                       0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    // In the order of the images in the group, the 32-pixel one first.
    const char* maps[] = {"numerello-32.txt", "numerello-16.txt"};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto rows = PixelMap(maps[i]);
        const auto& image = images[i];
        ASSERT_EQ(image.width, i == 0 ? 32 : 16);
        ASSERT_EQ(image.height, image.width);
        // Comes before the pixel loops because they index the rows without a check.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                // A masked pixel must be 0 in all four channels, not just in alpha. A 'C' is index
                // 12 and gives 0xFF0000FF, opaque blue.
                const std::uint32_t want =
                    c == '.' ? 0U : palette[std::stoi(std::string(1, c), nullptr, 16)];
                ASSERT_EQ(image.argb[static_cast<std::size_t>(y * image.width + x)], want)
                    << maps[i] << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(LoadIconGroup(file, 129).empty());
}

TEST(IconImage, DamagedImagesAreSkipped) {
    const ResourceFile file(EmbeddedResourceBytes());
    const auto image = file.Find(ResourceType::kIcon, 1);
    ASSERT_TRUE(image);
    std::vector<std::uint8_t> bytes(image->begin(), image->end());
    EXPECT_TRUE(DecodeIconImage(bytes));
    // Each shorter length must fail, down to a loss of one byte at the end of the mask.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        ASSERT_FALSE(DecodeIconImage(std::span(bytes).first(length))) << length;
    auto huge = bytes;
    huge[4] = 0xFF; // width 255 + 256 * 0xFF...: far more pixels than bytes
    huge[5] = 0xFF;
    EXPECT_FALSE(DecodeIconImage(huge));
    auto compressed = bytes;
    // Offset 16 is the compression field of the bitmap header. The length and dimensions stay
    // valid, so the refusal can only come from this field.
    compressed[16] = 2;
    EXPECT_FALSE(DecodeIconImage(compressed));
}

} // namespace
