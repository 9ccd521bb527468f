// SPDX-License-Identifier: MIT
// Resource and control ids of the executable, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_NUMERELLO_DIALOG 102

#define IDC_INPUT 1000
#define IDC_OUTPUT 1001
#define IDC_CONVERTI 1002
#define IDC_TO_BIN 1007
#define IDC_TO_HEX 1008
#define IDC_TO_OCT 1009
#define IDC_TO_DEC 1010
#define IDC_FROM_DEC 1014
#define IDC_FROM_HEX 1015
#define IDC_FROM_BIN 1016
#define IDC_FROM_OCT 1017
// Controls that need no id.
#define IDC_STATIC 65535
