#pragma once

// The Qt widgets that stand for the template's controls where Qt's own behaviour differs from
// the dialog's: a single-line edit that keeps the first line of pasted text, and radio buttons
// that check over their whole rectangle and clear only the buttons of their own group.

#include <QLineEdit>
#include <QRadioButton>

#include <functional>

class QMimeData;

// A single-line edit: pasting, dropping or middle-click pasting text with line breaks inserts
// its first line only.
class SingleLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // The text of a paste as this edit takes it: everything before the first line break.
    static QString FirstLine(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteFirstLine(bool fromSelection);
};

// A radio button of the dialog, in a button group of its template group. An auto radio button
// checks itself when clicked anywhere in its rectangle and then clears the other radio buttons of
// its group (onChecked does that); clicking it again keeps it checked. A plain radio button leaves
// its state to the program.
class DialogRadioButton : public QRadioButton {
public:
    DialogRadioButton(const QString& text, QWidget* parent, bool automatic,
                      std::function<void(DialogRadioButton*)> onChecked);

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;

private:
    bool m_automatic;
    std::function<void(DialogRadioButton*)> m_onChecked;
};
