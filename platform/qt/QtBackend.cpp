// The Qt backend of the framework: the dialog window and its controls, built from the template
// in template order and laid out in dialog units, with the keyboard and mouse behaviour of the
// platform's dialogs where Qt's own differs.

#include "QtBackend.h"

#include "QtControls.h"
#include "platform/framework/Backend.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Turns a dialog template into a Qt window and runs it as a modal dialog for the framework. The
// functions of namespace backend cast handles back to widgets and act on them directly or through
// DialogWindow. InitializeToolkit has to come first, then CreateDialogWindow, which builds the
// controls, then RunModalLoop, which blocks until EndModalLoop. The controls stay in one vector in
// template order, and tab moves, radio groups and stacking are worked out from it. Clicks, Enter,
// Escape and the caption's button reach the owner as WM_COMMAND.
constexpr std::uint32_t kCaptionOk = 0x80000000; // extended style: the OK button in the caption

QString ToQString(const Text& text) {
    return QString(reinterpret_cast<const QChar*>(text.Data()),
                   static_cast<qsizetype>(text.Length()));
}

Text FromQString(const QString& text) {
    return Text(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size())));
}

QString TemplateText(const ResourceName& text) {
    // A text given as an ordinal is not a string, so the control starts empty.
    return text.ordinal ? QString() : ToQString(Text(text.name));
}

// Multiplies and divides with rounding half away from zero, as dialog-unit conversion does.
int MulDiv(int value, int numerator, int denominator) {
    // The product is taken in 64 bits because two ints can overflow one. Half the denominator is
    // added to the magnitude: 6 * 7 / 4 is 10.5 and gives (42 + 2) / 4 = 11, and -6 gives -11. The
    // denominator must be positive.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

// Images, not pixmaps: an icon outlives the application object, and pixmaps may not.
struct IconObject {
    std::vector<QImage> images;
};

// Owns the icons that CreateIcon makes. Nothing removes an entry, so a handle needs no release and
// a window may keep it.
std::vector<std::unique_ptr<IconObject>>& IconRegistry() {
    static std::vector<std::unique_ptr<IconObject>> icons;
    return icons;
}

} // namespace

DialogUnits DialogUnits::ForFont(const QFont& font) {
    const QFontMetrics metrics(font);
    // The width of 52 letters divided by 26 is twice their average, and (n + 1) / 2 halves it with
    // rounding. An alphabet of 390 pixels gives 15, then 8, for an average of 7.5.
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

// Position and size are rounded separately, so a right edge can differ by a pixel from the rounded
// sum. With baseX 7, x = 1 and cx = 2 give 2 + 4 = 6 pixels, while 3 units alone give 5.
QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    return {MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8)};
}

QFont DialogFont(const Text& typeface, int pointSize) {
    // "System" is the platform's own face; a plain sans-serif stands for it.
    const QString face = ToQString(typeface);
    QFont font(face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 || face.isEmpty()
                   ? QStringLiteral("DejaVu Sans")
                   : face);
    font.setStyleHint(QFont::SansSerif);
    // Qt takes only point sizes above zero, so a template without one gets 8.
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

// The window starts without a parent; CreateDialogWindow sets one later if there is one.
// Qt::CustomizeWindowHint turns off the default title bar buttons, so a close button appears only
// when the template asks for the caption's OK button.
DialogWindow::DialogWindow(CWnd& owner, const DialogTemplate& dialog)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           ((dialog.extendedStyle & kCaptionOk) ? Qt::WindowCloseButtonHint
                                                                : Qt::WindowType(0))),
      m_owner(owner), m_style(dialog.style) {
    setWindowTitle(ToQString(dialog.caption));
    setFont(DialogFont(dialog.typeface, dialog.pointSize));
    // The order matters: the units are measured from the font just set, and the window's size is
    // computed from the units.
    m_units = DialogUnits::ForFont(font());
    setFixedSize(m_units.ToPixels(0, 0, dialog.cx, dialog.cy).size());
    // The window filters its own events too, so that keys sent to it rather than to a control also
    // reach HandleKey.
    installEventFilter(this);
}

