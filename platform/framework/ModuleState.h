// SPDX-License-Identifier: MIT
#pragma once

// The framework's per-module state: the current application, the module's resources and the
// icons loaded from them. It is set up on first use, so it exists before any application object
// is constructed, whatever the order of static initialisation across files, and outlives it.

#include "Afx.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

class CWinApp;

struct ModuleState {
    bool isLibrary = false; // this module is an application, not a library
    CWinApp* currentApp = nullptr;
    ResourceFile resources;
    std::map<UINT, HICON> icons;
    // The program's name for its messages: the executable's file name, set by the entry.
    std::string programName;
    // Why the main window could not run, for the framework to tell as the process ends.
    std::optional<std::string> startFailure;
};

ModuleState& AfxGetModuleState();

// Replaces the module's resources, e.g. by another compiled resource file. The module keeps a view
// of the bytes, not a copy: the caller keeps them alive, unchanged, until the resources are
// replaced again (the embedded resources live as long as the executable).
void AfxSetResources(std::span<const std::uint8_t> bytes);
std::optional<std::span<const std::uint8_t>> AfxFindResource(std::uint16_t type, UINT id);
// The icon of icon group id, loaded once; null when the group is missing or holds no image.
HICON AfxLoadIcon(UINT id);
