#pragma once

// The Qt side of the framework's dialog: the window that stands for a dialog template, its
// layout in dialog units, and the handles that the framework passes around.

#include "platform/framework/Afx.h"
#include "platform/resources/DialogTemplate.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class CWnd;
class QButtonGroup;
class QEventLoop;
class QKeyEvent;

// The base units of a dialog font: a horizontal dialog unit is a quarter of the average
// character width, a vertical one an eighth of the character height.
struct DialogUnits {
    int baseX = 0;
    int baseY = 0;

    static DialogUnits ForFont(const QFont& font);
    QRect ToPixels(int x, int y, int cx, int cy) const;
};

// The font that stands for a template's typeface and point size.
QFont DialogFont(const Text& typeface, int pointSize);

HWND ToHandle(QWidget* widget);
QWidget* FromHandle(HWND window);

// A dialog window with its controls in template order. It routes clicks and the keyboard to
// the owner as commands, walks the tab stops and radio groups itself, and runs the modal loop.
class DialogWindow : public QWidget {
public:
    DialogWindow(CWnd& owner, const DialogTemplate& dialog);

    // Creates the controls; false when one has a class that the backend does not know.
    bool Build(const DialogTemplate& dialog);
    std::vector<HWND> Handles() const;
    const DialogUnits& Units() const { return m_units; }

    INT_PTR RunModal();
    void EndModal(INT_PTR result);
    bool Ended() const { return m_ended; }
    void CenterOnScreen();
    void SetIcon(HICON icon, bool large);
    void SetPendingFocus(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Control {
        QWidget* widget;
        std::uint32_t style;
        UINT id;
    };

    QWidget* CreateControl(const DialogItemTemplate& item);
    int IndexOf(const QWidget* widget) const;
    // The template group around a control: [first, end) in template order.
    std::pair<int, int> GroupOf(int index) const;
    bool CanFocus(int index) const;
    void ClearGroupOf(QWidget* checked);
    void MoveTab(bool forward);
    void MoveInGroup(int index, bool forward);
    bool HandleKey(QKeyEvent* event);
    void SendCommand(UINT id, UINT code, QWidget* from);

    CWnd& m_owner;
    std::uint32_t m_style;
    DialogUnits m_units;
    std::vector<Control> m_controls;
    std::map<int, QButtonGroup*> m_radioGroups; // by the index of the group's first control
    QEventLoop* m_loop = nullptr;
    INT_PTR m_result = -1;
    bool m_ended = false;
    bool m_centred = false;
    QPointer<QWidget> m_pendingFocus;
    HICON m_largeIcon = nullptr;
    HICON m_smallIcon = nullptr;
};
