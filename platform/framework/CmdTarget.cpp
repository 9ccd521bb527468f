// SPDX-License-Identifier: MIT
#include "CmdTarget.h"

// The null base map is what ends the walk in OnCmdMsg.
const AFX_MSGMAP CCmdTarget::messageMap = {nullptr, &CCmdTarget::GetMessageEntries};

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return &CCmdTarget::messageMap;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::GetMessageEntries() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    return entries;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode) {
    // GetMessageMap is virtual, so the search starts at the most derived class and its handlers
    // take precedence over base ones.
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr; map = map->pBaseMap) {
        for (const AFX_MSGMAP_ENTRY* entry = map->pfnGetEntries(); entry->nSig != AfxSig_end;
             ++entry) {
            // CN_COMMAND and BN_CLICKED are both 0, so ON_COMMAND and ON_BN_CLICKED entries match
            // the same commands.
            if (entry->nMessage == WM_COMMAND && entry->nCode == nCode && nID >= entry->nID &&
                nID <= entry->nLastID) {
                (this->*entry->pfn)();
                return TRUE;
            }
        }
    }
    return FALSE;
}
