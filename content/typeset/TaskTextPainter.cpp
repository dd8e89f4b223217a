#include "TaskTextPainter.h"

#include "platform/gui/Painter.h"

#include <array>

namespace znannia {
namespace {

FontSpec fontOf(const PlacedGlyph& g, Rgb colour) {
    FontSpec fontSpec;
    fontSpec.family = g.face == TextFace::Symbol ? kSymbolFamily : kTextFamily;
    fontSpec.size = g.size;
    fontSpec.bold = g.bold;
    fontSpec.italic = g.italic;
    fontSpec.underline = g.underline;
    fontSpec.colour = colour;
    return fontSpec;
}

QPoint toQPoint(LayoutPoint p, QPoint offset) {
    return QPoint(p.x, p.y) + offset;
}

} // namespace

void paintTaskText(Image24& image, const TextLayout& layout, Rgb colour, GlyphCache& glyphs, QPoint offset) {
    for (const PlacedGlyph& g : layout.glyphs) {
        const FontSpec fontSpec = fontOf(g, colour);
        int top = g.top;
        if (g.face == TextFace::Symbol) {
            // A symbol sits on the baseline of the text around it.
            FontSpec line = fontSpec;
            line.family = kTextFamily;
            line.size = g.lineSize;
            top += glyphs.ascent(line) - glyphs.ascent(fontSpec);
        }
        glyphs.draw(image, fontSpec, g.code, QPoint(g.x, top) + offset);
    }
    if (layout.strokes.empty() && layout.arcs.empty()) return;

    // Straight bars stay crisp; slanted strokes and curves are smoothed.
    Painter painter(image);
    for (const PlacedStroke& s : layout.strokes) {
        painter.setPen(colour, s.pen);
        const bool axisAligned =
            s.count == 2 && (s.points[0].x == s.points[1].x || s.points[0].y == s.points[1].y);
        painter.setAntialiasing(!axisAligned);
        if (s.count == 2) {
            painter.drawLine(toQPoint(s.points[0], offset), toQPoint(s.points[1], offset));
            continue;
        }
        std::array<QPoint, 5> points;
        for (std::size_t k = 0; k < s.count; ++k)
            points[k] = toQPoint(s.points[k], offset);
        painter.drawPolyline(std::span<const QPoint>(points.data(), s.count));
    }
    painter.setAntialiasing(true);
    for (const PlacedArc& a : layout.arcs) {
        painter.setPen(colour, a.pen);
        painter.drawArc(QRect(a.x, a.y, a.width, a.height).translated(offset), a.startAngle, a.spanAngle);
    }
}

} // namespace znannia
