// SPDX-License-Identifier: MIT
#pragma once

// The root of every class that handles commands: static message maps and their dispatch. Each
// class's map names its base class's map and lists entries of message, notification code, first
// and last control id, handler form and handler, closed by an end marker; a command that matches
// no entry goes on to the base map.

#include "Afx.h"

class CCmdTarget;
using AFX_PMSG = void (CCmdTarget::*)();

// Handler forms.
enum AfxSig : UINT {
    AfxSig_end = 0, // the end marker
    AfxSig_vv = 1,  // no arguments, no result
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* pBaseMap;
    // A function, not an array, so that every map is constant-initialised whatever the order of
    // static initialisation across files.
    const AFX_MSGMAP_ENTRY* (*pfnGetEntries)();
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP_ENTRY* GetMessageEntries();                                            \
                                                                                                   \
public:                                                                                            \
    static const AFX_MSGMAP messageMap;                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP theClass::messageMap = {&baseClass::messageMap, &theClass::GetMessageEntries}; \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return &theClass::messageMap; }            \
    const AFX_MSGMAP_ENTRY* theClass::GetMessageEntries() {                                        \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
        {0, 0, 0, 0, AfxSig_end, nullptr}};                                                        \
        return entries;                                                                            \
    }

// A command with this notification code from the control id, to a handler of no arguments.
#define ON_COMMAND_CODE(code, id, memberFxn)                                                       \
    {WM_COMMAND, code, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv,                    \
     static_cast<AFX_PMSG>(&ThisClass::memberFxn)},

#define ON_COMMAND(id, memberFxn) ON_COMMAND_CODE(CN_COMMAND, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND_CODE(BN_CLICKED, id, memberFxn)
// clang-format on

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP messageMap;

    // Looks the command up in this object's map and its base maps and calls the first handler
    // that matches; answers whether one did.
    BOOL OnCmdMsg(UINT nID, UINT nCode);

private:
    static const AFX_MSGMAP_ENTRY* GetMessageEntries();
};
