// SPDX-License-Identifier: MIT
#include "WinApp.h"

#include "Backend.h"
#include "ModuleState.h"

#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName) {
    AfxGetModuleState().currentApp = this;
}

CWinApp::~CWinApp() {
    ModuleState& state = AfxGetModuleState();
    if (state.currentApp == this)
        state.currentApp = nullptr;
}

BOOL CWinApp::StartApplication() {
    return TRUE;
}

int CWinApp::Run() {
    // The framework's windows are modal dialogs, each with a loop of its own that ends with it:
    // once the start has returned no window is left for a loop to wait on.
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    ModuleState& state = AfxGetModuleState();
    if (!state.startFailure)
        return 0;
    // One line, written whole (no format: the web build then carries no printf).
    const std::string line = std::string(AfxGetAppName()) + ": " + *state.startFailure + "\n";
    std::fputs(line.c_str(), stderr);
    state.startFailure.reset();
    return 1;
}

const char* AfxGetAppName() {
    const CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pszAppName != nullptr)
        return app->m_pszAppName;
    if (app != nullptr && app->m_pszExeName != nullptr)
        return app->m_pszExeName;
    const std::string& name = AfxGetModuleState().programName;
    return name.empty() ? "program" : name.c_str();
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState().currentApp;
}

int FrameworkMain(HINSTANCE, HINSTANCE, char*, int) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    const std::string& exeName = AfxGetModuleState().programName;
    if (app->m_pszExeName == nullptr && !exeName.empty())
        app->m_pszExeName = exeName.c_str();
    backend::ToolkitIdentity identity;
    identity.programName = AfxGetAppName();
    identity.desktopId = app->m_pszDesktopId;
    identity.noDisplayHint = app->m_pszNoDisplayHint;
    identity.language = app->m_pszLanguage;
    if (!backend::InitializeToolkit(identity))
        return 1;
    const int exitCode = app->StartApplication() ? app->Run() : app->ExitInstance();
    backend::ShutdownToolkit();
    return exitCode;
}
