#include "GlyphCache.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"

#include <QFontMetrics>

#include <algorithm>

namespace znannia {
namespace {

constexpr std::size_t kMaxMaskBytes = 16u << 20; // a few sizes of every character of a test

} // namespace

void GlyphCache::clear() {
    m_masks.clear();
    m_bytes = 0;
}

int GlyphCache::ascent(const FontSpec& font) {
    const auto key = std::make_tuple(font.family, font.size, font.bold, font.italic);
    if (const auto it = m_ascents.find(key); it != m_ascents.end()) return it->second;
    const int value = QFontMetrics(fonts::toQFont(font)).ascent();
    m_ascents.emplace(key, value);
    return value;
}

const GlyphCache::Mask& GlyphCache::mask(const FontSpec& font, unsigned char code) {
    const Key key{font.family, font.size, font.bold, font.italic, font.underline, code};
    if (const auto it = m_masks.find(key); it != m_masks.end()) return it->second;
    if (m_bytes > kMaxMaskBytes) clear();

    // Black on white, with room for italic overhang and underline on every side.
    const char byte = static_cast<char>(code);
    const std::string_view text(&byte, 1);
    FontSpec black = font;
    black.colour = kBlack;
    const QSize extent = fonts::textExtent(black, text);
    const int pad = fonts::pixelSizeForPoints(font.size) / 3 + 2;
    Image24 cell(extent.width() + 2 * pad, extent.height() + 2 * pad, kWhite);
    {
        Painter painter(cell);
        painter.setFont(black);
        painter.drawText(QPoint(pad, pad), text);
    }
    const int cellWidth = cell.width(), cellHeight = cell.height();
    const Image24::Pixel white = kWhite.pixel();
    int left = cellWidth, right = -1, top = cellHeight, bottom = -1;
    for (int y = 0; y < cellHeight; ++y) {
        const Image24::Pixel* row = cell.scanline(y);
        int first = 0;
        while (first < cellWidth && row[first] == white)
            ++first;
        if (first == cellWidth) continue;
        int last = cellWidth - 1;
        while (row[last] == white)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    Mask m;
    if (right >= left) {
        m.dx = left - pad;
        m.dy = top - pad;
        m.width = right - left + 1;
        m.height = bottom - top + 1;
        m.coverage.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
        for (int y = 0; y < m.height; ++y) {
            const Image24::Pixel* row = cell.scanline(top + y) + left;
            std::uint8_t* out =
                m.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width);
            for (int x = 0; x < m.width; ++x) {
                const Rgb c = Rgb::fromPixel(row[x]);
                out[x] = static_cast<std::uint8_t>(255 - (c.r + c.g + c.b) / 3);
            }
        }
    }
    m_bytes += m.coverage.size() + sizeof(Mask);
    return m_masks.emplace(key, std::move(m)).first->second;
}

void GlyphCache::draw(Image24& target, const FontSpec& font, unsigned char code, QPoint at) {
    const Mask& m = mask(font, code);
    if (m.coverage.empty() || target.isNull()) return;
    const int x0 = at.x() + m.dx;
    const int y0 = at.y() + m.dy;
    const int fromX = std::max(0, -x0);
    const int toX = std::min(m.width, target.width() - x0);
    const int fromY = std::max(0, -y0);
    const int toY = std::min(m.height, target.height() - y0);
    if (fromX >= toX || fromY >= toY) return;
    const int cr = font.colour.r, cg = font.colour.g, cb = font.colour.b;
    for (int y = fromY; y < toY; ++y) {
        Image24::Pixel* row = target.scanline(y0 + y) + x0;
        const std::uint8_t* a =
            m.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width);
        for (int x = fromX; x < toX; ++x) {
            const int alpha = a[x];
            if (alpha == 0) continue;
            if (alpha == 255) {
                row[x] = font.colour.pixel();
                continue;
            }
            const Rgb p = Rgb::fromPixel(row[x]);
            row[x] = Rgb(p.r + ((cr - p.r) * alpha + 127) / 255, p.g + ((cg - p.g) * alpha + 127) / 255,
                         p.b + ((cb - p.b) * alpha + 127) / 255)
                         .pixel();
        }
    }
}

} // namespace znannia
