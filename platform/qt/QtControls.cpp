// SPDX-License-Identifier: MIT
#include "QtControls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStylePainter>
#include <qdrawutil.h>

#include <algorithm>

#include <memory>

QString SingleLineEdit::FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return text.left(end);
}

namespace {

// The outline of an edit box or a radio circle: halfway between the palette's text and
// background colours. Where those two contrast strongly, as in the usual light and dark
// palettes, the midpoint keeps 3:1 against the background (tests/dialog/DrawingTest.cpp checks
// Qt's default and a dark palette); the style's own outline, a shade of the background, gives
// about 2:1 on the light one and 1.1:1 on the dark one.
QColor Outline(const QPalette& palette) {
    const QColor text = palette.color(QPalette::WindowText);
    const QColor background = palette.color(QPalette::Window);
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

void DrawRing(QWidget* widget, const QRect& indicator) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Outline(widget->palette()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(indicator).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void SingleLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!hasFrame())
        return;
    QPainter painter(this);
    painter.setPen(Outline(palette()));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SingleLineEdit::PasteFirstLine(bool fromSelection) {
    if (isReadOnly())
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text =
        clipboard->text(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
    insert(FirstLine(text));
}

void SingleLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteFirstLine(false);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SingleLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteFirstLine(true);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SingleLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { PasteFirstLine(false); });
        }
    }
    menu->exec(event->globalPos());
}

void SingleLineEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData firstLine;
    firstLine.setText(FirstLine(event->mimeData()->text()));
    QDropEvent trimmed(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                       event->modifiers());
    QLineEdit::dropEvent(&trimmed);
    event->setDropAction(trimmed.dropAction());
    event->setAccepted(trimmed.isAccepted());
}

DialogRadioButton::DialogRadioButton(const QString& text, QWidget* parent, bool automatic,
                                     bool leftText,
                                     std::function<void(DialogRadioButton*)> onChecked)
    : QRadioButton(text, parent), m_automatic(automatic), m_leftText(leftText),
      m_onChecked(std::move(onChecked)) {}

void DialogRadioButton::SetCheckedByProgram(bool checked) {
    const bool outer = m_byProgram;
    m_byProgram = true;
    setChecked(checked);
    m_byProgram = outer;
}

void DialogRadioButton::checkStateSet() {
    QRadioButton::checkStateSet();
    if (isChecked()) {
        // Checked by any route: the rest of the group is cleared (by the program).
        if (m_onChecked)
            m_onChecked(this);
    } else if (m_automatic && !m_byProgram) {
        // An auto radio button cannot be unchecked from outside: a toggle keeps it checked.
        SetCheckedByProgram(true);
    }
}

void DialogRadioButton::paintEvent(QPaintEvent* event) {
    if (!m_leftText) {
        QRadioButton::paintEvent(event);
        QStyleOptionButton option;
        initStyleOption(&option);
        DrawRing(this, style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this));
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    const QRect label = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int spacing = label.left() - indicator.right() - 1;
    QStyleOptionButton circle = option;
    circle.rect = QRect(width() - indicator.width() - indicator.left(), indicator.top(),
                        indicator.width(), indicator.height());
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, circle);
    painter.end();
    DrawRing(this, circle.rect);
    painter.begin(this);
    QStyleOptionButton text = option;
    text.rect = QRect(0, label.top(), std::max(0, circle.rect.left() - spacing), label.height());
    painter.drawControl(QStyle::CE_RadioButtonLabel, text);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->itemTextRect(
            fontMetrics(), text.rect, Qt::AlignLeft | Qt::AlignVCenter, isEnabled(), this->text());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

QRect DialogGroupBox::CaptionRect() const {
    const QFontMetrics metrics(font());
    constexpr int kGap = 2;
    const int width = metrics.horizontalAdvance(title()) + 2 * kGap;
    return {metrics.averageCharWidth(), 0, title().isEmpty() ? 0 : width, metrics.height()};
}

QRect DialogGroupBox::FrameRect() const {
    return rect().adjusted(0, QFontMetrics(font()).height() / 2, 0, 0);
}

void DialogGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An etched rectangle in the palette's shadow and light colours. Not the style's group-box
    // frame: styles such as Fusion move that frame below the caption.
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    if (title().isEmpty())
        return;
    // The caption stands over the line on the window's background, with a gap on each side.
    const QRect caption = CaptionRect();
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignHCenter | Qt::AlignTop, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

bool DialogRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void DialogRadioButton::nextCheckState() {
    if (!m_automatic || isChecked())
        return;
    // Qt does not call checkStateSet while a click runs: the click clears the group itself.
    setChecked(true);
    if (m_onChecked)
        m_onChecked(this);
}
