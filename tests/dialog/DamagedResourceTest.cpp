// SPDX-License-Identifier: MIT
// The dialog over other resources than its own: with damaged or missing ones the modal run fails
// with -1 instead of crashing, and a missing icon group leaves the window without an icon; a
// template whose group box stands inside a radio group exchanges the radio buttons alone; the
// icon is made once.

#include "DialogHarness.h"
#include "platform/framework/ModuleState.h"
#include "platform/framework/WinApp.h"
#include "platform/resources/EmbeddedResourceBytes.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Resources() {
    const auto bytes = EmbeddedResourceBytes();
    return {bytes.begin(), bytes.end()};
}

// Files every resource of type `from` under type `to` instead, so that lookups miss it.
std::vector<std::uint8_t> Retyped(std::vector<std::uint8_t> bytes, std::uint8_t from,
                                  std::uint8_t to) {
    std::size_t offset = 0;
    while (offset + 12 <= bytes.size()) {
        const auto size = [&](std::size_t at) {
            return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                            bytes[at + 3] << 24);
        };
        const std::size_t data = size(offset);
        const std::size_t header = size(offset + 4);
        if (bytes[offset + 8] == 0xFF && bytes[offset + 9] == 0xFF && bytes[offset + 10] == from)
            bytes[offset + 10] = to;
        offset += (header + data + 3) / 4 * 4;
    }
    return bytes;
}

// The dialog template's items, each as the bytes it takes (aligned to four), with the header
// before them; or nothing when the bytes do not end with the last item.
struct TemplateParts {
    std::vector<std::uint8_t> header;
    std::vector<std::vector<std::uint8_t>> items;
};

std::optional<TemplateParts> SplitTemplate(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    const auto word = [&](std::size_t where) {
        return static_cast<std::uint16_t>(bytes[where] | bytes[where + 1] << 8);
    };
    // A name or an ordinal (FFFF and the number), or a text to its zero unit.
    const auto skipName = [&] {
        if (word(at) == 0xFFFF) {
            at += 4;
            return;
        }
        while (word(at) != 0)
            at += 2;
        at += 2;
    };
    const auto align = [&] { at = (at + 3) / 4 * 4; };
    const std::uint32_t style = word(0) | static_cast<std::uint32_t>(word(2)) << 16;
    const std::size_t count = word(8);
    at = 18;
    skipName(); // the menu
    skipName(); // the class
    skipName(); // the caption
    if (style & DS_SETFONT) {
        at += 2;
        skipName();
    }
    align();
    TemplateParts parts;
    parts.header.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = at;
        at += 18;
        skipName(); // the class
        skipName(); // the text
        at += 2 + word(at);
        if (i + 1 < count)
            align();
        parts.items.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                 bytes.begin() +
                                     static_cast<std::ptrdiff_t>(std::min(at, bytes.size())));
    }
    if (at != bytes.size())
        return std::nullopt;
    return parts;
}

// The resource file with the dialog template's item `from` moved to stand before item `to`.
std::vector<std::uint8_t> ItemMoved(std::vector<std::uint8_t> bytes, std::size_t from,
                                    std::size_t to) {
    std::size_t offset = 0;
    const auto size = [&](std::size_t at) {
        return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                        bytes[at + 3] << 24);
    };
    while (offset + 12 <= bytes.size()) {
        const std::size_t data = size(offset);
        const std::size_t header = size(offset + 4);
        if (bytes[offset + 8] == 0xFF && bytes[offset + 9] == 0xFF && bytes[offset + 10] == 5) {
            const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset + header);
            auto parts = SplitTemplate(std::span<const std::uint8_t>(&*start, data));
            if (!parts)
                return {};
            // Every item but the last is padded to four bytes; so is the moved one wherever it
            // goes, and the last loses its padding (the template's length in the file, rounded
            // up to four, stays the same).
            for (auto& item : parts->items)
                item.resize((item.size() + 3) / 4 * 4);
            auto moved = std::move(parts->items[from]);
            parts->items.erase(parts->items.begin() + static_cast<std::ptrdiff_t>(from));
            parts->items.insert(parts->items.begin() + static_cast<std::ptrdiff_t>(to),
                                std::move(moved));
            std::vector<std::uint8_t> dialog = parts->header;
            for (const auto& item : parts->items)
                dialog.insert(dialog.end(), item.begin(), item.end());
            if (dialog.size() != (data + 3) / 4 * 4)
                return {};
            std::copy(dialog.begin(), dialog.end(), start);
            const std::size_t newSize = dialog.size();
            for (int k = 0; k < 4; ++k)
                bytes[offset + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(newSize >> (8 * k));
            return bytes;
        }
        offset += (header + data + 3) / 4 * 4;
    }
    return {};
}

