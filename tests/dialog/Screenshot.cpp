// SPDX-License-Identifier: MIT
// Draws the dialog after converting 10.625 from decimal to binary, on Qt's offscreen platform,
// into the PNG file named by the first argument: the picture in the README. Run by the build
// target `screenshot`.

#include "platform/framework/Backend.h"
#include "platform/qt/DialogWindow.h"
#include "platform/qt/Handles.h"
#include "res/resource.h"
#include "ui/NumerelloDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: numerello-screenshot FILE.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    backend::ToolkitIdentity identity; // as the program's entry starts the toolkit
    identity.programName = "numerello-screenshot";
    identity.language = "it";
    backend::InitializeToolkit(identity);
    CNumerelloDlg dialog;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        const auto control = [&](int id) { return FromHandle(dialog.GetDlgItem(id)); };
        QTest::keyClicks(control(IDC_INPUT), "10.625");
        for (int id : {IDC_FROM_DEC, IDC_TO_BIN}) {
            QWidget* radio = control(id);
            QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier,
                              QPoint(radio->width() - 2, radio->height() / 2));
        }
        QTest::mouseClick(control(IDC_CONVERTI), Qt::LeftButton);
        saved =
            control(IDC_INPUT)->window()->grab().toImage().save(QString::fromLocal8Bit(argv[1]));
        dialog.EndDialog(IDOK);
    });
    if (dialog.DoModal() == -1) {
        std::fputs("numerello-screenshot: the dialog could not be shown\n", stderr);
        return 1;
    }
    if (!saved) {
        std::fprintf(stderr, "numerello-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
