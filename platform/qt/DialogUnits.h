// SPDX-License-Identifier: MIT
#pragma once

// Dialog units on Qt: the base units of a dialog font, the conversion of template rectangles to
// pixels, and the font that stands for a template's typeface. Needs a font, not a window.

#include "platform/resources/DialogTemplate.h"

#include <QFont>
#include <QRect>

// A horizontal dialog unit is a quarter of the average character width, a vertical one an
// eighth of the character height (base units baseX × baseY pixels).
struct DialogUnits {
    int baseX = 0;
    int baseY = 0;

    static DialogUnits ForFont(const QFont& font);
    QRect ToPixels(int x, int y, int cx, int cy) const;
};

// The font that stands for a template's typeface and point size (DialogFace, DialogPointSize).
QFont DialogFont(const DialogTemplate& dialog);
