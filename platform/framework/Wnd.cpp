// SPDX-License-Identifier: MIT
#include "Wnd.h"

// Routes messages to a window by direct calls, with no queue between. A backend command is packed
// into WM_COMMAND by OnBackendCommand, passes through SendMessage and WindowProc, and is unpacked
// by OnCommand for the message maps.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_SETICON:
        // Without a window the icon is dropped, and the answer is 0 either way.
        if (m_hWnd != nullptr)
            backend::SetWindowIcon(m_hWnd, reinterpret_cast<HICON>(lParam), wParam == ICON_BIG);
        return 0;
    default:
        return 0;
    }
}

void CWnd::OnBackendCommand(UINT id, UINT code, HWND from) {
    SendMessage(WM_COMMAND, MakeWParam(id, code), reinterpret_cast<LPARAM>(from));
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    return OnCmdMsg(LowWord(wParam), HighWord(wParam));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    // Only the desktop serves as reference: the program's one window has no owner.
    (void)pAlternateOwner;
    if (m_hWnd != nullptr)
        backend::CenterOnScreen(m_hWnd);
}
