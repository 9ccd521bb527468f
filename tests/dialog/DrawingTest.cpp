// SPDX-License-Identifier: MIT
// How the dialog's controls are drawn, read from the pixels of the window on the offscreen
// platform: the group box frames what it frames, left-text radio buttons keep their text
// left-aligned with the circle at the right edge, outlines and the focus stand out in the
// palettes a user may have, and the layout holds under the user's style (ctest runs these
// tests again under adwaita-qt's styles and qt6ct: dialog_drawn_under_*).

#include "DialogHarness.h"
#include "platform/qt/CaptionBar.h"
#include "ui/NumerelloDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The window active, as the user's is: an inactive one is drawn in the palette's inactive
// colours, which some themes dim.
void Activate(DialogWindow& window) {
    window.activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(window.isActiveWindow());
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
            EXPECT_LE(first, rect.left() + 4); // 2 px in, clear of the focus ring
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
            Activate(window);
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
            for (int id : {IDC_INPUT, IDC_OUTPUT}) { // 5 px: the read-only one is dashed
                const QRect rect = Control(dialog, id)->geometry();
                const QRect border(rect.left(), rect.top() + rect.height() / 2 - 2, 1, 5);
                EXPECT_GE(HighestContrast(image, border, background), 3.0) << "edit " << id;
            }
            const QRect output = Control(dialog, IDC_OUTPUT)->geometry();
            EXPECT_EQ(image.pixel(output.center().x(), output.top() + 3), background);
        });
    }
    QApplication::setPalette(original);
}

// The palettes a user may have, from the styles and the platform theme that bring them: Fusion's
// light one, adwaita-qt's dark one (what the GTK dark theme gives) and qt6ct's "darker" scheme.
struct NamedPalette {
    std::string name;
    std::optional<QPalette> palette;
};

// A qt6ct colour scheme: for each colour group, 21 colours in the order of QPalette's roles.
std::optional<QPalette> Qt6ctScheme(const QString& file) {
    QSettings scheme(file, QSettings::IniFormat);
    QPalette palette;
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"ColorScheme/active_colors", QPalette::Active},
        {"ColorScheme/inactive_colors", QPalette::Inactive},
        {"ColorScheme/disabled_colors", QPalette::Disabled}};
    for (const auto& [key, group] : groups) {
        const QStringList colours = scheme.value(QLatin1String(key)).toStringList();
        if (colours.size() < QPalette::PlaceholderText + 1)
            return std::nullopt;
        for (int role = 0; role <= QPalette::PlaceholderText; ++role)
            palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                             QColor(colours[role].trimmed()));
    }
    return palette;
}

std::vector<NamedPalette> UsersPalettes() {
    std::vector<NamedPalette> palettes;
    const auto standard = [](const char* style) -> std::optional<QPalette> {
        std::unique_ptr<QStyle> made(QStyleFactory::create(QLatin1String(style)));
        if (made == nullptr)
            return std::nullopt;
        return made->standardPalette();
    };
    palettes.push_back({"Fusion", standard("Fusion")});
    palettes.push_back({"Adwaita-Dark (adwaita-qt6)", standard("Adwaita-Dark")});
    palettes.push_back(
        {"qt6ct darker", Qt6ctScheme(QStringLiteral("/usr/share/qt6ct/colors/darker.conf"))});
    return palettes;
}

// The focus shows on every control in each of those palettes: between the window with the focus
// elsewhere and with it on the control, at least the pixels of a 2 px ring around the control
// (drawn 3 px inside its rectangle) change by 3:1 or more. The read-only box's outline is dashed,
// the numeral box's solid: they differ by more than their background.
TEST(Drawing, TheFocusChangesAtLeastA2PxRingBy3To1InEveryPalette) {
    const QPalette original = QApplication::palette();
    std::string missing;
    for (const NamedPalette& named : UsersPalettes()) {
        if (!named.palette) {
            missing += " " + named.name;
            continue;
        }
        SCOPED_TRACE(named.name);
        QApplication::setPalette(*named.palette);
        CNumerelloDlg dialog;
        RunDialog(dialog, [&](DialogWindow& window) {
            Activate(window);
            const auto focusOn = [&](QWidget* widget) {
                widget->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                EXPECT_TRUE(widget->hasFocus());
                return window.grab().toImage();
            };
            for (int id : {IDC_INPUT, IDC_OUTPUT, IDC_FROM_HEX, IDC_TO_HEX, IDC_CONVERTI}) {
                SCOPED_TRACE("control " + std::to_string(id));
                QWidget* control = Control(dialog, id);
                QWidget* elsewhere = Control(dialog, id == IDC_INPUT ? IDC_CONVERTI : IDC_INPUT);
                const QImage before = focusOn(elsewhere);
                const QImage after = focusOn(control);
                const QRect rect = control->geometry();
                int changed = 0;
                for (int x = rect.left(); x <= rect.right(); ++x)
                    for (int y = rect.top(); y <= rect.bottom(); ++y)
                        if (Contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0)
                            ++changed;
                const int ring = 2 * (2 * (rect.width() - 6) + 2 * (rect.height() - 6));
                EXPECT_GE(changed, ring) << rect.width() << "x" << rect.height();
            }
            const QImage image = window.grab().toImage();
            const QRgb background = image.pixel(1, 1);
            const auto gaps = [&](int id) {
                const QRect rect = Control(dialog, id)->geometry();
                int count = 0;
                for (int x = rect.left() + 2; x < rect.right() - 2; ++x)
                    count += image.pixel(x, rect.bottom()) == background ? 1 : 0;
                return count;
            };
            EXPECT_EQ(gaps(IDC_INPUT), 0);
            EXPECT_GE(gaps(IDC_OUTPUT), Control(dialog, IDC_OUTPUT)->width() / 4);
        });
    }
    QApplication::setPalette(original);
    if (!missing.empty())
        GTEST_SKIP() << "not installed:" << missing << " (adwaita-qt6, qt6ct)";
}

