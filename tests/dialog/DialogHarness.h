// SPDX-License-Identifier: MIT
#pragma once

// Runs the real modal dialog from a test: the steps run inside the dialog's own modal loop, on
// the window the framework created, and the harness ends the dialog if the steps did not.

#include "platform/framework/Dialog.h"
#include "platform/qt/DialogWindow.h"
#include "platform/qt/Handles.h"
#include "res/resource.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline DialogWindow* OpenDialogWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<DialogWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Runs dialog.DoModal() with the steps inside its loop; answers the end code. A dialog whose
// window never opened fails the test: steps that never ran prove nothing.
inline INT_PTR RunDialog(CDialog& dialog, const std::function<void(DialogWindow&)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        DialogWindow* window = OpenDialogWindow();
        if (window == nullptr)
            return;
        ran = true;
        steps(*window);
        if (!window->Ended())
            dialog.EndDialog(-2);
    });
    const INT_PTR result = dialog.DoModal();
    if (!ran)
        ADD_FAILURE() << "the dialog never opened its window (DoModal answered " << result << ")";
    return result;
}

template <typename T = QWidget> T* Control(CDialog& dialog, int id) {
    return qobject_cast<T*>(FromHandle(dialog.GetDlgItem(id)));
}

// A click in the far right part of a control's rectangle: for radio buttons, away from their
// circle and their text.
inline void ClickFarEdge(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() - 2, widget->height() / 2));
}

inline void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, key, modifiers);
}
