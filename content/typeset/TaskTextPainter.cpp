#include "TaskTextPainter.h"

#include "platform/gui/Fonts.h"

#include <QFontMetrics>

namespace znannia {
namespace {

FontSpec fontOf(const PlacedGlyph& g, Rgb colour) {
    FontSpec spec;
    spec.family = g.face == TextFace::Symbol ? kSymbolFamily : kTextFamily;
    spec.size = g.size;
    spec.bold = g.bold;
    spec.italic = g.italic;
    spec.underline = g.underline;
    spec.colour = colour;
    return spec;
}

QPoint toQPoint(LayoutPoint p, QPoint offset) {
    return QPoint(p.x, p.y) + offset;
}

} // namespace

int BaselineCache::offset(const char* family, int size, bool bold, bool italic) {
    const auto key = std::make_tuple(std::string(family), size, bold, italic);
    if (const auto it = m_ascents.find(key); it != m_ascents.end()) return it->second;
    FontSpec spec;
    spec.family = family;
    spec.size = size;
    spec.bold = bold;
    spec.italic = italic;
    const int ascent = QFontMetrics(fonts::toQFont(spec)).ascent();
    m_ascents.emplace(key, ascent);
    return ascent;
}

void paintTaskText(Painter& painter, const TextLayout& layout, Rgb colour, BaselineCache& baselines,
                   QPoint offset) {
    FontSpec current;
    bool fontSet = false;
    for (const PlacedGlyph& g : layout.glyphs) {
        const FontSpec spec = fontOf(g, colour);
        if (!fontSet || !(spec == current)) {
            painter.setFont(spec);
            current = spec;
            fontSet = true;
        }
        int top = g.top;
        if (g.face == TextFace::Symbol) {
            // A symbol sits on the baseline of the text around it.
            top += baselines.offset(kTextFamily, g.lineSize, g.bold, g.italic) -
                   baselines.offset(kSymbolFamily, g.size, g.bold, g.italic);
        }
        const char code = static_cast<char>(g.code);
        painter.drawText(QPoint(g.x, top) + offset, std::string_view(&code, 1));
    }
    // Straight bars stay crisp; slanted strokes and curves are smoothed.
    for (const PlacedStroke& s : layout.strokes) {
        painter.setPen(colour, s.pen);
        const bool axisAligned = s.count == 2 && (s.points[0].x == s.points[1].x || s.points[0].y == s.points[1].y);
        painter.setAntialiasing(!axisAligned);
        if (s.count == 2) {
            painter.drawLine(toQPoint(s.points[0], offset), toQPoint(s.points[1], offset));
            continue;
        }
        std::array<QPoint, 5> points;
        for (int k = 0; k < s.count; ++k)
            points[static_cast<std::size_t>(k)] = toQPoint(s.points[static_cast<std::size_t>(k)], offset);
        painter.drawPolyline(std::span<const QPoint>(points.data(), s.count));
    }
    painter.setAntialiasing(true);
    for (const PlacedArc& a : layout.arcs) {
        painter.setPen(colour, a.pen);
        painter.drawArc(QRect(a.x, a.y, a.width, a.height).translated(offset), a.startAngle, a.spanAngle);
    }
    painter.setAntialiasing(false);
}

} // namespace znannia
