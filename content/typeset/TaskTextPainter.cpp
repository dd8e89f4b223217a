/*
 * Paints a display list onto a bitmap in two stages. The glyphs are first sorted into the distinct
 * fonts they use and handed to the glyph cache in one call, each with the index of its font. Only
 * after that is a painter opened for strokes and arcs, so the two never work on the bitmap
 * together.
 */
#include "TaskTextPainter.h"

#include "platform/gui/Painter.h"

#include <array>
#include <vector>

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
    // The fonts of the layout, each once, with the shift of its cells: a symbol sits on the
    // baseline of the text around it.
    struct Face {
        // Points into the layout's glyph list, which does not change during the call.
        const PlacedGlyph* first; // the first glyph set in it
        int shift = 0;
    };
    // The line size matters only for symbols, where it decides the shift; two symbols of one font
    // but different line sizes need separate entries.
    const auto sameFace = [](const PlacedGlyph& a, const PlacedGlyph& b) {
        return a.face == b.face && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && (a.face == TextFace::Text || a.lineSize == b.lineSize);
    };
    std::vector<Face> faces;
    std::vector<FontSpec> fonts;
    std::vector<GlyphCache::Placed> placed;
    placed.reserve(layout.glyphs.size());
    // Neighbouring glyphs mostly share a font, so the previous entry is tried before the search.
    std::size_t last = 0;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (faces.empty() || !sameFace(*faces[last].first, g)) {
            last = 0;
            while (last < faces.size() && !sameFace(*faces[last].first, g))
                ++last;
            // After a failed search the index equals the list's size, which is the position of the
            // entry added below.
            if (last == faces.size()) {
                FontSpec fontSpec = fontOf(g, colour);
                int shift = 0;
                if (g.face == TextFace::Symbol) {
                    FontSpec line = fontSpec;
                    line.family = kTextFamily;
                    line.size = g.lineSize;
                    // With a text ascent of 15 and a symbol ascent of 12 the cell moves down by 3,
                    // and both baselines lie 15 below the line's top.
                    shift = glyphs.ascent(line) - glyphs.ascent(fontSpec);
                }
                // Both lists grow together: the index found in one selects the font in the other.
                faces.push_back({&g, shift});
                fonts.push_back(std::move(fontSpec));
            }
        }
        placed.push_back(
            {static_cast<std::uint16_t>(last), g.code, QPoint(g.x, g.top + faces[last].shift) + offset});
    }
    glyphs.draw(image, fonts, placed);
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
        // The count must not exceed five, the size of both point arrays.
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
