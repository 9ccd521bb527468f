// SPDX-License-Identifier: MIT
// Starting and ending Qt for the framework, and the one-line messages when no window can be
// opened: the toolkit's own start-up messages are held back, so that the user reads one line
// that gives the toolkit's reason and names the variable that decides it, with its value escaped
// (an environment value may hold terminal escape sequences), instead of Qt's abort.

#include "platform/framework/Backend.h"

#include "CaptionBar.h"
#include "platform/text/Escape.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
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

// An environment variable as a message shows it: its name and its value, escaped as the
// converter escapes input (a value may hold terminal escape sequences), or "is not set".
std::string Variable(const char* name) {
    if (qEnvironmentVariableIsEmpty(name))
        return std::string(name) + " is not set";
    return std::string(name) + " is '" + text::Printable(qgetenv(name).toStdString()) + "'";
}

// The platforms Qt tries, in order: QT_QPA_PLATFORM's list, else the desktop's own.
QStringList ChosenPlatforms() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
    return {};
}

bool IsDesktopPlatform(const QString& name) {
    return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
}

// Why no window could be opened, and what to do: the variable that decides it, named with its
// value. `reason` is the toolkit's own words; `x11` and `wayland` tell which platforms failed.
std::string Advice(const QString& reason, bool x11, bool wayland) {
    const QStringList chosen = ChosenPlatforms();
    if (reason.contains(QLatin1String("Could not find the Qt platform plugin"))) {
        if (reason.contains(QLatin1String("\"wayland")))
            return "the Wayland platform plugin is missing: install the package qt6-wayland, or "
                   "set DISPLAY to a running X server";
        if (reason.contains(QLatin1String("\"xcb\"")))
            return "the X11 platform plugin is missing: install the package libqt6gui6, or set "
                   "WAYLAND_DISPLAY to a running Wayland compositor";
        return Variable("QT_QPA_PLATFORM") +
               ", which names no platform of this system's Qt: unset it, or set it to xcb (X11) "
               "or wayland";
    }
    if (!x11 && !wayland && !chosen.isEmpty() && !IsDesktopPlatform(chosen.first()))
        return Variable("QT_QPA_PLATFORM") +
               ", a platform that opens no window on a desktop: unset it, or set it to xcb (X11) "
               "or wayland";
    const std::string chosenBy =
        chosen.isEmpty() ? std::string() : " (" + Variable("QT_QPA_PLATFORM") + ")";
    if (wayland) {
        const QString socket = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && !socket.startsWith(u'/'))
            return Variable("XDG_RUNTIME_DIR") + chosenBy + ": a Wayland compositor's socket (" +
                   Variable("WAYLAND_DISPLAY") +
                   ") is looked for there; set it to the session's runtime directory";
        const std::string where =
            socket.startsWith(u'/')
                ? std::string()
                : " in '" + text::Printable(qgetenv("XDG_RUNTIME_DIR").toStdString()) + "'";
        return Variable("WAYLAND_DISPLAY") + where + chosenBy +
               ": check that it names a running Wayland compositor";
    }
    if (x11 && qEnvironmentVariableIsEmpty("DISPLAY"))
        return Variable("DISPLAY") + chosenBy + ": set it to a running X server, or use Wayland";
    return Variable("DISPLAY") + chosenBy + ": check that it names a running X server";
}

// The toolkit's words: its fatal message, unless that is its generic one ("no Qt platform plugin
// could be initialized"), which says less than the platform's own warning before it.
struct Failure {
    QString reason;
    bool x11 = false;
    bool wayland = false;
};

Failure Diagnose(const QStringList& held, const QString& fatal) {
    Failure failure;
    for (const QString& message : held) {
        failure.x11 = failure.x11 || message.contains(QLatin1String("connect to display")) ||
                      message.contains(QLatin1String("\"xcb\""));
        failure.wayland = failure.wayland || message.contains(QLatin1String("wl_display")) ||
                          message.contains(QLatin1String("\"wayland"));
    }
    const QString first = fatal.section(u'\n', 0, 0).trimmed();
    if (!first.isEmpty() && !first.contains(QLatin1String("no Qt platform plugin could be"))) {
        failure.reason = first;
        return failure;
    }
    // The platform's own warning: not the plugin loader's "even though it was found".
    for (const QString& message : held) {
        if (!message.contains(QLatin1String("even though it was found"))) {
            failure.reason = message.section(u'\n', 0, 0).trimmed();
            return failure;
        }
    }
    failure.reason = first;
    return failure;
}

[[noreturn]] void CannotOpenWindow(const Failure& failure) {
    const std::string line =
        g_programName + ": cannot open a window (" + text::Printable(failure.reason.toStdString()) +
        "): " + Advice(failure.reason, failure.x11, failure.wayland) + HintSuffix() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg && g_startupMessages != nullptr)
            g_startupMessages->append(message);
        return;
    }
    CannotOpenWindow(
        Diagnose(g_startupMessages != nullptr ? *g_startupMessages : QStringList(), message));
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

// The dialog's controls stand in the template's rectangles, which Fusion's metrics (an edit's
// padding, a radio button's circle and spacing) fit; a style with larger ones, such as
// adwaita-qt's, clips the result's last digit and sets the circles over the text. So the dialog
// keeps Fusion whatever style the user chose (QT_STYLE_OVERRIDE, a platform theme such as qt6ct),
// in the colours that style and theme give: the palette as the application had it.
void KeepTheDialogsStyle() {
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        return;
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (fusion == nullptr)
        return; // Fusion is built into Qt's widgets: not reached
    QPalette users = QApplication::palette();
    // Every role as set by the application: a palette that sets none would be the new style's.
    users.setResolveMask(~QPalette::ResolveMask(0));
    QApplication::setStyle(fusion);
    QApplication::setPalette(users);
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
        KeepTheDialogsStyle();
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
    // Wayland's client library looks for a relative WAYLAND_DISPLAY in XDG_RUNTIME_DIR, and says
    // so in a line of its own when that is not set: where Wayland is the platform Qt will try
    // and nothing else could follow, that is the reason, told here in the one line.
    const QStringList chosen = ChosenPlatforms();
    const bool waylandOnly = chosen.isEmpty()
                                 ? wayland && !x11
                                 : chosen.size() == 1 && chosen.first().startsWith(u"wayland");
    if (waylandOnly && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
        !qEnvironmentVariable("WAYLAND_DISPLAY").startsWith(u'/'))
        CannotOpenWindow({QStringLiteral("no runtime directory"), false, true});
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
    // A platform that started without a screen (linuxfb without a frame buffer, for one) would
    // abort at the first window: that is a failure to open one, told the same way.
    if (QGuiApplication::primaryScreen() == nullptr) {
        const QString platform = QGuiApplication::platformName();
        held.append(QStringLiteral("the platform \"%1\" has no screen").arg(platform));
        CannotOpenWindow({held.first(), platform == QLatin1String("xcb"),
                          platform.startsWith(QLatin1String("wayland"))});
    }
    qInstallMessageHandler(previous);
    g_startupMessages = nullptr;
    for (const QString& message : held)
        std::fprintf(stderr, "%s\n", text::Printable(message.toStdString()).c_str());
    QApplication::setApplicationName(QString::fromStdString(g_programName));
    ApplyIdentity(identity);
    KeepTheDialogsStyle();
    DecideCaptions();
    return true;
}

void ShutdownToolkit() {
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

} // namespace backend
