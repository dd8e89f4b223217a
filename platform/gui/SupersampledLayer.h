#pragma once
// SupersampledLayer: drawing at three times a picture's size, the way the program's smooth
// pictures are made — the picture enlarged so that every pixel becomes a 3 x 3 block, the drawing
// done over it, and every block averaged back (reduce3x3) — done only where something is drawn.
// Each item says which part of the enlarged picture it can mark; the layer enlarges, draws and
// reduces only the blocks of those parts, a band of rows at a time, so that the work and the
// memory follow what is drawn rather than the picture's size. A block no item marks comes back
// as the pixel it was, which is what the whole-picture rule gives it too, so the result is the
// same as drawing on the whole enlarged picture (drawOverWhole).
//
// Items must draw the same pixels wherever the band they are drawn into starts: whole-pixel
// moves of text, shapes and unscaled pictures do; a picture stretched while it is drawn may not,
// so stretch it beforehand.
#include "platform/gui/Image24.h"
#include "platform/gui/Painter.h"

#include <QPoint>
#include <QRegion>

#include <functional>
#include <vector>

namespace znannia {

class SupersampledLayer {
  public:
    /// Draws an item with a painter on part of the enlarged picture: every coordinate of the
    /// enlarged picture moved by `offset`. The item sets the pen, brush and font it needs.
    using Draw = std::function<void(Painter& painter, QPoint offset)>;

    /// Adds an item that marks nothing outside `marks` (coordinates of the enlarged picture).
    /// Items are drawn in the order they were added.
    void add(const QRegion& marks, Draw draw);
    bool empty() const { return m_items.empty(); }

    /// The pixels of a picture of `size` that the items can change.
    QRegion changed(QSize size) const;
    /// The pixels of a picture of `size` whose blocks a part of the enlarged picture touches.
    static QRegion pixelsUnder(const QRegion& marks, QSize size);

    /// Draws the items over the picture, band by band.
    void drawOver(Image24& picture) const;
    /// The same on the whole enlarged picture at once.
    void drawOverWhole(Image24& picture) const;

  private:
    struct Item {
        QRegion marks;
        QRect bounds;
        Draw draw;
    };
    std::vector<Item> m_items;
};

/// The part of the enlarged picture that the outline of a rounded rectangle (Painter::drawRoundRect
/// with a pen of `penWidth`) can mark: bands along its four edges and squares at its corners.
QRegion roundRectOutline(const QRect& area, int cornerWidth, int cornerHeight, int penWidth);

} // namespace znannia
