// SPDX-License-Identifier: MIT
// What the resource script names beyond the template's style bits (which come from the
// platform's one list of them): the language and the version block's values. The resource
// compiler knows none of them.
#pragma once

#include "platform/resources/WindowStyles.h"

#define LANG_ITALIAN 0x10
#define SUBLANG_ITALIAN 0x01

#define VOS_WINDOWS32 0x4
#define VFT_APP 0x1
