// SPDX-License-Identifier: MIT
#pragma once

// The mapping from a template control (its class and style bits) to the Qt widget that stands
// for it: edits, statics, group boxes, push buttons, check boxes and radio buttons.

#include "platform/resources/DialogTemplate.h"

class DialogWindow;
class QWidget;

// The widget for item, a child of window, with its clicks sent to window as commands; null for a
// class that the backend does not know.
QWidget* CreateControl(const DialogItemTemplate& item, DialogWindow& window);
