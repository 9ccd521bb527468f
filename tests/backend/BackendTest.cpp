// SPDX-License-Identifier: MIT
// The Qt backend on its own, with no framework linked: a window made from a template sends its
// commands to the CommandSink it was handed, as the framework's window would receive them.

#include "platform/framework/Backend.h"
#include "platform/qt/Handles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

constexpr std::uint32_t kVisibleTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Keeps the commands in the order they arrive, so a test can compare the whole sequence, and
// closes the dialog itself: `dialog` has to be set before a command with IDOK or IDCANCEL comes
// in.
struct RecordingSink : backend::CommandSink {
    std::vector<std::tuple<UINT, UINT, HWND>> commands;
    HWND dialog = nullptr;
    void OnBackendCommand(UINT id, UINT code, HWND from) override {
        commands.emplace_back(id, code, from);
        // The id passed here is what RunModalLoop returns, IDCANCEL in the test below.
        if (id == IDOK || id == IDCANCEL)
            backend::EndModalLoop(dialog, id);
    }
};

DialogItemTemplate Button(std::uint16_t id, const char16_t* text) {
    DialogItemTemplate item;
    item.style = kVisibleTabStop; // a push button: button kind 0
    item.x = 10;
    item.y = 10;
    item.cx = 50;
    item.cy = 14;
    item.id = id;
    item.windowClass.ordinal = ControlClass::kButton;
    item.text.name = text;
    return item;
}

DialogTemplate TwoButtons() {
    DialogTemplate dialog;
    dialog.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    dialog.cx = 120;
    dialog.cy = 60;
    dialog.caption = Text(u"Prova");
    dialog.pointSize = 8;
    dialog.typeface = Text(u"System");
    dialog.items = {Button(1001, u"Uno"), Button(1002, u"Due")};
    // Button() puts both at y = 10 with height 14, so the first ends at 24 and 30 keeps the second
    // clear of it.
    dialog.items[1].y = 30;
    return dialog;
}

TEST(Backend, SendsClicksAndKeysToItsSink) {
    RecordingSink sink;
    const HWND dialog = backend::CreateDialogWindow(sink, TwoButtons(), nullptr);
    ASSERT_NE(dialog, nullptr);
    // The handle exists only once the window is made, yet the sink needs it before the loop runs.
    sink.dialog = dialog;
    const std::vector<HWND> controls = backend::DialogControls(dialog);
    ASSERT_EQ(controls.size(), 2u);
    bool ran = false;
    // The timer fires from inside RunModalLoop, so the input arrives while the dialog is running.
    QTimer::singleShot(0, [&] {
        ran = true;
        auto* second = qobject_cast<QPushButton*>(FromHandle(controls[1]));
        ASSERT_NE(second, nullptr);
        QTest::mouseClick(second, Qt::LeftButton);
        // Escape goes to the first button but reaches the sink as IDCANCEL with no control, which
        // ends the loop.
        QTest::keyClick(FromHandle(controls[0]), Qt::Key_Escape);
    });
    EXPECT_EQ(backend::RunModalLoop(dialog), IDCANCEL);
    EXPECT_TRUE(ran);
    const std::vector<std::tuple<UINT, UINT, HWND>> expected = {
        {1002, BN_CLICKED, controls[1]},
        {IDCANCEL, BN_CLICKED, nullptr},
    };
    EXPECT_EQ(sink.commands, expected);
    backend::DestroyDialogWindow(dialog);
}

} // namespace
