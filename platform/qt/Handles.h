// SPDX-License-Identifier: MIT
#pragma once

// The framework's window handles on Qt: a handle is the widget's address.

#include "platform/framework/Afx.h"

class QWidget;

inline HWND ToHandle(QWidget* widget) {
    return reinterpret_cast<HWND>(widget);
}
inline QWidget* FromHandle(HWND window) {
    return reinterpret_cast<QWidget*>(window);
}
