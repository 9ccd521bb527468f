// SPDX-License-Identifier: MIT
#pragma once

// A window of the framework: a command target with a window handle, message sending and
// centring. CDialog builds the one kind of window that the program has.

#include "Backend.h"
#include "CmdTarget.h"

class CWnd : public CCmdTarget, public backend::CommandSink {
public:
    HWND m_hWnd = nullptr;

    // Delivers a message to this window: the command message goes through the message maps,
    // the set-icon message sets the window's large (selector 1) or small (0) icon.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Centres the window on its reference; the null reference is the desktop.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // A command from the window's backend, delivered as the command message.
    void OnBackendCommand(UINT id, UINT code, HWND from) override;

    DECLARE_MESSAGE_MAP()

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
};
