// SPDX-License-Identifier: MIT
#pragma once

// A window of the framework: a command target with a window handle, message sending and
// centring. CDialog builds the one kind of window that the program has.

#include "CmdTarget.h"

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    // Delivers a message to this window: the command message goes through the message maps,
    // the set-icon message sets the window's large (selector 1) or small (0) icon.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Centres the window on its reference; the null reference is the desktop.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    DECLARE_MESSAGE_MAP()

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
};