// The module keeps a view of the bytes it is given: each test keeps its bytes alive in the
// fixture until TearDown has put the embedded resources back.
class DamagedResources : public testing::Test {
protected:
    void Use(std::vector<std::uint8_t> bytes) {
        m_bytes = std::move(bytes);
        AfxSetResources(m_bytes);
    }
    void TearDown() override { AfxSetResources(EmbeddedResourceBytes()); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// An application object for the tests that look at the main-window reference.
class CTestApp : public CWinApp {};

TEST_F(DamagedResources, MissingTemplateFailsTheModalRun) {
    Use(Retyped(Resources(), 5, 6));
    CTestApp app;
    {
        CNumerelloDlg dialog;
        app.m_pMainWnd = &dialog;
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        // The failed run clears the reference as a finished one does, and leaves the reason for
        // the framework to tell as the process ends.
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.ExitInstance(), 1);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        std::string(AfxGetAppName()) +
            ": the dialog template 102 in the executable's resources is missing or damaged\n");
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(DamagedResources, CorruptTemplateFailsTheModalRun) {
    auto bytes = Resources();
    // The first control's class atom, edit (FF FF 81 00), becomes one that no toolkit knows.
    const std::uint8_t edit[] = {0xFF, 0xFF, 0x81, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(edit), std::end(edit));
    ASSERT_NE(at, bytes.end());
    at[2] = 0x85;
    Use(bytes);
    CNumerelloDlg unknownClass;
    EXPECT_EQ(unknownClass.DoModal(), -1);

    // Cut inside the template: the resource file ends before the dialog's data does.
    bytes = Resources();
    bytes.resize(bytes.size() / 2);
    Use(bytes);
    CNumerelloDlg truncated;
    EXPECT_EQ(truncated.DoModal(), -1);
}

TEST_F(DamagedResources, MissingIconGroupLeavesTheWindowWithoutIcon) {
    Use(Retyped(Resources(), 14, 15));
    CNumerelloDlg dialog;
    EXPECT_EQ(dialog.m_hIcon, nullptr);
    RunDialog(dialog, [&](DialogWindow& window) {
        EXPECT_TRUE(window.windowIcon().isNull());
        EXPECT_EQ(window.windowTitle(), "Numerello");
    });
}

// The group box, which follows the source group's last radio button, moved to stand before it:
// it then belongs to the group (it starts none), and the group's buttons keep their numbers 0 to
// 3 both ways, the group box taking none.
TEST_F(DamagedResources, AGroupBoxInsideARadioGroupTakesNoNumber) {
    const auto embedded = Resources();
    const ResourceFile resources(embedded);
    const auto bytes = resources.Find(ResourceType::kDialog, IDD_NUMERELLO_DIALOG);
    ASSERT_TRUE(bytes.has_value());
    const auto before = SplitTemplate(*bytes);
    ASSERT_TRUE(before.has_value());
    // The item's id is its ninth word.
    std::size_t oct = 0;
    while (oct < before->items.size() &&
           (before->items[oct][16] | before->items[oct][17] << 8) != IDC_FROM_OCT)
        ++oct;
    ASSERT_LT(oct + 1, before->items.size());
    auto moved = ItemMoved(embedded, oct + 1, oct);
    ASSERT_FALSE(moved.empty());
    Use(std::move(moved));
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow&) {
        ASSERT_EQ(dialog.ControlIndex(IDC_FROM_OCT), oct + 1);
        ASSERT_EQ(dialog.ControlTemplate(oct).id, IDC_STATIC);
        ASSERT_FALSE(IsRadioButton(dialog.ControlTemplate(oct)));
        dialog.m_nFromBase = 3;
        dialog.UpdateData(FALSE);
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_FROM_OCT)->isChecked());
        dialog.m_nFromBase = -1;
        dialog.UpdateData(TRUE);
        EXPECT_EQ(dialog.m_nFromBase, 3);
        Control<QRadioButton>(dialog, IDC_FROM_DEC)->click();
        dialog.UpdateData(TRUE);
        EXPECT_EQ(dialog.m_nFromBase, 0);
    });
}

TEST_F(DamagedResources, TheEmbeddedIconIsTheWindowsIcon) {
    CNumerelloDlg dialog;
    ASSERT_NE(dialog.m_hIcon, nullptr);
    // Made once for the module, whichever dialog asks.
    EXPECT_EQ(CNumerelloDlg().m_hIcon, dialog.m_hIcon);
    EXPECT_EQ(AfxLoadIcon(IDR_MAINFRAME), dialog.m_hIcon);
    RunDialog(dialog, [&](DialogWindow& window) {
        const QIcon icon = window.windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
        // The top-left pixel is transparent in both images, the centre opaque.
        const QImage large = icon.pixmap(QSize(32, 32)).toImage();
        EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(large.pixel(16, 16)), 255);
    });
}

} // namespace
