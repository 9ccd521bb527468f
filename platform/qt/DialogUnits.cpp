// SPDX-License-Identifier: MIT
#include "DialogUnits.h"

#include "QtText.h"
#include "platform/text/Numbers.h"

#include <QFontMetrics>

DialogUnits DialogUnits::ForFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    return {MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8)};
}

QFont DialogFont(const Text& typeface, int pointSize) {
    const QString face = ToQString(typeface);
    QFont font(face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 || face.isEmpty()
                   ? QStringLiteral("DejaVu Sans")
                   : face);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}
