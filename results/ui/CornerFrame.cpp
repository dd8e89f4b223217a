/*
 * Builds a frame layer whose pixel colours act as instructions and applies it to pictures. The
 * layer starts out full of corner colour and gets a white rounded rectangle with an outline; both
 * laying functions then compare its pixels without their top byte. DrawFramed needs the same
 * corner colour the layer was built with, or the corners are painted.
 */
#include "results/ui/CornerFrame.h"

#include "platform/gui/Painter.h"

#include <array>

namespace znannia {
namespace {

using Pixel = Image24::Pixel;
constexpr Pixel kColourBits = 0x00FFFFFFu;
constexpr int kCornerSize = 30;
constexpr int kFramePen = 2;
constexpr Rgb kFlapColour{236, 236, 236};

} // namespace

Rgb cornerColour(const CornerFrameStyle& style) {
    return style.plainWindowStyle ? style.windowColour : kQuestionCornerColour;
}

Image24 BuildCornerFrame(QSize size, const CornerFrameStyle& style, TransitionEffect effect, bool folded) {
    const Rgb corner = cornerColour(style);
    Image24 layer(size, corner);
    if (size.isEmpty()) return layer;
    // A white outline counts as inside when the layer is laid, so no line shows; the flap's edge
    // keeps the frame colour.
    const Rgb outline = revealsInPlace(effect) && style.seeThroughQuestion ? kWhite : style.frameColour;
    Painter p(layer);
    p.setPen(outline, kFramePen);
    p.setBrush(kWhite);
    p.drawRoundRect(box(1, 1, size.width() - 2, size.height() - 2), kCornerSize, kCornerSize);
    p.drawLine(QPoint(17, 1), QPoint(22, 1));
    if (folded) {
        const int c = kCornerSize;
        p.setNoPen();
        p.setBrush(corner);
        // The hole goes first because its long side runs along the flap's edge, and drawn later it
        // would cover part of it.
        const std::array<QPoint, 3> hole{QPoint(0, 0), QPoint(c + 1, 0), QPoint(0, c + 1)};
        p.drawPolygon(hole);
        p.setPen(style.frameColour, kFramePen);
        p.setBrush(kFlapColour);
        const std::array<QPoint, 3> flap{QPoint(c, 1), QPoint(1, c), QPoint(c, c)};
        p.drawPolygon(flap);
    }
    return layer;
}

// Corner-colour pixels are copied into the picture here, whereas DrawFramed leaves them out.
void LayCornerFrame(Image24& picture, const Image24& frame) {
    const int w = std::min(picture.width(), frame.width()), h = std::min(picture.height(), frame.height());
    for (int y = 0; y < h; ++y) {
        const Pixel* in = frame.scanline(y);
        Pixel* out = picture.scanline(y);
        for (int x = 0; x < w; ++x)
            if ((in[x] & kColourBits) != kColourBits) out[x] = in[x];
    }
}

void DrawFramed(Image24& target, QPoint at, const Image24& source, const Image24& frame, Rgb corner) {
    const QRect r = QRect(at, source.size()).intersected(target.rect());
    if (r.isEmpty()) return;
    const Pixel hole = corner.pixel() & kColourBits;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const int sy = y - at.y();
        // With at.x() = -5 the visible part starts at column 5 of both source and frame.
        const Pixel* in = source.scanline(sy) + (r.left() - at.x());
        const Pixel* f = frame.scanline(sy) + (r.left() - at.x());
        Pixel* out = target.scanline(y) + r.left();
        for (int x = 0; x < r.width(); ++x) {
            const Pixel l = f[x] & kColourBits;
            if (l == kColourBits)
                out[x] = in[x];
            else if (l != hole)
                out[x] = f[x];
        }
    }
}

} // namespace znannia
