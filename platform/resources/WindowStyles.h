// SPDX-License-Identifier: MIT
// The window and control style bits of the dialog template format: the one home of their
// values. The resource compiler reads this file through its preprocessor (so it holds nothing
// but #define lines), the template readers and the framework include it, and the web backend
// hands the page the facts they stand for, never the bits.
#pragma once

// Window styles.
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_DISABLED 0x08000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000

// Dialog styles.
#define DS_SETFONT 0x0040
#define DS_SETFOREGROUND 0x0200
#define DS_CONTROL 0x0400

// Extended window styles; the first one puts an OK button in the caption.
#define WS_EX_CAPTIONOKBTN 0x80000000
#define WS_EX_APPWINDOW 0x00040000
#define WS_EX_TOOLWINDOW 0x00000080

// Edit styles.
#define ES_AUTOHSCROLL 0x0080
#define ES_READONLY 0x0800

// Button styles: the kind in the low four bits, then the flags.
#define BS_TYPEMASK 0x000F
#define BS_CHECKBOX 0x0002
#define BS_AUTOCHECKBOX 0x0003
#define BS_RADIOBUTTON 0x0004
#define BS_GROUPBOX 0x0007
#define BS_AUTORADIOBUTTON 0x0009
#define BS_LEFTTEXT 0x0020

// Static styles: the kind in the low five bits.
#define SS_TYPEMASK 0x001F
#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_RIGHT 0x0002
