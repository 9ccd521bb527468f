#include "NumerelloApp.h"

#include "ui/NumerelloDlg.h"

BEGIN_MESSAGE_MAP(CNumerelloApp, CWinApp)
END_MESSAGE_MAP()

CNumerelloApp::CNumerelloApp() : CWinApp(nullptr) {}

BOOL CNumerelloApp::StartApplication() {
    CNumerelloDlg dlg;
    m_pMainWnd = &dlg;
    // OK, cancel and a dialog that could not be shown all end the same way.
    dlg.DoModal();
    return FALSE;
}
