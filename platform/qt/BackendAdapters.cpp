// SPDX-License-Identifier: MIT
// The framework's backend operations (Backend.h) on the Qt dialog window and its widgets.

#include "Accessibility.h"
#include "DialogWindow.h"
#include "Handles.h"
#include "Icons.h"
#include "QtControls.h"
#include "QtText.h"
#include "platform/framework/Backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace backend {

// Carries out the framework's window calls on DialogWindow and the Qt widgets inside it, with
// FromHandle and ToHandle converting between handles and widgets. A dialog is created, run by
// RunModalLoop, ended with a result by EndModalLoop, and deleted by DestroyDialogWindow. Those
// functions and DialogControls cast without a check, so they need a handle that CreateDialogWindow
// returned; the text, check and focus functions find out the widget's kind at run time.
HWND CreateDialogWindow(CommandSink& owner, const DialogTemplate& dialog, HWND parent) {
    // Qt cannot make a widget before the application object exists, so the caller gets null.
    if (QApplication::instance() == nullptr)
        return nullptr;
    // Held by a unique_ptr until Build succeeds: an unknown control class then deletes the window
    // with the controls already made.
    auto window = std::make_unique<DialogWindow>(owner, dialog);
    // The flags are passed again because setParent with the parent alone would clear them and
    // embed the dialog as a plain child widget.
    if (parent != nullptr)
        window->setParent(FromHandle(parent), window->windowFlags());
    if (!window->Build(dialog))
        return nullptr;
    return ToHandle(window.release());
}

void DestroyDialogWindow(HWND dialog) {
    delete static_cast<DialogWindow*>(FromHandle(dialog));
}

std::vector<HWND> DialogControls(HWND dialog) {
    return static_cast<DialogWindow*>(FromHandle(dialog))->Handles();
}

INT_PTR RunModalLoop(HWND dialog) {
    return static_cast<DialogWindow*>(FromHandle(dialog))->RunModal();
}

// The result is kept even when no loop is running; RunModalLoop then returns it at once without
// showing the window.
void EndModalLoop(HWND dialog, INT_PTR result) {
    static_cast<DialogWindow*>(FromHandle(dialog))->EndModal(result);
}

// Edits, buttons and labels give their own text; whatever is none of these gives its window title.
Text GetWindowText(HWND window) {
    QWidget* widget = FromHandle(window);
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
        if (edit->isReadOnly())
            AnnounceProgramText(edit);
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
    return widget != nullptr && widget->isChecked();
}

void SetButtonChecked(HWND button, bool checked) {
    QWidget* widget = FromHandle(button);
    // Tested before the general button, since a radio button is a QAbstractButton too and would
    // otherwise be set by plain setChecked.
    if (auto* radio = dynamic_cast<DialogRadioButton*>(widget))
        radio->SetCheckedByProgram(checked);
    else if (auto* other = qobject_cast<QAbstractButton*>(widget))
        other->setChecked(checked);
}

void SetFocus(HWND window) {
    QWidget* widget = FromHandle(window);
    // The dialog also remembers the widget, because RunModal sets the focus again once the window
    // is shown.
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

void SetAccessibleName(HWND window, const Text& name) {
    FromHandle(window)->setAccessibleName(ToQString(name));
}

void SetAccessibleDescription(HWND window, const Text& description) {
    FromHandle(window)->setAccessibleDescription(ToQString(description));
}

void SetRadioGroupName(const std::vector<HWND>& buttons, const Text& name) {
    // Qt has no object for a group of buttons: each button's description names its group.
    for (HWND button : buttons)
        SetAccessibleDescription(button, name);
}

HICON CreateIcon(const std::vector<IconBitmap>& images) {
    return MakeIcon(images);
}

} // namespace backend
