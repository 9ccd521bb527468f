// SPDX-License-Identifier: MIT
// Starting and ending Qt for the framework, and the one-line messages when no window can be
// opened: the toolkit's own start-up messages are held back, so that the user reads one line
// that names what is missing instead of Qt's abort.

#include "platform/framework/Backend.h"

#include "CaptionBar.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace backend {

namespace {

QApplication* g_ownApplication = nullptr;
QStringList* g_startupMessages = nullptr;
std::string g_programName;
std::string g_hint;

// "; hint", or nothing when the application gave none.
std::string HintSuffix() {
    return g_hint.empty() ? std::string() : "; " + g_hint;
}

// What to do about a start-up failure, from the toolkit's own reason.
std::string Advice(const QString& reason) {
    if (reason.contains(QLatin1String("\"wayland\"")))
        return "the Wayland platform plugin is missing: install the package qt6-wayland, or set "
               "DISPLAY to a running X server";
    if (reason.contains(QLatin1String("\"xcb\"")) &&
        !reason.contains(QLatin1String("connect"), Qt::CaseInsensitive))
        return "the X11 platform plugin cannot be loaded: install the package libqt6gui6 with its "
               "X11 libraries, or set WAYLAND_DISPLAY to a running Wayland compositor";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return "check that DISPLAY (" + qEnvironmentVariable("DISPLAY").toStdString() +
               ") names a running X server";
    return "check that WAYLAND_DISPLAY (" + qEnvironmentVariable("WAYLAND_DISPLAY").toStdString() +
           ") names a running Wayland compositor";
}

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg && g_startupMessages != nullptr)
            g_startupMessages->append(message);
        return;
    }
    const QString reason = g_startupMessages != nullptr && !g_startupMessages->isEmpty()
                               ? g_startupMessages->first()
                               : message.section(u'\n', 0, 0);
    std::fprintf(stderr, "%s: cannot open a window (%s): %s%s\n", g_programName.c_str(),
                 qPrintable(reason), Advice(reason).c_str(), HintSuffix().c_str());
    std::_Exit(1);
}

// The toolkit's own texts in the given language, from Qt's translations.
void LoadTranslations(const char* language) {
    if (language == nullptr || *language == '\0')
        return;
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString file = QStringLiteral("qtbase_") + QString::fromUtf8(language);
    if (!translator.load(file, directory)) {
        std::fprintf(stderr,
                     "%s: Qt's translations %s.qm are not in %s: the toolkit's own texts "
                     "stay in English (Debian's qt6-translations-l10n brings them)\n",
                     g_programName.c_str(), qPrintable(file), qPrintable(directory));
        return;
    }
    QCoreApplication::installTranslator(&translator);
}

void ApplyIdentity(const ToolkitIdentity& identity) {
    if (identity.desktopId != nullptr)
        QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.desktopId));
    LoadTranslations(identity.language);
}

} // namespace

bool InitializeToolkit(const ToolkitIdentity& identity) {
    if (QApplication::instance() != nullptr) {
        g_programName = identity.programName;
        ApplyIdentity(identity);
        return true;
    }
    g_programName = identity.programName;
    g_hint = identity.noDisplayHint != nullptr ? identity.noDisplayHint : "";
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!platformChosen && !x11 && !wayland) {
        std::fprintf(stderr,
                     "%s: no display: neither DISPLAY (an X server) nor WAYLAND_DISPLAY (a "
                     "Wayland compositor) is set%s\n",
                     g_programName.c_str(), HintSuffix().c_str());
        return false;
    }
    // The user's arguments never reach the toolkit, which would read options such as -platform,
    // -style or -display from them: it gets the program's name alone.
    static std::string name;
    name = g_programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    QStringList held;
    g_startupMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    g_ownApplication = new QApplication(argc, argv);
    qInstallMessageHandler(previous);
    g_startupMessages = nullptr;
    for (const QString& message : held)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setApplicationName(QString::fromStdString(g_programName));
    ApplyIdentity(identity);
    DecideCaptions();
    return true;
}

void ShutdownToolkit() {
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

} // namespace backend
