// SPDX-License-Identifier: MIT
#pragma once

// The dialog's font on Qt: the font that stands for a template's typeface, and the dialog units
// (platform/resources/DialogUnits.h) it gives. Needs a font, not a window.

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/DialogUnits.h"

#include <QFont>
#include <QRect>

// The font that stands for a template's typeface and point size (DialogFace, DialogPointSize).
QFont DialogFont(const DialogTemplate& dialog);
// The base units of a font, from its own metrics.
DialogUnits DialogUnitsOf(const QFont& font);
// A template rectangle in pixels, as a QRect.
QRect ToPixels(const DialogUnits& units, int x, int y, int cx, int cy);