// The colours the user's style or platform theme gives the application (the ctest variants set
// QT_STYLE_OVERRIDE, or qt6ct with a configuration of its own), or none when the user chose none.
std::optional<QColor> UsersWindowColour() {
    if (const QByteArray style = qgetenv("QT_STYLE_OVERRIDE"); !style.isEmpty()) {
        std::unique_ptr<QStyle> made(QStyleFactory::create(QString::fromLocal8Bit(style)));
        if (made == nullptr)
            return std::nullopt;
        return made->standardPalette().color(QPalette::Window);
    }
    if (qgetenv("QT_QPA_PLATFORMTHEME") == "qt6ct") {
        const QSettings settings(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                     QStringLiteral("/qt6ct/qt6ct.conf"),
                                 QSettings::IniFormat);
        const auto scheme =
            Qt6ctScheme(settings.value(QStringLiteral("Appearance/color_scheme_path")).toString());
        if (!scheme)
            return std::nullopt;
        return scheme->color(QPalette::Window);
    }
    return std::nullopt;
}

// Whatever style the user chose, the dialog keeps its layout, in the user's colours: after
// 10.625 from Dec to Bin the result box shows all of "1010.101" (adwaita-qt's metrics cut the
// last digit).
TEST(UsersStyle, TheDialogKeepsItsLayoutInTheUsersColours) {
    const bool chosen = !qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE") ||
                        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME");
    const std::optional<QColor> expected = UsersWindowColour();
    if (chosen && !expected)
        GTEST_SKIP() << "the style or theme asked for is not installed (adwaita-qt6, qt6ct)";
    CNumerelloDlg dialog;
    RunDialog(dialog, [&](DialogWindow& window) {
        Activate(window);
        QTest::keyClicks(Control(dialog, IDC_INPUT), "10.625");
        ClickFarEdge(Control(dialog, IDC_FROM_DEC));
        ClickFarEdge(Control(dialog, IDC_TO_BIN));
        QTest::mouseClick(Control(dialog, IDC_CONVERTI), Qt::LeftButton);
        ASSERT_EQ(Control<QLineEdit>(dialog, IDC_OUTPUT)->text(), QStringLiteral("1010.101"));
        const QImage image = window.grab().toImage();
        const QRgb background = image.pixel(1, 1);
        if (expected) {
            EXPECT_EQ(QColor(background).name().toStdString(), expected->name().toStdString());
        }
        QLineEdit* output = Control<QLineEdit>(dialog, IDC_OUTPUT);
        const QRect inside = output->geometry().adjusted(3, 3, -3, -3);
        const QRgb base = image.pixel(inside.right(), inside.center().y());
        int first = -1;
        int last = -1;
        for (int x = inside.left(); x <= inside.right(); ++x)
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                if (Contrast(image.pixel(x, y), base) >= 3.0) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        const int advance = output->fontMetrics().horizontalAdvance(output->text());
        EXPECT_GE(last - first + 1, advance - 2) << "the result is cut";
        EXPECT_LT(last, inside.right()) << "the result runs to the box's edge";
    });
}

// Where the compositor draws no caption the dialog draws its own: its OK stands out 3:1 from the
// caption's blue, outline and text, in every palette.
TEST(Drawing, TheCaptionsOkStandsOutFromTheCaptionInEveryPalette) {
    const QPalette original = QApplication::palette();
    for (const NamedPalette& named : UsersPalettes()) {
        if (!named.palette)
            continue; // told by the focus test
        SCOPED_TRACE(named.name);
        QApplication::setPalette(*named.palette);
        QWidget dialog;
        CaptionBar bar(&dialog, QStringLiteral("Numerello"), [] {});
        bar.setGeometry(0, 0, 238, bar.height());
        bar.layout()->activate();
        const QImage image = bar.grab().toImage();
        const QRgb caption = image.pixel(1, 1);
        const QRect ok = bar.OkButton()->geometry();
        double weakest = 21;
        for (int y = ok.top() + 3; y <= ok.bottom() - 3; ++y)
            for (int x : {ok.left(), ok.right()})
                weakest = std::min(weakest, Contrast(image.pixel(x, y), caption));
        for (int x = ok.left() + 3; x <= ok.right() - 3; ++x)
            for (int y : {ok.top(), ok.bottom()})
                weakest = std::min(weakest, Contrast(image.pixel(x, y), caption));
        EXPECT_GE(weakest, 3.0) << "the outline";
        EXPECT_GE(HighestContrast(image, ok.adjusted(2, 2, -2, -2), caption), 3.0) << "the text";
    }
    QApplication::setPalette(original);
}

} // namespace
