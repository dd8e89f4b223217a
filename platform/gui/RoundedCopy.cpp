/*
 * Draws the rounded rectangle as a black and white mask the size of the area, then copies only
 * those picture pixels whose mask pixel is white; mask and picture are both indexed relative to
 * the area's top-left corner.
 */
#include "RoundedCopy.h"

#include "platform/gui/Painter.h"

#include <algorithm>

namespace znannia {

void copyRounded(Image24& canvas, const QRect& area, const Image24& picture, int cornerWidth,
                 int cornerHeight) {
    const QRect target = area.intersected(canvas.rect());
    if (target.isEmpty() || picture.isNull()) return;
    // The shape as the frame draws it: white inside and on the outline, black in the corners.
    Image24 shape(area.size(), kBlack);
    {
        Painter p(shape);
        p.setPen(kWhite, 1);
        p.setBrush(kWhite);
        p.drawRoundRect(shape.rect(), cornerWidth, cornerHeight);
    }
    const Image24::Pixel inside = kWhite.pixel();
    // The picture is not stretched: where it is smaller than the area, the canvas beyond it stays
    // as it was. With area.left() = -5 and a picture 10 wide, x runs 0 .. 4 and sx 5 .. 9.
    const int right = std::min(target.right(), area.left() + picture.width() - 1);
    const int bottom = std::min(target.bottom(), area.top() + picture.height() - 1);
    for (int y = target.top(); y <= bottom; ++y) {
        const int sy = y - area.top();
        const Image24::Pixel* from = picture.scanline(sy);
        const Image24::Pixel* in = shape.scanline(sy);
        Image24::Pixel* to = canvas.scanline(y);
        for (int x = target.left(); x <= right; ++x) {
            const int sx = x - area.left();
            if (in[sx] == inside) to[x] = from[sx];
        }
    }
}

} // namespace znannia
