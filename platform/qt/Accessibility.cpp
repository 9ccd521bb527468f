#include "Accessibility.h"

#include "DialogWindow.h"
#include "QtControls.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace {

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

// A read-only edit box: Qt reports its line edits as editable even when they are read-only.
// This one is text that can be read, selected and copied, but not edited.
class ReadOnlyEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText), m_edit(edit) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.focusable = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return m_edit->text();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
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
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    QLineEdit* m_edit;
};

QAccessibleInterface* DialogFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<DialogWindow*>(object))
        return new DialogAccessible(window);
    if (auto* edit = dynamic_cast<SingleLineEdit*>(object); edit && edit->isReadOnly())
        return new ReadOnlyEditAccessible(edit);
    return nullptr;
}

} // namespace

void InstallDialogAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(DialogFactory);
        return true;
    }();
    static_cast<void>(installed);
}
