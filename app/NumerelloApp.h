// SPDX-License-Identifier: MIT
#pragma once

// The application: it runs the main dialog once, modally, and lets the process end.

#include "platform/framework/WinApp.h"

class CNumerelloApp : public CWinApp {
public:
    CNumerelloApp();
    ~CNumerelloApp() override = default;

    // Runs the dialog and answers FALSE, so that no message loop follows.
    BOOL StartApplication() override;

    DECLARE_MESSAGE_MAP()
};
