#pragma once
// Helpers of the typesetter tests: reading ink off drawn bitmaps (the application object fonts need
// is GuiTestApp.h's, the scratch folder the content tests' TempFolder).
#include "content/ContentTestSupport.h"
#include "platform/gui/Image24.h"
#include "platform_gui/GuiTestApp.h"
#include "platform_gui/PixelChecks.h"

#include <QRect>

#include <algorithm>
#include <vector>

namespace znannia::testsupport {

using test::countPixels;
using test::guiApp;
using test::isInk;
using test::samePixels;

/// The bounding box of the ink within `area` (empty when there is none).
inline QRect inkBox(const Image24& image, const QRect& area) {
    const QRect a = area.intersected(image.rect());
    int left = a.right() + 1, right = a.left() - 1, top = a.bottom() + 1, bottom = a.top() - 1;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const Image24::Pixel* row = image.scanline(y);
        for (int x = a.left(); x <= a.right(); ++x) {
            if (!isInk(Rgb::fromPixel(row[x]))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

/// Rows of `area` whose ink runs unbroken over at least `length` pixels.
inline std::vector<int> rowsWithRun(const Image24& image, const QRect& area, int length) {
    std::vector<int> rows;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const Image24::Pixel* row = image.scanline(y);
        int run = 0, best = 0;
        for (int x = a.left(); x <= a.right(); ++x) {
            run = isInk(Rgb::fromPixel(row[x])) ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best >= length) rows.push_back(y);
    }
    return rows;
}

} // namespace znannia::testsupport