// Stops at the first item whose class is unknown. The controls made by then are children of the
// window and are deleted with it.
bool DialogWindow::Build(const DialogTemplate& dialog) {
    for (const DialogItemTemplate& item : dialog.items) {
        QWidget* widget = CreateControl(item);
        if (widget == nullptr)
            return false;
        widget->setGeometry(m_units.ToPixels(item.x, item.y, item.cx, item.cy));
        // The window is not shown yet, so this only marks the control as hidden or not; it appears
        // together with the window.
        widget->setVisible((item.style & WS_VISIBLE) != 0);
        widget->setEnabled((item.style & WS_DISABLED) == 0);
        widget->installEventFilter(this);
        // One entry for each item, in template order: the indices used by GroupOf, MoveTab and
        // MoveInGroup are positions in this vector.
        m_controls.push_back({widget, item.style, item.id});
    }
    // Qt makes all radio buttons of one parent exclusive, while the dialog's groups run by
    // template order. A button in a button group is exclusive only as its group says, so each
    // group gets a non-exclusive one and the dialog clears the group itself. (The buttons stay
    // auto-exclusive: that is what makes assistive tools announce them as radio buttons.)
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (!qobject_cast<QRadioButton*>(m_controls[i].widget))
            continue;
        // The index of the group's first control is the key, so radio buttons at 2, 3 and 4 of a
        // group that starts at 2 share one button group.
        const int first = GroupOf(static_cast<int>(i)).first;
        QButtonGroup*& group = m_radioGroups[first];
        if (group == nullptr) {
            group = new QButtonGroup(this);
            group->setExclusive(false);
        }
        group->addButton(static_cast<QRadioButton*>(m_controls[i].widget));
    }
    // The first control of the template lies on top, the last one at the bottom: the group box
    // that follows the radio buttons is drawn behind them.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        it->widget->raise();
    return true;
}

// Makes the widget for one item as a child of the window, which owns it. Geometry, visibility and
// enabled state are left to Build, and a null result makes Build fail.
QWidget* DialogWindow::CreateControl(const DialogItemTemplate& item) {
    const QString text = TemplateText(item.text);
    const UINT id = item.id;
    if (IsClass(item.windowClass, ControlClass::kEdit)) {
        auto* edit = new SingleLineEdit(text, this);
        edit->setReadOnly((item.style & ES_READONLY) != 0);
        edit->setFrame((item.style & WS_BORDER) != 0);
        edit->setFocusPolicy(Qt::StrongFocus);
        // Edit controls have no label; these names are what a screen reader announces.
        edit->setAccessibleName(edit->isReadOnly() ? QStringLiteral("Risultato")
                                                   : QStringLiteral("Numero da convertire"));
        return edit;
    }
    if (IsClass(item.windowClass, ControlClass::kStatic)) {
        auto* label = new QLabel(text, this);
        // QLabel guesses the format by default and would render text that looks like markup as
        // rich text.
        label->setTextFormat(Qt::PlainText);
        const std::uint32_t kind = item.style & SS_TYPEMASK;
        const Qt::Alignment horizontal = kind == SS_CENTER  ? Qt::AlignHCenter
                                         : kind == SS_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        // Only these three kinds wrap their text; other static kinds stay on one line, aligned
        // left.
        label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
        label->setFocusPolicy(Qt::NoFocus);
        label->setAccessibleName(text.isEmpty() ? QStringLiteral("Avviso") : text);
        return label;
    }
    if (!IsClass(item.windowClass, ControlClass::kButton))
        return nullptr;

    // The button kind is a number in the low bits, not a set of flags, so it is masked out and
    // compared as a whole.
    const std::uint32_t kind = item.style & BS_TYPEMASK;
    if (kind == BS_GROUPBOX) {
        auto* box = new QGroupBox(text, this);
        box->setFocusPolicy(Qt::NoFocus);
        // The box covers the area of the controls it frames, so mouse events pass through it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    QAbstractButton* button = nullptr;
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        button =
            new DialogRadioButton(text, this, kind == BS_AUTORADIOBUTTON,
                                  [this](DialogRadioButton* checked) { ClearGroupOf(checked); });
    } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        button = new QCheckBox(text, this);
    } else {
        auto* push = new QPushButton(text, this);
        // No push button is a default button: Enter is the dialog's, not Qt's.
        push->setAutoDefault(false);
        push->setDefault(false);
        button = push;
    }
    if (item.style & BS_LEFTTEXT)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setFocusPolicy(Qt::StrongFocus);
    // The pointer turns null when the button is deleted, so the command never carries a stale
    // address. The signal comes from user clicks and click(), not from setChecked, so checking a
    // button by program sends no command through it.
    QPointer<QAbstractButton> guard(button);
    connect(button, &QAbstractButton::clicked, this,
            [this, id, guard] { SendCommand(id, BN_CLICKED, guard.data()); });
    return button;
}

