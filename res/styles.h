// SPDX-License-Identifier: MIT
// The window and control style bits that the resource script names. The resource compiler
// knows none of them; the values are the template format's own.
#pragma once

#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000

#define DS_SETFONT 0x0040
#define DS_SETFOREGROUND 0x0200
#define DS_CONTROL 0x0400

#define WS_EX_CAPTIONOKBTN 0x80000000
#define WS_EX_APPWINDOW 0x00040000
#define WS_EX_TOOLWINDOW 0x00000080

#define ES_AUTOHSCROLL 0x0080
#define ES_READONLY 0x0800

#define BS_LEFTTEXT 0x0020

#define LANG_ITALIAN 0x10
#define SUBLANG_ITALIAN 0x01

#define VOS_WINDOWS32 0x4
#define VFT_APP 0x1
