#pragma once
// Pixel checks the drawing tests share.
#include "platform/gui/Image24.h"

#include <QRect>

namespace znannia::test {

/// Whether any pixel of the area (clipped to the picture) has the colour.
inline bool anyPixel(const Image24& image, const QRect& area, Rgb colour) {
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

} // namespace znannia::test
