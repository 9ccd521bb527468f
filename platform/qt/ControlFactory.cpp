// SPDX-License-Identifier: MIT
#include "ControlFactory.h"

#include "DialogWindow.h"
#include "QtControls.h"
#include "QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Makes the Qt widget for one template item: CreateControl chooses by window class, and
// CreateButton divides the button class by its type bits. Each widget is a child of the dialog
// window, which therefore owns it; DialogWindow::Build sets position, visibility and enabled state
// afterwards. Clicks go back to the window through SendCommand. A text given as an ordinal becomes
// an empty string.
QString TemplateText(const ResourceName& text) {
    return text.ordinal ? QString() : ToQString(Text(text.name));
}

QWidget* CreateButton(const DialogItemTemplate& item, DialogWindow& window, const QString& text) {
    // The type is a number within the masked bits, not a set of flags, so it is compared whole.
    const std::uint32_t kind = item.style & BS_TYPEMASK;
    if (kind == BS_GROUPBOX) {
        auto* box = new DialogGroupBox(text, &window);
        box->setFocusPolicy(Qt::NoFocus);
        // Mouse presses pass through the box to whatever lies beneath it; it also returns before
        // the click connection, so it sends no command.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    QAbstractButton* button = nullptr;
    if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        button = new DialogRadioButton(
            text, &window, kind == BS_AUTORADIOBUTTON, (item.style & BS_LEFTTEXT) != 0,
            [&window](DialogRadioButton* checked) { window.ClearGroupOf(checked); });
    } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        button = new QCheckBox(text, &window);
    } else {
        auto* push = new DialogPushButton(text, &window);
        // No push button is a default button: Enter is the dialog's, not Qt's.
        push->setAutoDefault(false);
        push->setDefault(false);
        button = push;
    }
    // A right-to-left layout puts the check mark to the right of the text; radio buttons were
    // given this style in their constructor.
    if ((item.style & BS_LEFTTEXT) && qobject_cast<QCheckBox*>(button) != nullptr)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setFocusPolicy(Qt::StrongFocus);
    // The guard turns null if the button is destroyed, and SendCommand then passes a null handle.
    // The id is copied because the lambda outlives this call's reference to the item.
    QPointer<QAbstractButton> guard(button);
    const UINT id = item.id;
    QObject::connect(button, &QAbstractButton::clicked, &window,
                     [&window, id, guard] { window.SendCommand(id, BN_CLICKED, guard.data()); });
    return button;
}

} // namespace

QWidget* CreateControl(const DialogItemTemplate& item, DialogWindow& window) {
    const QString text = TemplateText(item.text);
    if (IsClass(item.windowClass, ControlClass::kEdit)) {
        auto* edit = new SingleLineEdit(text, &window);
        edit->setReadOnly((item.style & ES_READONLY) != 0);
        if (edit->isReadOnly()) {
            // Drawn on the dialog's own background, so that it does not look like a box to
            // type in.
            QPalette palette = edit->palette();
            palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
            edit->setPalette(palette);
        }
        edit->setFrame((item.style & WS_BORDER) != 0);
        edit->setFocusPolicy(Qt::StrongFocus);
        return edit;
    }
    if (IsClass(item.windowClass, ControlClass::kStatic)) {
        auto* label = new QLabel(text, &window);
        label->setTextFormat(Qt::PlainText);
        const std::uint32_t kind = item.style & SS_TYPEMASK;
        // Kinds other than centre and right align left, but only the three plain text kinds wrap
        // their lines.
        const Qt::Alignment horizontal = kind == SS_CENTER  ? Qt::AlignHCenter
                                         : kind == SS_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
        label->setFocusPolicy(Qt::NoFocus);
        if (!text.isEmpty())
            label->setAccessibleName(text);
        return label;
    }
    if (IsClass(item.windowClass, ControlClass::kButton))
        return CreateButton(item, window, text);
    // Null makes Build return false, and with it CreateDialogWindow returns no dialog.
    return nullptr;
}
