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
#include <cmath>
#include <memory>

QString SingleLineEdit::FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return text.left(end);
}

namespace {

// WCAG 2.x's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](float v) {
            return v <= 0.04045F ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// from moved towards to in tenths, from `first` tenths on, to the first colour that `enough`
// takes (to itself when none does).
template <typename Enough>
QColor Toward(const QColor& from, const QColor& to, int first, Enough enough) {
    const auto mix = [&](int step) {
        const auto channel = [step](int a, int b) { return a + (b - a) * step / 10; };
        return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                      channel(from.blue(), to.blue()));
    };
    int step = first;
    while (step < 10 && !enough(mix(step)))
        ++step;
    return mix(step);
}

// The outline of an edit box or a radio circle: the palette's background colour moved towards
// its text colour, halfway or as much further as 3:1 against the background takes (Adwaita's
// grey text needs about two thirds). The style's own outline, a shade of the background, gives
// about 2:1 on Qt's light palette and 1.1:1 on a dark one.
QColor Outline(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    return Toward(background, palette.color(QPalette::WindowText), 5,
                  [&](const QColor& colour) { return Contrast(colour, background) >= 3.1; });
}

void DrawRing(QWidget* widget, const QRect& indicator) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Outline(widget->palette()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(indicator).adjusted(0.5, 0.5, -0.5, -0.5));
}

// The colour of a focus ring: the palette's highlight, moved towards the window's text colour
// as far as it takes to stand out 7:1 from each colour a ring is drawn over (the dialog's
// background, an edit's base, a button's face, whose shading the margin over 3:1 covers). Qt's
// light highlight (3.2:1 on its background) becomes a darker blue; the usual dark palettes'
// highlights, too dark on theirs, a lighter one.
QColor FocusColour(const QPalette& palette) {
    return Toward(
        palette.color(QPalette::Highlight), palette.color(QPalette::WindowText), 0,
        [&palette](const QColor& colour) {
            for (QPalette::ColorRole under : {QPalette::Window, QPalette::Base, QPalette::Button})
                if (Contrast(colour, palette.color(under)) < 7.0)
                    return false;
            return true;
        });
}

constexpr int kRingWidth = 2;

// A 2 px focus ring just inside `area`: the focused control's indicator in every palette.
void DrawFocusRing(QWidget* widget, const QRect& area, qreal radius) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FocusColour(widget->palette()), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), radius, radius);
}

} // namespace

void SingleLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!hasFrame())
        return;
    {
        // Over the style's own frame, whose lines differ from style to style: the dialog's
        // background at the edge (a dash's gaps show it), the box's own inside it, then the
        // outline.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Window));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Base));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
        QPen outline(Outline(palette()), 1);
        // A read-only box's outline is dashed: it is told from a box to type in by its shape,
        // not only by its background.
        if (isReadOnly())
            outline.setDashPattern({3, 2});
        painter.setPen(outline);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus())
        DrawFocusRing(this, rect().adjusted(1, 1, -1, -1), 0);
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

void DialogRadioButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The focus is shown by a ring around circle and text, not by the style's faint mark; circle
    // and text stand 2 px in from the sides, clear of the ring.
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    option.state &= ~QStyle::State_HasFocus;
    option.rect = rect().adjusted(kRingWidth, 0, -kRingWidth, 0);
    if (!m_leftText) {
        painter.drawControl(QStyle::CE_RadioButton, option);
        painter.end();
        DrawRing(this, style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this));
    } else {
        const QRect indicator =
            style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
        const QRect label = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
        const int spacing = label.left() - indicator.right() - 1;
        QStyleOptionButton circle = option;
        circle.rect = QRect(option.rect.right() + 1 - indicator.width() -
                                (indicator.left() - option.rect.left()),
                            indicator.top(), indicator.width(), indicator.height());
        painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, circle);
        QStyleOptionButton text = option;
        text.rect =
            QRect(option.rect.left(), label.top(),
                  std::max(0, circle.rect.left() - spacing - option.rect.left()), label.height());
        painter.drawControl(QStyle::CE_RadioButtonLabel, text);
        painter.end();
        DrawRing(this, circle.rect);
    }
    if (focused)
        DrawFocusRing(this, rect(), 0);
}

void DialogPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.end();
    if (focused) // inside the button's border, over its face
        DrawFocusRing(this, rect().adjusted(1, 1, -1, -1), 1);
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
