// SPDX-License-Identifier: MIT
#pragma once

// The data exchange between a dialog's controls and its fields: the text exchange of a control
// and the radio exchange of a group of radio buttons.

#include "Afx.h"
#include "platform/text/Text.h"

#include <cstdint>

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to fields; FALSE: fields to controls
    CDialog* m_pDlgWnd;
};

// Save: value = the control's whole text. Load: the control's text = value.
void ExchangeText(CDataExchange* pDX, int nIDC, Text& value);

// The group runs from the control nIDC to the next control in template order that starts a
// group. Its radio buttons are numbered 0, 1, 2, ... in that order; other controls take no
// number. Save: value = -1, then the number of the checked button. Load: each button is checked
// if its number is value and cleared otherwise.
void ExchangeRadio(CDataExchange* pDX, int nIDC, std::int32_t& value);
