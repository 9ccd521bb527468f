// How the dialog's controls are drawn, read from the pixels of the window on the offscreen
// platform: the group box frames what it frames, and left-text radio buttons keep their text
// left-aligned with the circle at the right edge.

#include "DialogHarness.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>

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

} // namespace
