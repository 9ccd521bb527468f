// SPDX-License-Identifier: MIT
#include "DataExchange.h"

#include "Backend.h"
#include "Dialog.h"

// Moves a dialog field's text or radio choice to or from its controls, in the direction
// m_bSaveAndValidate gives; an id without a control leaves the field as it was.
void ExchangeText(CDataExchange* pDX, int nIDC, Text& value) {
    HWND control = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (control == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = backend::GetWindowText(control);
    else
        backend::SetWindowText(control, value);
}

void ExchangeRadio(CDataExchange* pDX, int nIDC, std::int32_t& value) {
    const CDialog& dialog = *pDX->m_pDlgWnd;
    const auto found = dialog.ControlIndex(nIDC);
    if (!found)
        return;
    const std::size_t first = *found;
    if (pDX->m_bSaveAndValidate)
        value = -1;
    std::int32_t number = 0;
    const std::size_t end = GroupAround(dialog.ControlTemplates(), first).second;
    for (std::size_t i = first; i < end; ++i) {
        const DialogItemTemplate& item = dialog.ControlTemplate(i);
        if (!IsRadioButton(item))
            continue; // the group box of a group takes no number
        HWND button = dialog.ControlHandle(i);
        if (pDX->m_bSaveAndValidate) {
            if (backend::IsButtonChecked(button))
                value = number;
        } else {
            // A value of -1 equals no number, so a load then clears the whole group.
            backend::SetButtonChecked(button, number == value);
        }
        // Advances for radio buttons only: with a radio button, a label and a radio button, the
        // second button is number 1, not 2.
        ++number;
    }
}
