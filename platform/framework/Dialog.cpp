// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "Backend.h"
#include "DataExchange.h"
#include "ModuleState.h"
#include "WinApp.h"

#include <string>

// Runs a modal dialog from its template resource and clears its state afterwards. DoModal wraps
// RunModal, which reads the template, creates the window, collects the control handles, calls
// SetUpDialog and then loops until EndDialog supplies the result. m_template and m_controls run in
// parallel: one index means the same control in both, and the lookups by id rely on it.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    const INT_PTR result = RunModal();
    // Follows every exit of RunModal, the early ones included, so m_hWnd can still be null here.
    backend::DestroyDialogWindow(m_hWnd);
    m_hWnd = nullptr;
    // ControlIndex is bounded by m_controls, so emptying it keeps later lookups away from the
    // reset template.
    m_controls.clear();
    m_template.reset();
    // Nothing may refer to a window that is gone, whichever way the run ended.
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        if (result == -1)
            AfxGetModuleState().startFailure =
                "the dialog template " + std::to_string(m_nIDTemplate) +
                " in the executable's resources is missing or damaged";
    }
    return result;
}

INT_PTR CDialog::RunModal() {
    const auto bytes = AfxFindResource(ResourceType::kDialog, m_nIDTemplate);
    if (!bytes)
        return -1;
    m_template = ReadDialogTemplate(*bytes);
    if (!m_template)
        return -1;
    m_hWnd = backend::CreateDialogWindow(*this, *m_template,
                                         m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
    if (m_hWnd == nullptr)
        return -1;
    // Has to come before SetUpDialog: the load exchange finds its controls through this list, and
    // while it is empty GetDlgItem answers null for any id.
    m_controls = backend::DialogControls(m_hWnd);
    if (SetUpDialog())
        FocusFirstTabStop();
    return backend::RunModalLoop(m_hWnd);
}

BOOL CDialog::SetUpDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::FocusFirstTabStop() {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const std::uint32_t style = m_template->items[i].style;
        // A hidden or disabled tab stop is passed over; when no control qualifies, the focus is
        // left alone.
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            backend::SetFocus(m_controls[i]);
            return;
        }
    }
}

void CDialog::EndDialog(int nResult) {
    if (m_hWnd != nullptr)
        backend::EndModalLoop(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (m_hWnd == nullptr)
        return FALSE;
    CDataExchange exchange(this, bSaveAndValidate);
    // Virtual, so a derived dialog lists its exchanges once and the same list serves both
    // directions.
    ExchangeData(&exchange);
    return TRUE;
}

void CDialog::ExchangeData(CDataExchange*) {}

std::optional<std::size_t> CDialog::ControlIndex(int nID) const {
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        if (static_cast<int>(m_template->items[i].id) == nID)
            return i;
    return std::nullopt;
}

HWND CDialog::GetDlgItem(int nID) const {
    const auto index = ControlIndex(nID);
    return index ? m_controls[*index] : nullptr;
}

void CDialog::SetControlAccessibleName(int nID, const Text& name) {
    if (HWND control = GetDlgItem(nID))
        backend::SetAccessibleName(control, name);
}

void CDialog::SetRadioGroupAccessibleName(int nIDFirst, const Text& name) {
    const auto first = ControlIndex(nIDFirst);
    if (!first)
        return;
    const auto items = ControlTemplates();
    // Only the group's end is taken. The loop starts at nIDFirst itself, so radio buttons that
    // stand before it in the group are not named.
    const std::size_t end = GroupAround(items, *first).second;
    std::vector<HWND> buttons;
    for (std::size_t i = *first; i < end; ++i)
        if (IsRadioButton(items[i]))
            buttons.push_back(m_controls[i]);
    backend::SetRadioGroupName(buttons, name);
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
