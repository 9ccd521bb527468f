// SPDX-License-Identifier: MIT
// The one application object. The framework finds it as the current application.

#include "NumerelloApp.h"

CNumerelloApp theApp;
