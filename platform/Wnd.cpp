/*
 * Carries messages and control data between a window object and its backend window. SendMessage
 * calls WindowProc directly, so handling is finished when it returns; a WM_COMMAND goes on through
 * OnCommand to the message maps. Data exchange and control lookup work only when the object is a
 * CDialog.
 */
#include "Wnd.h"

#include "Backend.h"
#include "DataExchange.h"
#include "Dialog.h"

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
        if (m_hWnd != nullptr)
            backend::SetWindowIcon(m_hWnd, reinterpret_cast<HICON>(lParam), wParam == ICON_BIG);
        return 0;
    default:
        return 0;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The control id is in the low word and the notification code in the high word: 0x00000001 is
    // id 1 (IDOK), code 0.
    return OnCmdMsg(LowWord(wParam), HighWord(wParam));
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    auto* dialog = dynamic_cast<CDialog*>(this);
    if (dialog == nullptr || m_hWnd == nullptr)
        return FALSE;
    CDataExchange exchange(dialog, bSaveAndValidate);
    ExchangeData(&exchange);
    return TRUE;
}

void CWnd::ExchangeData(CDataExchange*) {}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    // Only the desktop serves as reference: the program's one window has no owner.
    (void)pAlternateOwner;
    if (m_hWnd != nullptr)
        backend::CenterOnScreen(m_hWnd);
}

HWND CWnd::GetDlgItem(int nID) const {
    const auto* dialog = dynamic_cast<const CDialog*>(this);
    if (dialog == nullptr)
        return nullptr;
    // Template items and handles share one index; with duplicate ids the first wins.
    for (std::size_t i = 0; i < dialog->ControlCount(); ++i)
        if (static_cast<int>(dialog->ControlTemplate(i).id) == nID)
            return dialog->ControlHandle(i);
    return nullptr;
}
