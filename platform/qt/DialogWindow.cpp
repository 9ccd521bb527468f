// SPDX-License-Identifier: MIT
#include "DialogWindow.h"

#include "Accessibility.h"
#include "CaptionBar.h"
#include "ControlFactory.h"
#include "Handles.h"
#include "Icons.h"
#include "QtControls.h"
#include "QtText.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

DialogWindow::DialogWindow(backend::CommandSink& owner, const DialogTemplate& dialog)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           ((dialog.extendedStyle & WS_EX_CAPTIONOKBTN) ? Qt::WindowCloseButtonHint
                                                                        : Qt::WindowType(0))),
      m_owner(owner), m_style(dialog.style) {
    InstallDialogAccessibility();
    setWindowTitle(ToQString(dialog.caption));
    setFont(DialogFont(dialog));
    m_units = DialogUnitsOf(font());
    const QSize client = ToPixels(m_units, 0, 0, dialog.cx, dialog.cy).size();
    if (DialogsDrawTheirCaption()) {
        std::function<void()> onOk;
        if (dialog.extendedStyle & WS_EX_CAPTIONOKBTN)
            onOk = [this] { SendCommand(IDOK, BN_CLICKED, nullptr); };
        m_caption = new CaptionBar(this, windowTitle(), std::move(onOk));
        m_caption->setGeometry(0, 0, client.width(), m_caption->height());
        m_clientTop = m_caption->height();
    }
    setFixedSize(client.width(), client.height() + m_clientTop);
    installEventFilter(this);
}

QWidget* DialogWindow::CaptionOk() const {
    return m_caption != nullptr ? m_caption->OkButton() : nullptr;
}

bool DialogWindow::Build(const DialogTemplate& dialog) {
    m_items = dialog.items;
    for (const DialogItemTemplate& item : dialog.items) {
        QWidget* widget = CreateControl(item, *this);
        if (widget == nullptr)
            return false;
        widget->setGeometry(
            ToPixels(m_units, item.x, item.y, item.cx, item.cy).translated(0, m_clientTop));
        widget->setVisible((item.style & WS_VISIBLE) != 0);
        widget->setEnabled((item.style & WS_DISABLED) == 0);
        widget->installEventFilter(this);
        m_controls.push_back(widget);
    }
    // Qt makes all radio buttons of one parent exclusive, while the dialog's groups run by
    // template order. A button in a button group is exclusive only as its group says, so each
    // group gets a non-exclusive one and the dialog clears the group itself. (The buttons stay
    // auto-exclusive: that is what makes assistive tools announce them as radio buttons.)
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        auto* radio = qobject_cast<QRadioButton*>(m_controls[i]);
        if (radio == nullptr)
            continue;
        QButtonGroup*& group = m_radioGroups[GroupAround(m_items, i).first];
        if (group == nullptr) {
            group = new QButtonGroup(this);
            group->setExclusive(false);
        }
        group->addButton(radio);
    }
    // The first control of the template lies on top, the last one at the bottom: the group box
    // that follows the radio buttons is drawn behind them.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        (*it)->raise();
    return true;
}

int DialogWindow::IndexOf(const QWidget* widget) const {
    const auto found = std::find(m_controls.begin(), m_controls.end(), widget);
    return found == m_controls.end() ? -1 : static_cast<int>(found - m_controls.begin());
}

bool DialogWindow::CanFocus(std::size_t index) const {
    const QWidget* widget = m_controls[index];
    return widget->isEnabled() && !widget->isHidden() && widget->focusPolicy() != Qt::NoFocus;
}

void DialogWindow::ClearGroupOf(QWidget* checked) {
    const int index = IndexOf(checked);
    if (index < 0)
        return;
    const auto [first, end] = GroupAround(m_items, static_cast<std::size_t>(index));
    for (std::size_t i = first; i < end; ++i)
        if (auto* radio = dynamic_cast<DialogRadioButton*>(m_controls[i]);
            radio != nullptr && radio != checked && radio->isChecked())
            radio->SetCheckedByProgram(false);
}

void DialogWindow::MoveTab(bool forward) {
    const int count = static_cast<int>(m_controls.size());
    const int current = IndexOf(focusWidget());
    for (int step = 1; step <= count; ++step) {
        const int start = current < 0 ? (forward ? -1 : count) : current;
        const auto i =
            static_cast<std::size_t>(((start + (forward ? step : -step)) % count + count) % count);
        if ((m_items[i].style & WS_TABSTOP) && CanFocus(i)) {
            m_controls[i]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // Qt selects a line edit's text on Tab, but not a read-only one's: the dialog does.
            if (auto* edit = qobject_cast<QLineEdit*>(m_controls[i]))
                edit->selectAll();
            return;
        }
    }
}

