// SPDX-License-Identifier: MIT
#pragma once

// The framework's basic types and messages, and the style bits of the dialog template format. No
// toolkit type appears here: windows and icons are opaque handles.

// The template's style bits (WS_, DS_, ES_, BS_, SS_), shared with the resource script.
#include "platform/resources/WindowStyles.h"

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