// Gives -1 for null and for widgets that are not controls of the template, so callers can pass
// focusWidget() unchecked.
int DialogWindow::IndexOf(const QWidget* widget) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i].widget == widget)
            return static_cast<int>(i);
    return -1;
}

// A group runs from a control with WS_GROUP up to the next one that has it; the ends of the list
// close it as well. With the flag at 2 and 5 among 7 controls, index 3 gives [2, 5), index 6 gives
// [5, 7) and index 1 gives [0, 2).
std::pair<int, int> DialogWindow::GroupOf(int index) const {
    const int count = static_cast<int>(m_controls.size());
    int first = index;
    while (first > 0 && !(m_controls[static_cast<std::size_t>(first)].style & WS_GROUP))
        --first;
    int end = index + 1;
    while (end < count && !(m_controls[static_cast<std::size_t>(end)].style & WS_GROUP))
        ++end;
    return {first, end};
}

bool DialogWindow::CanFocus(int index) const {
    const QWidget* widget = m_controls[static_cast<std::size_t>(index)].widget;
    // isHidden tells whether the control itself was hidden. isVisible would also be false for
    // every control as long as the window is not shown.
    return widget->isEnabled() && !widget->isHidden() && widget->focusPolicy() != Qt::NoFocus;
}

void DialogWindow::ClearGroupOf(QWidget* checked) {
    const int index = IndexOf(checked);
    if (index < 0)
        return;
    const auto [first, end] = GroupOf(index);
    for (int i = first; i < end; ++i)
        if (auto* radio =
                qobject_cast<QRadioButton*>(m_controls[static_cast<std::size_t>(i)].widget);
            radio != nullptr && radio != checked)
            radio->setChecked(false);
}

