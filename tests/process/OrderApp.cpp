// SPDX-License-Identifier: MIT
// A program built like numerello, with an application class of its own that reports each step
// of the process's start and end on standard output, for order_test.sh to compare.

#include "platform/framework/Dialog.h"
#include "platform/framework/WinApp.h"
#include "res/resource.h"

#include <QTimer>

#include <cstdio>

namespace {

bool g_dialogAlive = false;
bool g_startReturned = false;

// Flushing each line keeps the steps already reported even if the process later ends without
// flushing stdio.
void Say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

class CReportingDlg : public CDialog {
public:
    CReportingDlg() : CDialog(IDD_NUMERELLO_DIALOG) {
        g_dialogAlive = true;
        Say("dialog constructed");
    }
    ~CReportingDlg() override {
        g_dialogAlive = false;
        Say("dialog destroyed");
    }
};

class CReportingApp : public CWinApp {
public:
    CReportingApp() {
        Say(AfxGetApp() == this ? "app constructed and registered" : "app not registered");
    }
    ~CReportingApp() override {
        // "Start returned" rests on g_startReturned, which ExitInstance() sets, so "yes" means
        // that ExitInstance() ran before this destructor.
        std::printf("app destroyed after the start returned: %s; dialog: %s; still current: %s\n",
                    g_startReturned ? "yes" : "no", g_dialogAlive ? "alive" : "gone",
                    AfxGetApp() == this ? "yes" : "no");
        std::fflush(stdout);
    }

    BOOL StartApplication() override {
        Say("start application");
        {
            // The inner block ends the dialog's life here, so "dialog destroyed" is printed before
            // "start application returns FALSE".
            CReportingDlg dialog;
            m_pMainWnd = &dialog;
            // Queued before DoModal() blocks: the zero timer fires only once an event loop runs,
            // and then ends the dialog.
            QTimer::singleShot(0, [&dialog] { dialog.EndDialog(IDCANCEL); });
            const INT_PTR result = dialog.DoModal();
            // Read while the dialog still exists, so "cleared" cannot come from its destructor.
            std::printf("modal run ended with %d; main window %s\n", static_cast<int>(result),
                        m_pMainWnd == nullptr ? "cleared" : "still set");
            std::fflush(stdout);
        }
        Say("start application returns FALSE");
        return FALSE;
    }

    int Run() override {
        Say("message loop entered");
        return CWinApp::Run();
    }

    int ExitInstance() override {
        g_startReturned = true;
        Say("exit instance");
        return 7;
    }
};

// At namespace scope the constructor reports before main's body and the destructor during static
// destruction; both flags are constant-initialised bools, readable at either time.
CReportingApp theApp;

} // namespace
