// SPDX-License-Identifier: MIT
#pragma once

// The icons that the backend makes from decoded icon images. An icon keeps images, not pixmaps,
// because it outlives the application object and pixmaps may not; it lives until the process
// ends.

#include "platform/framework/Afx.h"
#include "platform/resources/IconImage.h"

#include <QImage>

#include <vector>

HICON MakeIcon(const std::vector<IconBitmap>& images);
const std::vector<QImage>& IconImages(HICON icon);
