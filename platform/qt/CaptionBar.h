// SPDX-License-Identifier: MIT
#pragma once

// The caption a dialog draws itself where nobody else draws one: a Wayland compositor that
// decorates no window (GNOME's, weston) leaves it to the client, and Qt's own decoration would
// offer minimise and maximise, which a fixed modal dialog has not. The bar holds the title and,
// when the template asks for it, the caption's OK button; a press on it moves the window.

#include <QPushButton>
#include <QWidget>

#include <functional>

class QLabel;

// The caption's OK button: white on the caption's blue, whatever the palette (6.6:1), with a
// white outline; it takes no focus, as a caption's buttons do not.
class CaptionButton : public QPushButton {
public:
    CaptionButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CaptionBar : public QWidget {
public:
    // onOk runs when the caption's OK button is clicked; no button when it is empty.
    CaptionBar(QWidget* dialog, const QString& title, std::function<void()> onOk);

    void SetTitle(const QString& title);
    // The OK button, or nullptr.
    QPushButton* OkButton() const { return m_ok; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QPushButton* m_ok = nullptr;
};

// True when the windows of this process get no decoration from the compositor and Qt's own
// decoration has been switched off, so that each dialog draws its caption itself. Decided once,
// before the first window, by DecideCaptions.
bool DialogsDrawTheirCaption();
// On Wayland, asks the compositor whether it decorates windows (xdg-decoration); when it does
// not, switches Qt's decoration off. Must run after the toolkit starts and before any window.
void DecideCaptions();
