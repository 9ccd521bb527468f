// SPDX-License-Identifier: MIT
#include "NumerelloDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/ModuleState.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CNumerelloDlg, CDialog)
ON_BN_CLICKED(IDC_CONVERTI, OnConverti)
END_MESSAGE_MAP()

CNumerelloDlg::CNumerelloDlg(CWnd* pParent)
    : CDialog(IDD_NUMERELLO_DIALOG, pParent), m_hIcon(AfxLoadIcon(IDR_MAINFRAME)) {}

void CNumerelloDlg::ExchangeData(CDataExchange* pDX) {
    CDialog::ExchangeData(pDX);
    ExchangeText(pDX, IDC_OUTPUT, m_strOutput);
    ExchangeText(pDX, IDC_INPUT, m_strInput);
    ExchangeRadio(pDX, IDC_TO_BIN, m_nToBase);
    ExchangeRadio(pDX, IDC_FROM_DEC, m_nFromBase);
}

BOOL CNumerelloDlg::SetUpDialog() {
    CDialog::SetUpDialog();
    // The edit boxes have no label of their own: these are the names a screen reader announces.
    SetControlAccessibleName(IDC_INPUT, "Numero da convertire");
    SetControlAccessibleName(IDC_OUTPUT, "Risultato");
    // The two groups hold the same four names: each button says which group it belongs to.
    SetRadioGroupAccessibleName(IDC_FROM_DEC, "Base di partenza");
    SetRadioGroupAccessibleName(IDC_TO_BIN, "Base di arrivo");
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    CenterWindow(nullptr);
    return TRUE;
}

void CNumerelloDlg::OnConverti() {
    UpdateData(TRUE);
    Convert();
    UpdateData(FALSE);
}