void DialogWindow::MoveInGroup(std::size_t index, bool forward) {
    const auto [first, end] = GroupAround(m_items, index);
    const std::size_t size = end - first;
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t offset = forward ? step : size - step;
        const std::size_t i = first + (index - first + offset) % size;
        if (!CanFocus(i))
            continue; // the group box and the statics take no focus
        QWidget* target = m_controls[i];
        target->setFocus(Qt::OtherFocusReason);
        // Arriving in an edit box by the keyboard selects its text, as Tab does.
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            edit->selectAll();
        // Landing on an auto radio button checks it, as a click would.
        if (auto* radio = dynamic_cast<DialogRadioButton*>(target); radio && !radio->isChecked())
            radio->click();
        return;
    }
}

bool DialogWindow::HandleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    QWidget* focus = focusWidget();
    switch (event->key()) {
    case Qt::Key_Tab:
        MoveTab(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
        MoveTab(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
        MoveInGroup(static_cast<std::size_t>(index),
                    event->key() == Qt::Key_Down || event->key() == Qt::Key_Right);
        return true;
    }
    default:
        return false;
    }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == this || IndexOf(qobject_cast<QWidget*>(watched)) >= 0))
        return HandleKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void DialogWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange && m_caption != nullptr)
        m_caption->SetTitle(windowTitle());
    QWidget::changeEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The caption's close button is the OK button of the caption: it gives the OK command,
    // whose handler ends the dialog.
    event->ignore();
    SendCommand(IDOK, BN_CLICKED, nullptr);
}

void DialogWindow::SendCommand(UINT id, UINT code, QWidget* from) {
    m_owner.OnBackendCommand(id, code, from == nullptr ? nullptr : ToHandle(from));
}

void DialogWindow::CenterOnScreen() {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    const QPoint clientOffset = geometry().topLeft() - frame.topLeft();
    frame.moveCenter(screen->availableGeometry().center());
    // The client's own position (static gravity): Qt does not move a window placed so again
    // once its frame is known, as it does a window placed by its frame.
    setGeometry(QRect(frame.topLeft() + clientOffset, size()));
    m_centred = true;
}

void DialogWindow::CentreOnceFramed() {
    if (!m_centreWithFrame || frameGeometry() == geometry())
        return;
    m_centreWithFrame = false;
    CenterOnScreen();
}

void DialogWindow::SetIcon(HICON icon, bool large) {
    (large ? m_largeIcon : m_smallIcon) = icon;
    QIcon combined; // a null icon leaves the window without one
    std::vector<HICON> handles;
    for (HICON handle : {m_largeIcon, m_smallIcon})
        if (handle != nullptr && std::find(handles.begin(), handles.end(), handle) == handles.end())
            handles.push_back(handle);
    for (HICON handle : handles)
        for (const QImage& image : IconImages(handle))
            combined.addPixmap(QPixmap::fromImage(image));
    setWindowIcon(combined);
}

INT_PTR DialogWindow::RunModal() {
    if (m_ended)
        return m_result;
    setWindowModality(Qt::ApplicationModal);
    show();
    if (m_style & DS_SETFOREGROUND) {
        raise();
        activateWindow();
    }
    if (m_pendingFocus)
        m_pendingFocus->setFocus(Qt::OtherFocusReason);
    // A window manager reports the frame it puts around the window only after the window is
    // shown (on X11 as _NET_FRAME_EXTENTS): the window is centred again, frame and all, as soon
    // as the poll below finds the frame, or at once when it is known already.
    m_centreWithFrame = m_centred;
    // Qt sends no event when only the frame's extents arrive: look for them every 40 ms, for
    // two seconds at most.
    auto* poll = new QTimer(this);
    poll->setInterval(40);
    connect(poll, &QTimer::timeout, this, [this, poll, ticks = 0]() mutable {
        CentreOnceFramed();
        if (!m_centreWithFrame || ++ticks >= 50)
            poll->deleteLater();
    });
    poll->start();
    QEventLoop loop;
    m_loop = &loop;
    if (!m_ended)
        loop.exec();
    m_loop = nullptr;
    hide();
    return m_result;
}

void DialogWindow::EndModal(INT_PTR result) {
    m_result = result;
    m_ended = true;
    if (m_loop != nullptr)
        m_loop->exit(0);
}

void DialogWindow::SetPendingFocus(QWidget* widget) {
    m_pendingFocus = widget;
    widget->setFocus(Qt::OtherFocusReason);
}

std::vector<HWND> DialogWindow::Handles() const {
    std::vector<HWND> handles;
    for (QWidget* control : m_controls)
        handles.push_back(ToHandle(control));
    return handles;
}
