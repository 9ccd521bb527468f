// SPDX-License-Identifier: MIT
#include "Icons.h"

#include <memory>

namespace {

// Copies decoded icon bitmaps into ARGB images and hands out the address of the object that holds
// them as the icon handle. A static registry owns these objects, and reading an icon's images is a
// cast of the handle back.
struct IconObject {
    std::vector<QImage> images;
};

std::vector<std::unique_ptr<IconObject>>& IconRegistry() {
    static std::vector<std::unique_ptr<IconObject>> icons;
    return icons;
}

} // namespace

HICON MakeIcon(const std::vector<IconBitmap>& images) {
    if (images.empty())
        return nullptr;
    auto object = std::make_unique<IconObject>();
    for (const IconBitmap& image : images) {
        QImage pixels(image.width, image.height, QImage::Format_ARGB32);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                pixels.setPixel(x, y, image.argb[static_cast<std::size_t>(y * image.width + x)]);
        object->images.push_back(pixels);
    }
    // The registry stores pointers, so its growth moves no object.
    IconRegistry().push_back(std::move(object));
    return reinterpret_cast<HICON>(IconRegistry().back().get());
}

const std::vector<QImage>& IconImages(HICON icon) {
    return reinterpret_cast<const IconObject*>(icon)->images;
}
