// SPDX-License-Identifier: MIT
#pragma once

// The Qt widgets that stand for the template's controls where Qt's own behaviour differs from
// the dialog's: a single-line edit that keeps the first line of pasted text, radio buttons that
// check over their whole rectangle, keep their own group exclusive and may carry their text on
// the left, a group box drawn with its frame around its caption's middle; and focus shown the
// same in every palette, by a ring that stands out 3:1 from what it covers.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

class QMimeData;

// A single-line edit: pasting, dropping or middle-click pasting text with line breaks inserts
// its first line only. Its border keeps 3:1 contrast against the dialog in any palette, dashed
// when the box is read-only; a 2 px ring inside it shows the focus.
class SingleLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // The text of a paste as this edit takes it: everything before the first line break.
    static QString FirstLine(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteFirstLine(bool fromSelection);
};

// A radio button of the dialog, in a button group of its template group. An auto radio button
// checks itself when clicked anywhere in its rectangle; clicking it again keeps it checked. By
// whatever route a button becomes checked (a click, the keyboard, an assistive technology's
// toggle action), it clears the other radio buttons of its group (onChecked does that); and only
// the program (SetCheckedByProgram: the load exchange, the group's clearing) unchecks an auto
// radio button. With the text on the left, the text stays left-aligned and the circle stands
// at the right edge of the rectangle. A 2 px ring around circle and text shows the focus.
class DialogRadioButton : public QRadioButton {
public:
    DialogRadioButton(const QString& text, QWidget* parent, bool automatic, bool leftText,
                      std::function<void(DialogRadioButton*)> onChecked);

    void SetCheckedByProgram(bool checked);

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
    void checkStateSet() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_automatic;
    bool m_leftText;
    bool m_byProgram = false;
    std::function<void(DialogRadioButton*)> m_onChecked;
};

// A push button whose focus is shown by a 2 px ring inside its border.
class DialogPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A group box drawn the same in every style: an etched frame whose top line runs at half the
// caption's height, and the caption over the line, a character's width in from the left, with a
// gap on each side.
class DialogGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // Where the frame runs and where the caption stands, in the box's own coordinates.
    QRect FrameRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
