// SPDX-License-Identifier: MIT
#include "ModuleState.h"

#include "Backend.h"
#include "platform/resources/EmbeddedResourceBytes.h"
#include "platform/resources/IconImage.h"

// Keeps the module's single state object and answers resource and icon lookups from it; the icon
// cache belongs to the current resources, so AfxSetResources empties it when it replaces them.
ModuleState& AfxGetModuleState() {
    static ModuleState state{false, nullptr, ResourceFile(EmbeddedResourceBytes()), {}, {}, {}};
    return state;
}

void AfxSetResources(std::span<const std::uint8_t> bytes) {
    ModuleState& state = AfxGetModuleState();
    state.resources = ResourceFile(bytes);
    state.icons.clear();
}

std::optional<std::span<const std::uint8_t>> AfxFindResource(std::uint16_t type, UINT id) {
    // Without this check the cast would cut 0x10001 to 1 and find a different resource.
    if (id > 0xFFFF)
        return std::nullopt;
    return AfxGetModuleState().resources.Find(type, static_cast<std::uint16_t>(id));
}

HICON AfxLoadIcon(UINT id) {
    ModuleState& state = AfxGetModuleState();
    if (const auto known = state.icons.find(id); known != state.icons.end())
        return known->second;
    HICON icon = nullptr;
    if (id <= 0xFFFF)
        icon = backend::CreateIcon(LoadIconGroup(state.resources, static_cast<std::uint16_t>(id)));
    // A null icon is stored too, so a failed load is not tried again.
    state.icons.emplace(id, icon);
    return icon;
}
