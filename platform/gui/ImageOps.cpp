#include "platform/gui/ImageOps.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace znannia {

using Pixel = Image24::Pixel;

Image24 reduce3x3(const Image24& source) {
    Image24 out;
    reduce3x3(source, out);
    return out;
}

void reduce3x3(const Image24& source, Image24& out) {
    const int w = source.width() / 3, h = source.height() / 3;
    if (w == 0 || h == 0) {
        out = Image24();
        return;
    }
    if (out.width() != w || out.height() != h) out = Image24(w, h);
    out.setTransparent(false);
    out.clearEdgeCoverage();
    reduce3x3(source, QRect(0, 0, 3 * w, 3 * h), out, QPoint(0, 0));
}

void reduce3x3(const Image24& source, const QRect& sourceArea, Image24& out, QPoint at) {
    const int w = sourceArea.width() / 3, h = sourceArea.height() / 3;
    const int left = sourceArea.x(), top = sourceArea.y();
    for (int y = 0; y < h; ++y) {
        const Pixel* r0 = source.scanline(top + 3 * y) + left;
        const Pixel* r1 = source.scanline(top + 3 * y + 1) + left;
        const Pixel* r2 = source.scanline(top + 3 * y + 2) + left;
        Pixel* o = out.scanline(at.y() + y) + at.x();
        for (int x = 0; x < w; ++x) {
            // Red and blue share one word in 16-bit lanes, green has its own: nine 8-bit values
            // sum to at most 2295, which fits a lane.
            std::uint32_t rb = 0, g = 0;
            for (const Pixel* row : {r0 + 3 * x, r1 + 3 * x, r2 + 3 * x}) {
                rb += (row[0] & 0xFF00FFu) + (row[1] & 0xFF00FFu) + (row[2] & 0xFF00FFu);
                g += (row[0] & 0x00FF00u) + (row[1] & 0x00FF00u) + (row[2] & 0x00FF00u);
            }
            const std::uint32_t red = (rb >> 16) / 9, blue = (rb & 0xFFFFu) / 9, green = (g >> 8) / 9;
            o[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
}

void enlarge3x3(const Image24& source, const QRect& area, Image24& out, QPoint at) {
    for (int y = 0; y < area.height(); ++y) {
        const Pixel* s = source.scanline(area.y() + y) + area.x();
        Pixel* o = out.scanline(at.y() + 3 * y) + at.x();
        for (int x = 0; x < area.width(); ++x)
            o[3 * x] = o[3 * x + 1] = o[3 * x + 2] = s[x] | 0xFF000000u;
        const std::size_t bytes = std::size_t(area.width()) * 3 * sizeof(Pixel);
        std::memcpy(out.scanline(at.y() + 3 * y + 1) + at.x(), o, bytes);
        std::memcpy(out.scanline(at.y() + 3 * y + 2) + at.x(), o, bytes);
    }
}

void crossFade(const Image24& from, const Image24& to, int percent, Image24& out, Rgb key) {
    crossFade(from, to, percent, out);
    if (out.isNull()) return;
    const Pixel keyPixel = key.pixel();
    for (int y = 0; y < from.height(); ++y) {
        const Pixel* a = from.scanline(y);
        const Pixel* b = to.scanline(y);
        Pixel* o = out.scanline(y);
        for (int x = 0; x < from.width(); ++x) {
            const Pixel pa = a[x] | 0xFF000000u, pb = b[x] | 0xFF000000u;
            if (pb == keyPixel)
                o[x] = keyPixel;
            else if (pa == keyPixel)
                o[x] = pb;
        }
    }
}

Image24 reduceSprite(const Image24& source, int factor, Rgb key) {
    const int w = factor > 0 ? source.width() / factor : 0, h = factor > 0 ? source.height() / factor : 0;
    if (w == 0 || h == 0) return Image24();
    Image24 out(w, h, key);
    QImage coverage(w, h, QImage::Format_Alpha8);
    const Pixel keyPixel = key.pixel() & 0xFFFFFFu;
    // The stand-in for shape pixels that would read as the key: one step off in blue.
    const Pixel nudged = (key.b == 255 ? keyPixel - 1 : keyPixel + 1) | 0xFF000000u;
    const int block = factor * factor;
    const int threshold = (block + 7) / 8; // an eighth of the block
    for (int y = 0; y < h; ++y) {
        Pixel* o = out.scanline(y);
        uchar* a = coverage.scanLine(y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t r = 0, g = 0, b = 0;
            int n = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const Pixel* row = source.scanline(y * factor + dy) + x * factor;
                for (int dx = 0; dx < factor; ++dx) {
                    const Pixel p = row[dx];
                    if ((p & 0xFFFFFFu) == keyPixel) continue;
                    r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
                    ++n;
                }
            }
            if (n < threshold) {
                a[x] = 0;
                continue;
            }
            const Pixel p = 0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
            o[x] = (p & 0xFFFFFFu) == keyPixel ? nudged : p;
            a[x] = uchar((n * 255 + block / 2) / block);
        }
    }
    out.setEdgeCoverage(std::move(coverage));
    return out;
}

namespace {

constexpr std::uint32_t kBlendMax = 100 * 255;

// nearest(n / 100) with halves going to the even neighbour, for every n a blend can reach (a
// table: the cross-fade looks it up three times per pixel instead of dividing).
const std::array<std::uint8_t, kBlendMax + 1>& hundredths() {
    static const auto table = [] {
        std::array<std::uint8_t, kBlendMax + 1> t{};
        for (std::uint32_t n = 0; n <= kBlendMax; ++n) {
            const std::uint32_t q = n / 100, r = n % 100;
            t[n] = std::uint8_t(q + (r > 50 || (r == 50 && (q & 1u))));
        }
        return t;
    }();
    return table;
}

} // namespace

void crossFade(const Image24& from, const Image24& to, int percent, Image24& out) {
    if (from.size() != to.size() || from.isNull()) {
        out = Image24();
        return;
    }
    if (out.size() != from.size()) out = Image24(from.size());
    out.setTransparent(false);
    out.clearEdgeCoverage();
    const std::uint32_t i = std::uint32_t(std::clamp(percent, 0, 100)), k = 100 - i;
    const std::uint8_t* round = hundredths().data();
    for (int y = 0; y < from.height(); ++y) {
        const Pixel* a = from.scanline(y);
        const Pixel* b = to.scanline(y);
        Pixel* o = out.scanline(y);
        for (int x = 0; x < from.width(); ++x) {
            const Pixel pa = a[x], pb = b[x];
            const std::uint32_t red = round[k * ((pa >> 16) & 0xFF) + i * ((pb >> 16) & 0xFF)];
            const std::uint32_t green = round[k * ((pa >> 8) & 0xFF) + i * ((pb >> 8) & 0xFF)];
            const std::uint32_t blue = round[k * (pa & 0xFF) + i * (pb & 0xFF)];
            o[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
}

} // namespace znannia
