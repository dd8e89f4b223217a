/*
 * Composes a picture from a background and a canvas three times its size, on which white means
 * untouched, by averaging 3 x 3 blocks into single shown pixels. The background takes one of two
 * forms: m_piece at the shown size while m_background is null, or m_background at full size with
 * m_piece null. Either way m_backgroundShown holds its reduction, which refresh copies wherever
 * the canvas is blank. resize allocates the images the other methods rely on; setBackground and
 * clear leave m_shown alone, so a refresh must follow before their effect is seen.
 */
#include "platform/gui/ThreeTimesCanvas.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"

#include <utility>

namespace znannia {
namespace {

using Pixel = Image24::Pixel;
constexpr Pixel kColourBits = 0x00FFFFFFu;
constexpr Pixel kWhitePixel = 0x00FFFFFFu;

// Whether a pattern drawn over a picture of `size` replaces every pixel of it as it stands.
bool coversWhole(const Image24* pattern3x, QSize size) {
    return pattern3x && !pattern3x->isNull() && pattern3x->size() == size && !pattern3x->transparent();
}

} // namespace

void ThreeTimesCanvas::resize(QSize box) {
    const QSize big(box.width() * kThreeTimes, box.height() * kThreeTimes);
    m_canvas = Image24(big, kWhite);
    m_canvas.setTransparent(true);
    m_piece = Image24(box, kWhite);
    m_background = Image24();
    m_backgroundShown = Image24(box, kWhite);
    m_shown = Image24(box, kWhite);
}

// Lays the new layers over whatever `out` already holds: with a null piece the old content stays,
// and it shows through wherever the pattern leaves pixels out.
void ThreeTimesCanvas::layBackground(Image24& out, const Image24& piece, const Image24* pattern3x) {
    if (coversWhole(pattern3x, out.size())) {
        out = *pattern3x;
        out.clearEdgeCoverage();
        return;
    }
    Painter p(out);
    if (!piece.isNull()) {
        // Key-coloured pixels are part of the background too, so the piece is drawn from a copy
        // with the transparent mark off.
        Image24 opaque = piece;
        opaque.setTransparent(false);
        p.drawImage(out.rect(), opaque, Scaling::Nearest);
    }
    if (pattern3x && !pattern3x->isNull()) p.drawImage(QPoint(0, 0), *pattern3x);
}

void ThreeTimesCanvas::setBackground(const Image24& piece, const Image24* pattern3x) {
    const QSize big = m_canvas.size();
    const bool noPattern = !pattern3x || pattern3x->isNull();
    if (noPattern && !piece.isNull() && piece.size() * kThreeTimes == big) {
        // Stretched three times by the nearest pixel, every piece pixel is one block: the block
        // reduces to the pixel itself.
        m_piece = piece;
        m_piece.setTransparent(false);
        m_piece.clearEdgeCoverage();
        m_background = Image24();
        const int w = piece.width();
        for (int y = 0; y < piece.height(); ++y) {
            const Pixel* in = piece.scanline(y);
            Pixel* out = m_backgroundShown.scanline(y);
            for (int x = 0; x < w; ++x)
                out[x] = 0xFF000000u | (in[x] & kColourBits);
        }
        return;
    }
    if (coversWhole(pattern3x, big)) {
        m_background = *pattern3x;
        m_background.clearEdgeCoverage();
    } else {
        if (m_background.isNull()) {
            // The background so far is the piece's blocks: laid out at full size before anything
            // is drawn over part of it.
            m_background = Image24(big, kWhite);
            Painter p(m_background);
            if (!m_piece.isNull()) p.drawImage(m_background.rect(), m_piece, Scaling::Nearest);
        }
        layBackground(m_background, piece, pattern3x);
    }
    // The piece is given up only now, because the full-size layout above may still need it; from
    // here on refresh reads m_background instead.
    m_piece = Image24();
    reduce3x3(m_background, m_backgroundShown);
}

void ThreeTimesCanvas::clear() {
    m_canvas.fill(kWhite);
}

void ThreeTimesCanvas::refresh() {
    refresh(m_shown.rect());
}

void ThreeTimesCanvas::refresh(const QRect& area) {
    const QRect part = area & m_shown.rect();
    if (part.isEmpty()) return;
    const int left = part.left(), right = part.right();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const Pixel* c[kThreeTimes] = {m_canvas.scanline(3 * y), m_canvas.scanline(3 * y + 1),
                                       m_canvas.scanline(3 * y + 2)};
        const bool blocks = m_background.isNull();
        const Pixel* b[kThreeTimes] = {};
        if (!blocks)
            for (int r = 0; r < kThreeTimes; ++r)
                b[r] = std::as_const(m_background).scanline(3 * y + r);
        const Pixel* piece = blocks ? std::as_const(m_piece).scanline(y) : nullptr;
        const Pixel* plain = m_backgroundShown.scanline(y);
        Pixel* out = m_shown.scanline(y);
        for (int x = left; x <= right; ++x) {
            const int i = 3 * x;
            // A block the canvas leaves white shows the background's own reduction.
            const Pixel all = c[0][i] & c[0][i + 1] & c[0][i + 2] & c[1][i] & c[1][i + 1] & c[1][i + 2] &
                              c[2][i] & c[2][i + 1] & c[2][i + 2];
            // The AND keeps all 24 colour bits only when all nine pixels are white; a single
            // 0xFFFFFE among them clears a bit and sends the block to the averaging below.
            if ((all & kColourBits) == kWhitePixel) {
                out[x] = plain[x];
                continue;
            }
            // Red and blue share a word in 16-bit lanes; nine 8-bit values fit a lane.
            std::uint32_t rb = 0, g = 0;
            for (int r = 0; r < kThreeTimes; ++r) {
                for (int k = i; k < i + kThreeTimes; ++k) {
                    const Pixel under = blocks ? piece[x] : b[r][k];
                    // The choice is made per enlarged pixel, so edges blend with the background;
                    // white drawn on the canvas cannot be told from blank and shows the background
                    // too.
                    const Pixel p = (c[r][k] & kColourBits) == kWhitePixel ? under : c[r][k];
                    rb += p & 0xFF00FFu;
                    g += p & 0x00FF00u;
                }
            }
            // A lane sums to at most 9 * 255 = 2295, so blue never carries into red. The division
            // drops the remainder: one black pixel over a white background gives 2040 / 9 = 226.
            out[x] = 0xFF000000u | (((rb >> 16) / 9) << 16) | (((g >> 8) / 9) << 8) | ((rb & 0xFFFFu) / 9);
        }
    }
}

} // namespace znannia
