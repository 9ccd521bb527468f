// SPDX-License-Identifier: MIT
// How the dialog's controls are drawn, read from the pixels of the window on the offscreen
// platform: the group box frames what it frames, and left-text radio buttons keep their text
// left-aligned with the circle at the right edge.

#include "DialogHarness.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Whether a pixel differs from the window's background.
bool Inked(const QImage& image, int x, int y, QRgb background) {
    return image.pixel(x, y) != background;
}

// The first and last inked columns in a rectangle, or {-1, -1}.
std::pair<int, int> InkedColumns(const QImage& image, const QRect& rect, QRgb background) {
    int first = -1;
    int last = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (Inked(image, x, y, background)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// WCAG 2.x's contrast ratio of two colours.
double Contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// The highest contrast of any pixel in a rectangle against the background.
double HighestContrast(const QImage& image, const QRect& rect, QRgb background) {
    double highest = 1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            highest = std::max(highest, Contrast(image.pixel(x, y), background));
    return highest;
}

TEST(Drawing, TheGroupBoxFramesItsControlsWithTheCaptionOverTheLine) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        const QImage image = window.grab().toImage();
        const QRgb background = image.pixel(1, 1);
        QGroupBox* box = nullptr;
        for (std::size_t i = 0; i < dialog.ControlCount() && box == nullptr; ++i)
            box = qobject_cast<QGroupBox*>(FromHandle(dialog.ControlHandle(i)));
        ASSERT_NE(box, nullptr);
        const QRect area = box->geometry();
        const int captionHeight = QFontMetrics(box->font()).height();
        const int line = area.top() + captionHeight / 2;
        // Right of the caption the first inked row is the frame's top line, at half the caption.
        int top = -1;
        for (int y = area.top(); y < area.top() + captionHeight && top < 0; ++y)
            if (Inked(image, area.right() - 10, y, background))
                top = y;
        EXPECT_EQ(top, line);
        // The caption interrupts the line: a gap before its first letter, ink at its middle.
        EXPECT_FALSE(Inked(image, area.left() + QFontMetrics(box->font()).averageCharWidth() + 1,
                           line, background));
        const QRect frame(area.left(), line, area.width(), area.bottom() - line + 1);
        // Controls 1 to 11 stand inside the frame, below its top line.
        for (std::size_t i = 0; i < 11; ++i) {
            const QRect control = FromHandle(dialog.ControlHandle(i))->geometry();
            EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(control)) << "control " << i + 1;
        }
    });
}

TEST(Drawing, LeftTextRadioButtonsKeepTheirTextLeftAndTheCircleRight) {
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        const QImage image = window.grab().toImage();
        const QRgb background = image.pixel(1, 1);
        int textStart = -1;
        for (int id : {IDC_FROM_DEC, IDC_FROM_HEX, IDC_FROM_BIN, IDC_FROM_OCT}) {
            SCOPED_TRACE("source button " + std::to_string(id));
            const QRect rect = Control(dialog, id)->geometry();
            const auto [first, last] = InkedColumns(image, rect, background);
            if (textStart < 0)
                textStart = first;
            // Every text starts at the same column, but for its first letter's side bearing.
            EXPECT_LE(std::abs(first - textStart), 1);
            EXPECT_LE(first, rect.left() + 2);
            EXPECT_GE(last, rect.right() - 3); // the circle at the right edge
        }
        for (int id : {IDC_TO_BIN, IDC_TO_HEX, IDC_TO_OCT, IDC_TO_DEC}) {
            SCOPED_TRACE("target button " + std::to_string(id));
            const QRect rect = Control(dialog, id)->geometry();
            EXPECT_LE(InkedColumns(image, rect, background).first, rect.left() + 3);
        }
    });
}

// Unchecked radio circles and the edit boxes' borders stay visible (3:1 against the dialog) in a
// light and in a dark palette; the read-only box is drawn on the dialog's background.
TEST(Drawing, OutlinesKeepTheirContrastInLightAndDarkPalettes) {
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    for (const QPalette& palette : {original, dark}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        QApplication::setPalette(palette);
        CNumerelloDlg dialog;
        RunDialog(dialog, [&](DialogWindow& window) {
            const QImage image = window.grab().toImage();
            const QRgb background = image.pixel(1, 1);
            for (int id : {IDC_FROM_HEX, IDC_TO_HEX}) { // unchecked: the ring alone
                const QRect rect = Control(dialog, id)->geometry();
                const QRect circle =
                    id == IDC_FROM_HEX
                        ? QRect(rect.right() - rect.height(), rect.top(), rect.height(),
                                rect.height())
                        : QRect(rect.left(), rect.top(), rect.height(), rect.height());
                EXPECT_GE(HighestContrast(image, circle, background), 3.0) << "radio " << id;
            }
            for (int id : {IDC_INPUT, IDC_OUTPUT}) {
                const QRect rect = Control(dialog, id)->geometry();
                const QRect border(rect.left(), rect.top() + rect.height() / 2, 2, 1);
                EXPECT_GE(HighestContrast(image, border, background), 3.0) << "edit " << id;
            }
            const QRect output = Control(dialog, IDC_OUTPUT)->geometry();
            EXPECT_EQ(image.pixel(output.center().x(), output.top() + 3), background);
        });
    }
    QApplication::setPalette(original);
}

} // namespace
