// SPDX-License-Identifier: MIT
#include "DialogUnits.h"

#include "platform/text/Numbers.h"

#include <QFontMetrics>

// Derives base units from a font and scales template rectangles by them. The width is the average
// over 52 letters, rounded: an advance of 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8.
DialogUnits DialogUnits::ForFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    // With baseX 8, an x of 6 becomes 6 * 8 / 4 = 12 pixels.
    return {MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8)};
}

QFont DialogFont(const DialogTemplate& dialog) {
    const std::u16string face = DialogFace(dialog.typeface);
    QFont font(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size())));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(DialogPointSize(dialog));
    return font;
}
