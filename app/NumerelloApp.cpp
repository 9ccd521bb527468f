// SPDX-License-Identifier: MIT
#include "NumerelloApp.h"

#include "ui/NumerelloDlg.h"

BEGIN_MESSAGE_MAP(CNumerelloApp, CWinApp)
END_MESSAGE_MAP()

CNumerelloApp::CNumerelloApp() : CWinApp(nullptr) {
    m_pszDesktopId = "it.numerello.Numerello";
    m_pszNoDisplayHint = "numerello-convert converts on the command line without one";
    m_pszLanguage = "it"; // the dialog's resources are Italian: so is everything around them
}

BOOL CNumerelloApp::StartApplication() {
    CNumerelloDlg dlg;
    m_pMainWnd = &dlg;
    // OK, cancel and a dialog that could not be shown all end the same way.
    dlg.DoModal();
    return FALSE;
}
