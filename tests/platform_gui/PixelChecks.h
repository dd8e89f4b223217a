#pragma once
// Pixel checks the drawing tests share. Every area is clipped to the picture first.
#include "platform/gui/Image24.h"

#include <QRect>

namespace znannia::test {

/// Whether any pixel of the area has the colour.
inline bool anyPixel(const Image24& image, const QRect& area, Rgb colour) {
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

/// How many pixels of the area have the colour.
inline int countPixels(const Image24& image, const QRect& area, Rgb colour) {
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

/// Whether a pixel is ink (dark) on a light background.
inline bool isInk(Rgb c) {
    return c.r + c.g + c.b < 3 * 128;
}

/// How many pixels of the area are ink.
inline int inkCount(const Image24& image, const QRect& area) {
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += isInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

/// Whether two pictures have the same size and the same pixels.
inline bool samePixels(const Image24& a, const Image24& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.scanline(y)[x] != b.scanline(y)[x]) return false;
    return true;
}

} // namespace znannia::test
