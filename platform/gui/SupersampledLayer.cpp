/*
 * Keeps a list of drawing items, each with the region of the enlarged picture it may mark, and
 * plays them back over a picture. drawOver maps those regions to the picture pixels beneath them,
 * then for each band of rows enlarges these pixels into a scratch image, runs the items that reach
 * the band and reduces the result into the picture. An item runs once for each band it reaches, so
 * its draw function must be repeatable and must honour the offset it is given.
 */
#include "platform/gui/SupersampledLayer.h"

#include "platform/gui/ImageOps.h"

#include <algorithm>

namespace znannia {

namespace {

// Rows of the picture drawn together: 32 rows, 96 of the enlarged picture.
constexpr int kBandRows = 32;

// Rounds down for negative values too, where plain division rounds towards zero: -1 gives -1 and
// -4 gives -2, so marks left of or above the picture do not fall into block 0.
int floorThird(int v) {
    return v >= 0 ? v / kThreeTimes : -((-v + kThreeTimes - 1) / kThreeTimes);
}

// The picture's pixels whose blocks a part of the enlarged picture touches.
QRect blocksOf(const QRect& enlarged) {
    const int left = floorThird(enlarged.left()), top = floorThird(enlarged.top());
    const int right = floorThird(enlarged.right()), bottom = floorThird(enlarged.bottom());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect times3(const QRect& r) {
    return QRect(r.x() * kThreeTimes, r.y() * kThreeTimes, r.width() * kThreeTimes, r.height() * kThreeTimes);
}

} // namespace

void SupersampledLayer::add(const QRegion& marks, Draw draw) {
    if (marks.isEmpty() || !draw) return;
    m_items.push_back({marks, marks.boundingRect(), std::move(draw)});
}

QRegion SupersampledLayer::changed(QSize size) const {
    QRegion region;
    for (const Item& item : m_items)
        region += pixelsUnder(item.marks, size);
    return region;
}

QRegion SupersampledLayer::pixelsUnder(const QRegion& marks, QSize size) {
    QRegion region;
    for (const QRect& r : marks)
        region += blocksOf(r);
    return region & QRect(QPoint(0, 0), size);
}

void SupersampledLayer::drawOver(Image24& picture) const {
    const QRegion region = changed(picture.size());
    if (region.isEmpty()) return;
    const QRect all = region.boundingRect();
    // One scratch band for the whole picture: as wide as the changed part, kBandRows high.
    Image24 scratch(QSize(all.width() * kThreeTimes, kBandRows * kThreeTimes), Image24::Unfilled{});
    for (int top = all.top(); top <= all.bottom(); top += kBandRows) {
        const QRegion band = region & QRect(all.left(), top, all.width(), kBandRows);
        if (band.isEmpty()) continue;
        const QPoint origin(all.left(), top);
        // Moves enlarged coordinates into the scratch band: with origin (10, 40) the offset is
        // (-30, -120), and the enlarged pixel (33, 125) lands at (3, 5).
        const QPoint offset = -origin * kThreeTimes;
        // Scratch pixels outside these rectangles are unfilled or left from an earlier band; they
        // do not reach the picture, because only the same rectangles are reduced below.
        for (const QRect& r : band)
            enlarge3x3(picture, r, scratch, (r.topLeft() - origin) * kThreeTimes);
        {
            const QRect bandArea = times3(band.boundingRect());
            Painter p(scratch);
            p.setClipRect(bandArea.translated(offset));
            for (const Item& item : m_items)
                if (item.bounds.intersects(bandArea) && item.marks.intersects(bandArea)) item.draw(p, offset);
        }
        for (const QRect& r : band)
            reduce3x3(scratch, times3(r).translated(offset), picture, r.topLeft());
    }
}

void SupersampledLayer::drawOverWhole(Image24& picture) const {
    if (picture.isNull()) return;
    Image24 big(picture.size() * kThreeTimes, Image24::Unfilled{});
    enlarge3x3(picture, picture.rect(), big, QPoint(0, 0));
    {
        Painter p(big);
        for (const Item& item : m_items)
            item.draw(p, QPoint(0, 0));
    }
    reduce3x3(big, big.rect(), picture, QPoint(0, 0));
}

QRegion roundRectOutline(const QRect& area, int cornerWidth, int cornerHeight, int penWidth) {
    if (area.isEmpty()) return {};
    const int m = penWidth / 2 + 2; // half the pen and the smoothed edge
    const int cw = std::clamp(cornerWidth, 0, area.width()) / 2 + m;
    const int ch = std::clamp(cornerHeight, 0, area.height()) / 2 + m;
    const QRect outer = area.adjusted(-m, -m, m, m);
    QRegion r;
    // Each band is 2 * m thick and centred on an edge: a pen of 3 gives m = 3, so the left band
    // covers area.left() - 3 .. area.left() + 2.
    r += QRect(outer.left(), outer.top(), outer.width(), 2 * m);
    r += QRect(outer.left(), outer.bottom() - 2 * m + 1, outer.width(), 2 * m);
    r += QRect(outer.left(), outer.top(), 2 * m, outer.height());
    r += QRect(outer.right() - 2 * m + 1, outer.top(), 2 * m, outer.height());
    // A corner piece must hold the whole quarter arc: with m = 3 and a corner width of 20, cw is
    // 13 and the piece spans area.left() - 3 .. area.left() + 12, past the arc's end at 10.
    r += QRect(outer.left(), outer.top(), cw + m, ch + m);
    r += QRect(outer.right() - cw - m + 1, outer.top(), cw + m, ch + m);
    r += QRect(outer.left(), outer.bottom() - ch - m + 1, cw + m, ch + m);
    r += QRect(outer.right() - cw - m + 1, outer.bottom() - ch - m + 1, cw + m, ch + m);
    return r;
}

} // namespace znannia
