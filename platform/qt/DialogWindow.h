// SPDX-License-Identifier: MIT
#pragma once

// The window that stands for a dialog template on Qt: its controls in template order, laid out
// in dialog units; it routes clicks and the keyboard to the owner as commands, walks the tab
// stops and radio groups itself, keeps each radio group exclusive, and runs the modal loop.

#include "DialogFont.h"
#include "platform/framework/Backend.h"
#include "platform/resources/DialogTemplate.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

class CaptionBar;
class QButtonGroup;
class QEventLoop;
class QKeyEvent;

class DialogWindow : public QWidget {
public:
    DialogWindow(backend::CommandSink& owner, const DialogTemplate& dialog);

    // Creates the controls; false when one has a class that the backend does not know.
    bool Build(const DialogTemplate& dialog);
    std::vector<HWND> Handles() const;
    const std::vector<QWidget*>& Controls() const { return m_controls; }
    // The OK button of the caption the dialog draws itself, or nullptr (no such caption or
    // button).
    QWidget* CaptionOk() const;
    const DialogUnits& Units() const { return m_units; }

    INT_PTR RunModal();
    void EndModal(INT_PTR result);
    bool Ended() const { return m_ended; }
    void CenterOnScreen();
    void SetIcon(HICON icon, bool large);
    void SetPendingFocus(QWidget* widget);

    // Sends a command (a click, OK, cancel) to the owner as the framework's command message.
    void SendCommand(UINT id, UINT code, QWidget* from);
    // Unchecks every other radio button of the template group of checked.
    void ClearGroupOf(QWidget* checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int IndexOf(const QWidget* widget) const;
    bool CanFocus(std::size_t index) const;
    void MoveTab(bool forward);
    void MoveInGroup(std::size_t index, bool forward);
    bool HandleKey(QKeyEvent* event);
    // Centres the window again, frame and all, once a window manager has framed it.
    void CentreOnceFramed();

    backend::CommandSink& m_owner;
    std::uint32_t m_style;
    DialogUnits m_units;
    CaptionBar* m_caption = nullptr; // only where the dialog draws its own caption
    int m_clientTop = 0;             // the caption's height, or 0
    std::vector<DialogItemTemplate> m_items;
    std::vector<QWidget*> m_controls;                   // in template order, as m_items
    std::map<std::size_t, QButtonGroup*> m_radioGroups; // by the index of the group's first control
    QEventLoop* m_loop = nullptr;
    INT_PTR m_result = -1;
    bool m_ended = false;
    bool m_centred = false;
    bool m_centreWithFrame = false;

    QPointer<QWidget> m_pendingFocus;
    HICON m_largeIcon = nullptr;
    HICON m_smallIcon = nullptr;
};
