// SPDX-License-Identifier: MIT
#pragma once

// The application object and the framework's entry. Constructing a CWinApp registers it as the
// current application; the entry calls its StartApplication and, only when that answers TRUE,
// its message loop.

#include "CmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    // Called once by the framework's entry; FALSE skips the message loop.
    virtual BOOL StartApplication();
    // The message loop after a start that answered TRUE; answers the exit code.
    virtual int Run();
    // Answers the exit code: 0, or 1 after one line on standard error when the main window
    // could not run (its dialog template missing or damaged, or no window for it).
    virtual int ExitInstance();

    const char* m_pszAppName;
    // The executable's file name, set by the framework's entry.
    const char* m_pszExeName = nullptr;
    // The launcher's id (it.example.Program), which desktops match windows against; none by
    // default.
    const char* m_pszDesktopId = nullptr;
    // Added to the message that no display can be opened, e.g. where to turn instead.
    const char* m_pszNoDisplayHint = nullptr;
    // The language of the interface, for the toolkit's own texts; the locale's when null.
    const char* m_pszLanguage = nullptr;
    // The main window: set by the application, cleared when that window is destroyed.
    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The name the program's messages begin with: the application's name when it has one, else the
// executable's file name.
const char* AfxGetAppName();

// The framework's entry, with the four start values (instance, previous instance, command line,
// show state); answers the process's exit code. The command line reaches neither the
// application nor the toolkit.
int FrameworkMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine, int nCmdShow);