// Tries each control once, starting next to the focused one and ending with it, and stops at the
// first tab stop that can take focus. With none, the focus stays.
void DialogWindow::MoveTab(bool forward) {
    const int count = static_cast<int>(m_controls.size());
    const int current = IndexOf(focusWidget());
    for (int step = 1; step <= count; ++step) {
        // Without a focused control the start lies just outside the list, so the first step lands
        // on index 0 going forward and on the last control going back.
        const int start = current < 0 ? (forward ? -1 : count) : current;
        // The second modulo is for going back, where % can be negative: from 0 of 5 controls, -1 %
        // 5 is -1, and (-1 + 5) % 5 is 4.
        const int i = ((start + (forward ? step : -step)) % count + count) % count;
        if ((m_controls[static_cast<std::size_t>(i)].style & WS_TABSTOP) && CanFocus(i)) {
            m_controls[static_cast<std::size_t>(i)].widget->setFocus(
                forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Moves the focus to the next control of the group that can take it, wrapping at both ends. The
// loop stops short of a full turn, so the starting control is not clicked again.
void DialogWindow::MoveInGroup(int index, bool forward) {
    const auto [first, end] = GroupOf(index);
    const int size = end - first;
    for (int step = 1; step < size; ++step) {
        // The offset is counted from the group's start: in [2, 5), forward from 4 gives 2 + 3 % 3
        // = 2, and back from 2 gives 2 + (-1 + 3) % 3 = 4.
        const int i = first + ((index - first + (forward ? step : -step)) % size + size) % size;
        if (!CanFocus(i))
            continue; // the group box and the statics take no focus
        QWidget* target = m_controls[static_cast<std::size_t>(i)].widget;
        // The focus moves before the click, so the owner's handler for that click finds it on the
        // new button.
        target->setFocus(Qt::OtherFocusReason);
        // Landing on an auto radio button checks it, as a click would.
        if (auto* radio = dynamic_cast<DialogRadioButton*>(target); radio && !radio->isChecked())
            radio->click();
        return;
    }
}

// Returns true when the key is used up; eventFilter then keeps it from the widget. False lets Qt
// deliver it as usual.
bool DialogWindow::HandleKey(QKeyEvent* event) {
    // Shift and the keypad flag are left out of the test, so Shift+Tab and the keypad's Enter are
    // handled here. Keys with Ctrl, Alt or Meta go on to Qt, which keeps shortcuts and mnemonics
    // working.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    QWidget* focus = focusWidget();
    switch (event->key()) {
    case Qt::Key_Tab:
        MoveTab(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    // Qt usually reports Shift+Tab as this key of its own; the case above also covers a plain Tab
    // with Shift held.
    case Qt::Key_Backtab:
        MoveTab(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused push button gets its own click and thus sends its own id; anywhere else Enter
        // means OK.
        if (auto* push = qobject_cast<QPushButton*>(focus))
            push->click();
        else
            SendCommand(IDOK, BN_CLICKED, nullptr);
        return true;
    case Qt::Key_Escape:
        SendCommand(IDCANCEL, BN_CLICKED, nullptr);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
        const int index = IndexOf(focus);
        if (index < 0 || qobject_cast<QAbstractButton*>(focus) == nullptr)
            return false; // edits move their cursor
        MoveInGroup(index, event->key() == Qt::Key_Down || event->key() == Qt::Key_Right);
        return true;
    }
    default:
        return false;
    }
}

// The filter runs before the widget sees the event, so Tab, Enter and the arrows are taken before
// Qt's own focus handling. Events other than key presses pass through.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == this || IndexOf(qobject_cast<QWidget*>(watched)) >= 0))
        return HandleKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The caption's close button is the OK button of the caption: it gives the OK command,
    // whose handler ends the dialog.
    event->ignore();
    // As the event is ignored, the window stays open if the handler does not end the dialog.
    SendCommand(IDOK, BN_CLICKED, nullptr);
}

// Packs the id and the notification code into one parameter and the sender's address into the
// other, which is 0 when no control sent the command.
void DialogWindow::SendCommand(UINT id, UINT code, QWidget* from) {
    m_owner.SendMessage(WM_COMMAND, MakeWParam(id, code), reinterpret_cast<LPARAM>(from));
}

void DialogWindow::CenterOnScreen() {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Before the window is shown, its frame geometry does not yet include the title bar and
    // borders; m_centred makes RunModal repeat the move.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
    m_centred = true;
}

// Rebuilds the whole window icon from both slots on each call, so setting one size keeps the
// other. If both slots hold the same handle, its images are added once.
void DialogWindow::SetIcon(HICON icon, bool large) {
    (large ? m_largeIcon : m_smallIcon) = icon;
    QIcon combined; // a null icon leaves the window without one
    std::vector<HICON> handles;
    for (HICON handle : {m_largeIcon, m_smallIcon})
        if (handle != nullptr && std::find(handles.begin(), handles.end(), handle) == handles.end())
            handles.push_back(handle);
    // The images become pixmaps only here, where a window and therefore the application object
    // exist.
    for (HICON handle : handles)
        for (const QImage& image : reinterpret_cast<const IconObject*>(handle)->images)
            combined.addPixmap(QPixmap::fromImage(image));
    setWindowIcon(combined);
}

// Shows the window and blocks until EndModal. If the dialog was ended earlier, the stored result
// comes back without a window being shown. m_ended is not reset, so a second call returns at once
// too.
INT_PTR DialogWindow::RunModal() {
    if (m_ended)
        return m_result;
    setWindowModality(Qt::ApplicationModal);
    show();
    if (m_style & DS_SETFOREGROUND) {
        raise();
        activateWindow();
    }
    // The focus is set again now that the window is shown; the pointer is null if the widget has
    // been deleted since.
    if (m_pendingFocus)
        m_pendingFocus->setFocus(Qt::OtherFocusReason);
    // The frame is known only once the window is shown: centre it again with its frame.
    if (m_centred)
        CenterOnScreen();
    QEventLoop loop;
    // From here on EndModal can stop the loop. Showing and focusing above may already have run a
    // handler that ended the dialog, and an exit before exec would have no effect, hence the
    // second test of m_ended.
    m_loop = &loop;
    if (!m_ended)
        loop.exec();
    // The loop is a local object, so a later EndModal must not find its address.
    m_loop = nullptr;
    hide();
    return m_result;
}

// Only records the result and stops the loop; RunModal hides the window, and deleting it is left
// to DestroyDialogWindow. It may be called before RunModal. The loop's exit code is unused, since
// m_result carries the value.
void DialogWindow::EndModal(INT_PTR result) {
    m_result = result;
    m_ended = true;
    if (m_loop != nullptr)
        m_loop->exit(0);
}

// Sets the focus at once, so that focusWidget() is right before the window is shown, and remembers
// it for RunModal. The widget must not be null.
void DialogWindow::SetPendingFocus(QWidget* widget) {
    m_pendingFocus = widget;
    widget->setFocus(Qt::OtherFocusReason);
}

// After a successful Build, handle i belongs to item i of the template.
std::vector<HWND> DialogWindow::Handles() const {
    std::vector<HWND> handles;
    for (const auto& control : m_controls)
        handles.push_back(ToHandle(control.widget));
    return handles;
}

// A handle holds a QWidget address. A caller that wants a DialogWindow has to go through
// FromHandle and cast down from there.
HWND ToHandle(QWidget* widget) {
    return reinterpret_cast<HWND>(widget);
}
QWidget* FromHandle(HWND window) {
    return reinterpret_cast<QWidget*>(window);
}

namespace backend {

namespace {
QApplication* g_ownApplication = nullptr;

// Points to a local list of InitializeToolkit and is set only while the application object is
// being constructed.
QStringList* g_startupMessages = nullptr;

// While the toolkit starts, its messages are held back: when it cannot open a display it ends
// the process with a fatal message, and the user gets one clear line instead of its abort.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg && g_startupMessages != nullptr)
            g_startupMessages->append(message);
        return;
    }
    // The first warning held back usually names the cause; without one, the first line of the
    // fatal message serves.
    const QString reason = g_startupMessages != nullptr && !g_startupMessages->isEmpty()
                               ? g_startupMessages->first()
                               : message.section(u'\n', 0, 0);
    std::fprintf(stderr,
                 "numerello: cannot open a window (%s); check that DISPLAY names a running X "
                 "server, or use numerello-convert on the command line\n",
                 qPrintable(reason));
    // Ends the process before Qt can abort it, without running static destructors or exit handlers
    // in a half-started toolkit.
    std::_Exit(1);
}
} // namespace

// Makes the application object unless one exists, so repeated calls do no harm. False means that
// no display is set and nothing was created.
bool InitializeToolkit() {
    if (QApplication::instance() != nullptr)
        return true;
    // A platform named by the user, such as offscreen, may need no display, so the check is
    // skipped then.
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformChosen && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("numerello: no display: set DISPLAY to a running X server (for example with "
                   "xvfb-run), or use numerello-convert on the command line\n",
                   stderr);
        return false;
    }
    // The user's arguments never reach the toolkit, which would read options such as -platform,
    // -style or -display from them: it gets the program's name alone.
    static int argc = 1;
    // QApplication keeps references to argc and argv for its whole life, so both must outlive this
    // call.
    static char name[] = "numerello";
    static char* argv[] = {name, nullptr};
    QStringList held;
    g_startupMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    g_ownApplication = new QApplication(argc, argv);
    // The earlier handler comes back before the list goes out of scope; the messages held so far
    // are printed next, so a successful start loses no warning.
    qInstallMessageHandler(previous);
    g_startupMessages = nullptr;
    for (const QString& message : held)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setApplicationName(QStringLiteral("Numerello"));
    QGuiApplication::setDesktopFileName(QStringLiteral("it.numerello.Numerello"));
    return true;
}

// Deletes only the application that InitializeToolkit made. If another one existed already, the
// pointer is null and nothing happens.
void ShutdownToolkit() {
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

// Returns null without an application object or when a control's class is unknown; the unique_ptr
// then deletes the partly built window. On success the caller takes over the window and ends it
// with DestroyDialogWindow.
HWND CreateDialogWindow(CWnd& owner, const DialogTemplate& dialog, HWND parent) {
    if (QApplication::instance() == nullptr)
        return nullptr;
    auto window = std::make_unique<DialogWindow>(owner, dialog);
    // setParent with the widget alone would clear the window flags and embed the dialog in its
    // parent; passing them keeps it a window of its own.
    if (parent != nullptr)
        window->setParent(FromHandle(parent), window->windowFlags());
    if (!window->Build(dialog))
        return nullptr;
    return ToHandle(window.release());
}

void DestroyDialogWindow(HWND dialog) {
    delete static_cast<DialogWindow*>(FromHandle(dialog));
}

// This cast and those in the calls around it are unchecked: the handle must come from
// CreateDialogWindow, not from a control.
std::vector<HWND> DialogControls(HWND dialog) {
    return static_cast<DialogWindow*>(FromHandle(dialog))->Handles();
}

INT_PTR RunModalLoop(HWND dialog) {
    return static_cast<DialogWindow*>(FromHandle(dialog))->RunModal();
}

void EndModalLoop(HWND dialog, INT_PTR result) {
    static_cast<DialogWindow*>(FromHandle(dialog))->EndModal(result);
}

Text GetWindowText(HWND window) {
    QWidget* widget = FromHandle(window);
    // Qt has no text property common to all widgets, so the class picks the accessor; a dialog
    // falls through to its window title.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return FromQString(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return FromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return FromQString(label->text());
    return FromQString(widget->windowTitle());
}

void SetWindowText(HWND window, const Text& text) {
    QWidget* widget = FromHandle(window);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(ToQString(text));
        edit->setCursorPosition(0); // the start of the text in view, as after a new text
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(ToQString(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(ToQString(text));
    } else {
        widget->setWindowTitle(ToQString(text));
    }
}

bool IsButtonChecked(HWND button) {
    auto* widget = qobject_cast<QAbstractButton*>(FromHandle(button));
    // A handle of anything but a button counts as not checked.
    return widget != nullptr && widget->isChecked();
}

void SetButtonChecked(HWND button, bool checked) {
    if (auto* widget = qobject_cast<QAbstractButton*>(FromHandle(button)))
        widget->setChecked(checked);
}

void SetFocus(HWND window) {
    QWidget* widget = FromHandle(window);
    // Within a dialog the request is also remembered, because it may come before the window is
    // shown.
    if (auto* dialog = dynamic_cast<DialogWindow*>(widget->window()))
        dialog->SetPendingFocus(widget);
    else
        widget->setFocus(Qt::OtherFocusReason);
}

void CenterOnScreen(HWND window) {
    if (auto* dialog = dynamic_cast<DialogWindow*>(FromHandle(window)))
        dialog->CenterOnScreen();
}

void SetWindowIcon(HWND window, HICON icon, bool large) {
    if (auto* dialog = dynamic_cast<DialogWindow*>(FromHandle(window)))
        dialog->SetIcon(icon, large);
}

// Copies each bitmap into an image of its own, in the order given; an empty list gives a null
// handle.
HICON CreateIcon(const std::vector<IconBitmap>& images) {
    if (images.empty())
        return nullptr;
    auto object = std::make_unique<IconObject>();
    for (const IconBitmap& image : images) {
        // The source is stored row by row without padding, so pixel (3, 2) of a 16-pixel-wide
        // image is entry 2 * 16 + 3 = 35. Each image needs width * height entries.
        QImage pixels(image.width, image.height, QImage::Format_ARGB32);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                pixels.setPixel(x, y, image.argb[static_cast<std::size_t>(y * image.width + x)]);
        object->images.push_back(pixels);
    }
    // The registry takes ownership, and the handle is the object's own address, which stays the
    // same when the vector grows.
    IconRegistry().push_back(std::move(object));
    return reinterpret_cast<HICON>(IconRegistry().back().get());
}

} // namespace backend
