// SPDX-License-Identifier: MIT
// The Qt tests (the backend alone, and the dialog) run on Qt's offscreen platform with a real
// QApplication, started as the framework's entry would start it.

#include "SkipRecorder.h"
#include "platform/framework/Backend.h"
#include "platform/text/FloatEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!numbers::UseIeeeArithmetic())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private runtime directory, as a desktop session would give, keeps Qt from warning.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    testing::InitGoogleTest(&argc, argv);
    SkipRecorder::Install();
    QApplication app(argc, argv);
    // The identity the application gives, as the framework's entry would pass it on.
    backend::ToolkitIdentity identity;
    identity.programName = "dialog_tests";
    identity.language = "it";
    backend::InitializeToolkit(identity);
    return RUN_ALL_TESTS();
}
