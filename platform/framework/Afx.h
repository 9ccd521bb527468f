// SPDX-License-Identifier: MIT
#pragma once

// The framework's basic types, messages and style bits, with the values of the dialog template
// format. No toolkit type appears here: windows and icons are opaque handles.

#include <cstdint>

using UINT = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Distinct incomplete types, so that a window handle is never taken for an icon handle.
struct WindowHandle;
using HWND = WindowHandle*;
struct IconHandle;
using HICON = IconHandle*;
struct InstanceHandle;
using HINSTANCE = InstanceHandle*;

// Messages and notification codes.
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT CN_COMMAND = 0;
constexpr UINT BN_CLICKED = 0;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Command ids of the OK and cancel commands.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr WPARAM MakeWParam(UINT low, UINT high) {
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}
constexpr UINT LowWord(WPARAM value) {
    return static_cast<UINT>(value & 0xFFFF);
}
constexpr UINT HighWord(WPARAM value) {
    return static_cast<UINT>((value >> 16) & 0xFFFF);
}

// Extended window style: the caption has an OK button.
constexpr std::uint32_t WS_EX_CAPTIONOKBTN = 0x80000000;

// Window styles.
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_SETFOREGROUND = 0x0200;

// Control styles.
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr std::uint32_t ES_READONLY = 0x0800;
constexpr std::uint32_t BS_TYPEMASK = 0x000F;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t BS_CHECKBOX = 0x2;
constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
constexpr std::uint32_t BS_GROUPBOX = 0x7;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
constexpr std::uint32_t BS_LEFTTEXT = 0x0020;
constexpr std::uint32_t SS_TYPEMASK = 0x001F;
constexpr std::uint32_t SS_LEFT = 0x0;
constexpr std::uint32_t SS_CENTER = 0x1;
constexpr std::uint32_t SS_RIGHT = 0x2;
