#include "platform/gui/ThreeTimesCanvas.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"

namespace znannia {
namespace {

using Pixel = Image24::Pixel;
constexpr Pixel kColourBits = 0x00FFFFFFu;
constexpr Pixel kWhitePixel = 0x00FFFFFFu;

} // namespace

void ThreeTimesCanvas::resize(QSize box) {
    const QSize big(box.width() * kThreeTimes, box.height() * kThreeTimes);
    m_canvas = Image24(big, kWhite);
    m_canvas.setTransparent(true);
    m_background = Image24(big, kWhite);
    m_backgroundShown = Image24(box, kWhite);
    m_shown = Image24(box, kWhite);
}

void ThreeTimesCanvas::layBackground(Image24& out, const Image24& piece, const Image24* pattern3x) {
    Painter p(out);
    if (!piece.isNull()) {
        Image24 opaque = piece;
        opaque.setTransparent(false);
        p.drawImage(out.rect(), opaque, Scaling::Nearest);
    }
    if (pattern3x && !pattern3x->isNull()) p.drawImage(QPoint(0, 0), *pattern3x);
}

void ThreeTimesCanvas::setBackground(const Image24& piece, const Image24* pattern3x) {
    layBackground(m_background, piece, pattern3x);
    reduce3x3(m_background, m_backgroundShown);
}

void ThreeTimesCanvas::clear() {
    m_canvas.fill(kWhite);
}

void ThreeTimesCanvas::refresh() {
    const int w = m_shown.width(), h = m_shown.height();
    for (int y = 0; y < h; ++y) {
        const Pixel* c[kThreeTimes] = {m_canvas.scanline(3 * y), m_canvas.scanline(3 * y + 1),
                                       m_canvas.scanline(3 * y + 2)};
        const Pixel* b[kThreeTimes] = {m_background.scanline(3 * y), m_background.scanline(3 * y + 1),
                                       m_background.scanline(3 * y + 2)};
        const Pixel* plain = m_backgroundShown.scanline(y);
        Pixel* out = m_shown.scanline(y);
        for (int x = 0; x < w; ++x) {
            const int i = 3 * x;
            // A block the canvas leaves white shows the background's own reduction.
            const Pixel all = c[0][i] & c[0][i + 1] & c[0][i + 2] & c[1][i] & c[1][i + 1] & c[1][i + 2] &
                              c[2][i] & c[2][i + 1] & c[2][i + 2];
            if ((all & kColourBits) == kWhitePixel) {
                out[x] = plain[x];
                continue;
            }
            // Red and blue share a word in 16-bit lanes; nine 8-bit values fit a lane.
            std::uint32_t rb = 0, g = 0;
            for (int r = 0; r < kThreeTimes; ++r) {
                for (int k = i; k < i + kThreeTimes; ++k) {
                    const Pixel p = (c[r][k] & kColourBits) == kWhitePixel ? b[r][k] : c[r][k];
                    rb += p & 0xFF00FFu;
                    g += p & 0x00FF00u;
                }
            }
            out[x] = 0xFF000000u | (((rb >> 16) / 9) << 16) | (((g >> 8) / 9) << 8) | ((rb & 0xFFFFu) / 9);
        }
    }
}

} // namespace znannia
