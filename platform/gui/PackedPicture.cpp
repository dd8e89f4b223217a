/*
 * Packs 32-bit pixels into three bytes each and unpacks the wanted part again with full alpha.
 */
#include "platform/gui/PackedPicture.h"

namespace znannia {

PackedPicture::PackedPicture(const Image24& picture) {
    // A null picture leaves m_pixels null, and drawInto then draws nothing.
    if (picture.isNull()) return;
    m_pixels = QImage(picture.size(), QImage::Format_RGB888);
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        const Image24::Pixel* in = picture.scanline(y);
        uchar* out = m_pixels.scanLine(y);
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = uchar(in[x] >> 16);
            out[1] = uchar(in[x] >> 8);
            out[2] = uchar(in[x]);
        }
    }
}

Image24 PackedPicture::copy(const QRect& area) const {
    // The fill may be skipped only when the area lies wholly inside, since drawInto then writes
    // each of its pixels. Otherwise the uncovered parts keep the new picture's own fill.
    Image24 out = rect().contains(area) ? Image24(area.size(), Image24::Unfilled{}) : Image24(area.size());
    // Moving this picture by the negated corner puts the area's top-left at 0,0 of the result.
    drawInto(out, -area.topLeft());
    return out;
}

void PackedPicture::drawInto(Image24& target, QPoint at) const {
    if (isNull() || target.isNull()) return;
    const QRect part = QRect(at, size()).intersected(target.rect());
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const uchar* in = m_pixels.constScanLine(y - at.y()) + 3 * (part.left() - at.x());
        Image24::Pixel* out = target.scanline(y) + part.left();
        for (int x = 0; x < part.width(); ++x, in += 3)
            out[x] = 0xFF000000u | (Image24::Pixel(in[0]) << 16) | (Image24::Pixel(in[1]) << 8) | in[2];
    }
}

} // namespace znannia
