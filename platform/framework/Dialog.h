// SPDX-License-Identifier: MIT
#pragma once

// A modal dialog built from a dialog template resource: the modal run, the base set-up, and the
// OK and cancel commands, which end the run through the dialog's own message map.

#include "Wnd.h"
#include "platform/resources/DialogTemplate.h"

#include <cassert>
#include <optional>
#include <span>
#include <vector>

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Creates the window and its controls from the template, calls SetUpDialog, runs until the
    // dialog ends, destroys the window and answers the end code; -1 when the template is
    // missing or damaged or the window cannot be created. However the run ends, the window is
    // gone afterwards and the application's main-window reference no longer names this dialog;
    // when the main dialog could not run, the framework tells why as the process ends.
    virtual INT_PTR DoModal();
    // Called once the window and its controls exist. The base runs the data update in the load
    // direction and answers TRUE, which puts the focus on the first tab-stop control.
    virtual BOOL SetUpDialog();
    void EndDialog(int nResult);

    // Runs ExchangeData in the save (controls to fields) or load direction; answers success,
    // which is FALSE only when the dialog has no window.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // The exchanges between this dialog's controls and its fields; the base has none.
    virtual void ExchangeData(CDataExchange* pDX);
    // The control with this id, or null.
    HWND GetDlgItem(int nID) const;
    // What assistive technologies announce for a control that has no text of its own.
    void SetControlAccessibleName(int nID, const Text& name);
    // Names the radio group that starts with the button nIDFirst for a listener: every radio
    // button of the group carries the name as its description.
    void SetRadioGroupAccessibleName(int nIDFirst, const Text& name);

    // The controls of the running dialog, in template order.
    std::size_t ControlCount() const { return m_controls.size(); }
    // The place in that order of the control with this id (the first, if the template repeats
    // it), or nothing.
    std::optional<std::size_t> ControlIndex(int nID) const;
    HWND ControlHandle(std::size_t index) const {
        assert(index < m_controls.size());
        return m_controls[index];
    }
    const DialogItemTemplate& ControlTemplate(std::size_t index) const {
        assert(m_template && index < m_template->items.size());
        return m_template->items[index];
    }
    std::span<const DialogItemTemplate> ControlTemplates() const {
        return m_template ? std::span<const DialogItemTemplate>(m_template->items)
                          : std::span<const DialogItemTemplate>();
    }

    DECLARE_MESSAGE_MAP()

protected:
    // The OK command: a save update, then the end of the run with IDOK.
    virtual void OnOK();
    // The cancel command: the end of the run with IDCANCEL.
    virtual void OnCancel();

private:
    // DoModal up to the end of the loop; DoModal's clean-up follows every exit.
    INT_PTR RunModal();
    void FocusFirstTabStop();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::optional<DialogTemplate> m_template;
    std::vector<HWND> m_controls;
};
