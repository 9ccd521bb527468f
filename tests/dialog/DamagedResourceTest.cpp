// SPDX-License-Identifier: MIT
// The dialog with damaged or missing resources: the modal run fails with -1 instead of crashing,
// and a missing icon group leaves the window without an icon.

#include "DialogHarness.h"
#include "platform/framework/ModuleState.h"
#include "platform/framework/WinApp.h"
#include "platform/resources/EmbeddedResourceBytes.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(DamagedResources, TheEmbeddedIconIsTheWindowsIcon) {
    CNumerelloDlg dialog;
    ASSERT_NE(dialog.m_hIcon, nullptr);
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
