/*
 * Measures single lines of text and writes them on a canvas. Drawing renders the line smoothly
 * into a scratch picture the size of its visible part, then reads that picture as a coverage mask
 * and sets whole pixels of the target. Centring only works out the top-left corner and hands over
 * to draw.
 */
#include "results/ui/CanvasText.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"

#include <algorithm>

namespace znannia::canvas_text {
namespace {

constexpr int kHalfCoverage = 128;

} // namespace

QSize extent(const FontSpec& font, const QString& text) {
    return fonts::unicodeTextExtent(font, text);
}

QString fromBytes(const FontSpec& font, std::string_view bytes) {
    return fonts::displayText(font.family, bytes);
}

QRect drawnArea(const FontSpec& font, QPoint at, const QString& text) {
    const QSize size = extent(font, text);
    // Room for italic overhangs and glyphs that reach past their advance.
    const int margin = size.height() / 2 + 2;
    return QRect(at.x() - margin, at.y() - margin, size.width() + 2 * margin, size.height() + 2 * margin);
}

void draw(Image24& target, const FontSpec& font, QPoint at, const QString& text) {
    if (text.isEmpty() || target.isNull()) return;
    const QRect area = drawnArea(font, at, text).intersected(target.rect());
    if (area.isEmpty()) return;

    // The glyphs in black on white: the darkness of a pixel is the glyph's coverage.
    Image24 scratch(area.size(), kWhite);
    {
        Painter p(scratch);
        FontSpec black = font;
        black.colour = kBlack;
        black.angleTenths = 0;
        p.setFont(black);
        // The scratch picture begins at the clipped area's corner, so the text origin is moved by
        // it and can turn negative at the canvas edge.
        p.drawUnicodeText(at - area.topLeft(), text);
    }
    const Image24::Pixel ink = font.colour.pixel();
    for (int y = 0; y < area.height(); ++y) {
        const Image24::Pixel* in = scratch.scanline(y);
        Image24::Pixel* out = target.scanline(area.top() + y) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const int darkness = 255 - int((in[x] >> 8) & 0xFF); // green carries the grey level
            // Green 127 gives darkness 128 and takes the ink; green 128 gives 127 and leaves the
            // pixel alone.
            if (darkness >= kHalfCoverage) out[x] = ink;
        }
    }
}

void drawCentred(Image24& target, const FontSpec& font, QPoint centre, const QString& text) {
    const QSize size = extent(font, text);
    draw(target, font, QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), text);
}

} // namespace znannia::canvas_text
