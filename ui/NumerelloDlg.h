// SPDX-License-Identifier: MIT
#pragma once

// The program's one window: the modal dialog that carries the conversion fields, binds them to
// its controls, and runs a conversion when "Converti" is clicked.

#include "convert/Conversion.h"
#include "platform/framework/Dialog.h"

// The dialog is a conversion as well as a dialog: inheriting CConversion makes the conversion
// fields, readers and writers the dialog's own members, which the data exchange binds to the
// controls and OnConverti runs, while the engine stays a library of its own without windows.
class CNumerelloDlg : public CDialog, public CConversion {
public:
    explicit CNumerelloDlg(CWnd* pParent = nullptr);
    ~CNumerelloDlg() override = default;

    HICON m_hIcon;

    void ExchangeData(CDataExchange* pDX) override;
    BOOL SetUpDialog() override;

    // The click of "Converti": controls to fields, the conversion, fields to controls.
    void OnConverti();

    DECLARE_MESSAGE_MAP()
};
