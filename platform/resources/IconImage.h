// SPDX-License-Identifier: MIT
#pragma once

// Decodes the icon images of an icon group: the group's directory names its images, each a
// device-independent bitmap as the platform keeps icons (a header with twice the image height,
// a palette, the colour rows and the 1-bit transparency mask, both bottom-up). Palette images of
// 1, 4 and 8 bits are read; anything malformed is skipped.

#include "ResourceFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct IconBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, rows top-down; transparent pixels are 0
};

std::optional<IconBitmap> DecodeIconImage(std::span<const std::uint8_t> bytes);

// Every image that the icon group names and that decodes, in directory order.
std::vector<IconBitmap> LoadIconGroup(const ResourceFile& resources, std::uint16_t groupId);
