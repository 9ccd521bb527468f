// SPDX-License-Identifier: MIT
#include "Accessibility.h"

#include "DialogWindow.h"
#include "QtControls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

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

// The carrier of an announcement: an empty widget without size, put inside the control that has
// the focus, whose accessible text is the announcement.
class Announcer : public QWidget {
public:
    static constexpr const char* kName = "announcer";

    explicit Announcer(QWidget* parent) : QWidget(parent) {
        setObjectName(kName);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
    }

    QString m_text;
};

// Orca 43 speaks text inserted into a child of the focused object when the inserted text is the
// child's selection (and nothing else it can be told: Qt 6.4 sends the changed object instead of
// the new name or description with a property change, which Orca cannot present). So the
// announcer is a status text that inserts the announcement with all of it selected.
class AnnouncerAccessible : public TextWidgetAccessible {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : TextWidgetAccessible(announcer, QAccessible::StatusBar), m_announcer(announcer) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return m_announcer->m_text;
        return QAccessibleWidget::text(kind);
    }

    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = index == 0 ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return m_announcer->m_text.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(m_announcer->m_text.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    Announcer* m_announcer;
};

// The dialog window: role dialog, children in template order rather than in stacking order.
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
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new AnnouncerAccessible(announcer);
    if (auto* window = dynamic_cast<DialogWindow*>(object))
        return new DialogAccessible(window);
    if (auto* edit = dynamic_cast<SingleLineEdit*>(object))
        return new EditAccessible(edit);
    return nullptr;
}

} // namespace

void AnnounceProgramText(QLineEdit* edit) {
    QWidget* focus = QApplication::focusWidget();
    if (!QAccessible::isActive() || edit->text().isEmpty() || focus == nullptr || focus == edit ||
        focus->window() != edit->window())
        return;
    // One announcer a window, moved into whichever control has the focus.
    QWidget* window = edit->window();
    // (findChild would need a meta-object of Announcer's own to tell it from other widgets.)
    auto* announcer = dynamic_cast<Announcer*>(window->findChild<QWidget*>(Announcer::kName));
    if (announcer == nullptr)
        announcer = new Announcer(focus);
    else if (announcer->parentWidget() != focus)
        announcer->setParent(focus);
    announcer->show();
    // The new text replaces the old without a removal event: Orca says "Selection deleted." for
    // the removal of selected text, before every announcement but the first.
    const QString name = edit->accessibleName();
    announcer->m_text = name.isEmpty() ? edit->text() : name + ' ' + edit->text();
    QAccessibleTextInsertEvent inserted(announcer, 0, announcer->m_text);
    QAccessible::updateAccessibility(&inserted);
}

void InstallDialogAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(DialogFactory);
        return true;
    }();
    static_cast<void>(installed);
}
