// SPDX-License-Identifier: MIT
#include "DialogFont.h"

#include <QFontMetrics>

// Provides a dialog's font and measures it for the conversion of template rectangles to pixels.
// DialogWindow takes the units from the font it has set, so the layout follows the font in use.
DialogUnits DialogUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    return DialogUnits::FromMeasures(metrics.horizontalAdvance(QStringLiteral(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                                     metrics.height());
}

QRect ToPixels(const DialogUnits& units, int x, int y, int cx, int cy) {
    const PixelRect pixels = units.ToPixels(x, y, cx, cy);
    return {pixels.x, pixels.y, pixels.cx, pixels.cy};
}

QFont DialogFont(const DialogTemplate& dialog) {
    const std::u16string face = DialogFace(dialog.typeface);
    QFont font(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size())));
    // Steers Qt to a sans-serif substitute when the typeface is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(DialogPointSize(dialog));
    return font;
}
