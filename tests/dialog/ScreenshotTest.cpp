/*
 * Drives the dialog through a conversion of 10.625 from decimal to binary with simulated keys and
 * clicks, then saves a grab of its window as a PNG.
 */
#include "DialogHarness.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(Screenshot, DialogAfterAConversion) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        QTest::keyClicks(Control(dialog, IDC_INPUT), "10.625");
        ClickFarEdge(Control(dialog, IDC_FROM_DEC));
        ClickFarEdge(Control(dialog, IDC_TO_BIN));
        QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
        const QString path = QDir(NUMERELLO_ARTIFACTS).filePath("numerello-dialog.png");
        // QImage::save() creates no missing directories, so this must come first.
        QDir().mkpath(NUMERELLO_ARTIFACTS);
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.size(), window.size());
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    });
}
