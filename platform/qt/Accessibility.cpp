// SPDX-License-Identifier: MIT
#include "Accessibility.h"

#include "CaptionBar.h"
#include "DialogWindow.h"
#include "QtControls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A widget with a text interface of its own, read as plain text.
class TextWidgetAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using QAccessibleWidget::QAccessibleWidget;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // One run without attributes over the whole text. A screen reader reads the text run by
    // run: an empty run at the offset asked for (Qt's own answer) makes Orca drop the last
    // character of the line it speaks.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

// The OK button of the caption the dialog draws itself: a push button of the dialog, first in
// its children as it is first on screen (Qt's own would be a child of the caption's bar, which
// is no object a reader needs). It presses as a click does.
class CaptionOkAccessible : public QAccessibleWidget {
public:
    explicit CaptionOkAccessible(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button), m_button(button) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_button->window());
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return m_button->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            m_button->click();
    }

private:
    QPushButton* m_button;
};

// The dialog window: role dialog, children in template order rather than in stacking order,
// after the OK of a caption it draws itself.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(DialogWindow* window)
        : QAccessibleWidget(window, QAccessible::Dialog), m_window(window) {}

    int childCount() const override { return static_cast<int>(Announced().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> controls = Announced();
        if (index < 0 || static_cast<std::size_t>(index) >= controls.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(controls[static_cast<std::size_t>(index)]);
    }

    // The words of the window that belong to no control: the captions of its group boxes and
    // its static texts, in template order.
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Description || !m_window->accessibleDescription().isEmpty())
            return QAccessibleWidget::text(kind);
        QStringList words;
        for (QWidget* control : Announced()) {
            if (auto* box = qobject_cast<QGroupBox*>(control))
                words.append(box->title());
            else if (auto* label = qobject_cast<QLabel*>(control))
                words.append(label->text());
        }
        return words.join(QStringLiteral(". "));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr)
            return -1;
        const std::vector<QWidget*> controls = Announced();
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == child->object())
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<QWidget*> Announced() const {
        std::vector<QWidget*> controls;
        if (QWidget* ok = m_window->CaptionOk(); ok != nullptr && !ok->isHidden())
            controls.push_back(ok);
        for (QWidget* control : m_window->Controls()) {
            if (control->isHidden())
                continue;
            if (auto* label = qobject_cast<QLabel*>(control); label && label->text().isEmpty())
                continue;
            controls.push_back(control);
        }
        return controls;
    }

    DialogWindow* m_window;
};

// An edit box, read as plain text in one run (Qt's own line edit answers an empty run at each
// offset: Orca then asks for every character's attributes in turn, 37,767 calls and 18.8 s for a
// pasted 32,767-character numeral, and drops the line's last character). Qt reports its line
// edits as editable even when they are read-only; a read-only one here is text that can be read,
// selected and copied, but not edited. The edit box's own code sends the text's change events.
class EditAccessible : public TextWidgetAccessible, public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit)
        : TextWidgetAccessible(edit, QAccessible::EditableText), m_edit(edit) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::EditableTextInterface && !m_edit->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return TextWidgetAccessible::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = TextWidgetAccessible::state();
        state.readOnly = m_edit->isReadOnly();
        state.editable = !m_edit->isReadOnly();
        state.focusable = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return m_edit->text();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value && !m_edit->isReadOnly())
            m_edit->setText(text);
    }

    // The text interface, over the line edit.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && m_edit->hasSelectedText()) {
            *start = m_edit->selectionStart();
            *end = *start + static_cast<int>(m_edit->selectedText().size());
        }
    }
    int selectionCount() const override { return m_edit->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { m_edit->deselect(); }
    void setSelection(int, int start, int end) override {
        m_edit->setSelection(start, end - start);
    }
    int cursorPosition() const override { return m_edit->cursorPosition(); }
    void setCursorPosition(int position) override { m_edit->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return m_edit->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(m_edit->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& point) const override {
        return m_edit->cursorPositionAt(m_edit->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { m_edit->setCursorPosition(start); }

    // The editable text interface: as a paste would, so the box's length limit and its rules for
    // what it takes (the first line) hold.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (m_edit->isReadOnly())
            return;
        m_edit->setSelection(start, end - start);
        m_edit->insert(SingleLineEdit::FirstLine(text));
    }

private:
    QLineEdit* m_edit;
};

QAccessibleInterface* DialogFactory(const QString&, QObject* object) {
    // Asked for while the button is still being made (its text sends an event), when it is not
    // yet the caption's own kind of button: told by its parent, the caption bar being made.
    if (auto* button = qobject_cast<QPushButton*>(object);
        button != nullptr && dynamic_cast<CaptionBar*>(button->parentWidget()) != nullptr)
        return new CaptionOkAccessible(button);
    if (auto* window = dynamic_cast<DialogWindow*>(object))
        return new DialogAccessible(window);
    if (auto* edit = dynamic_cast<SingleLineEdit*>(object))
        return new EditAccessible(edit);
    return nullptr;
}

// An AT-SPI reference to an object, (so): the last argument of every AT-SPI event.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(ObjectReference)

namespace {

// The object path under which Qt's AT-SPI bridge publishes an accessible object.
QString AtSpiPath(QAccessibleInterface* object) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(object));
}

// Sends, on the connection to the accessibility bus that Qt's bridge opened (Qt names it
// "a11y"), that the description of `object` is now `description`: the AT-SPI event with the new
// value in it, which a screen reader presents when the object is the one it follows.
bool SendDescriptionChange(QAccessibleInterface* object, const QString& description) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return false;
    static const QMetaType registered = qDBusRegisterMetaType<ObjectReference>();
    static_cast<void>(registered);
    QDBusMessage signal =
        QDBusMessage::createSignal(AtSpiPath(object), QStringLiteral("org.a11y.atspi.Event.Object"),
                                   QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(description))
           << QVariant::fromValue(ObjectReference{
                  bus.baseService(),
                  QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))});
    return bus.send(signal);
}

} // namespace

void AnnounceProgramText(QLineEdit* edit) {
    QWidget* focus = QApplication::focusWidget();
    if (!QAccessible::isActive() || edit->text().isEmpty() || focus == nullptr || focus == edit ||
        focus->window() != edit->window())
        return;
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(focus);
    if (focused == nullptr)
        return;
    // Said as a new description of the control the user is on, which stays the object a screen
    // reader follows: Orca presents the new value of the control it follows, and "Where am I"
    // still names the control. Qt's own event for a description's change carries the object
    // instead of the value, which Orca cannot present; and the control's description does not
    // change, so the event after it gives a screen reader's cache the description back (an
    // empty one is not spoken; a radio button's group name comes after the result).
    const QString name = edit->accessibleName();
    const QString announcement = name.isEmpty() ? edit->text() : name + ' ' + edit->text();
    if (SendDescriptionChange(focused, announcement))
        SendDescriptionChange(focused, focused->text(QAccessible::Description));
}

void InstallDialogAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(DialogFactory);
        return true;
    }();
    static_cast<void>(installed);
}
