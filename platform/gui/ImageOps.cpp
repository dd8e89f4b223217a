#include "platform/gui/ImageOps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace znannia {

using Pixel = Image24::Pixel;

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

// Runs `rows(first, end)` over the rows of a large picture in a few bands, each on a thread of its
// own: the loops it is used for are pure integer work on their own rows, so the result is the
// same as in one go.
template <class Rows>
void inRowBands(int height, int width, const Rows& rows) {
    constexpr long long kPointsPerBand = 128 * 1024;
    constexpr int kMostBands = 4;
    const int bands = int(std::clamp<long long>(static_cast<long long>(height) * width / kPointsPerBand, 1, kMostBands));
    if (bands == 1) {
        rows(0, height);
        return;
    }
    std::vector<std::thread> workers;
    for (int band = 1; band < bands; ++band)
        workers.emplace_back([&rows, height, bands, band] { rows(height * band / bands, height * (band + 1) / bands); });
    rows(0, height / bands);
    for (std::thread& worker : workers)
        worker.join();
}

// The cross-fade, keyed when `key` is given (a pixel that is the key in `to` stays the key, one
// that is the key only in `from` takes `to`'s colour).
void crossFadeKeyed(const Image24& from, const Image24& to, int percent, Image24& out, const Rgb* key) {
    if (from.size() != to.size() || from.isNull()) {
        out = Image24();
        return;
    }
    if (out.size() != from.size()) out = Image24(from.size());
    out.setTransparent(false);
    out.clearEdgeCoverage();
    const std::uint32_t i = std::uint32_t(std::clamp(percent, 0, 100)), k = 100 - i;
    const std::uint8_t* round = hundredths().data();
    const Pixel keyPixel = key ? key->pixel() : 0;
    // Row addresses are taken here, once: the threads only read and write pixels.
    const auto* a0 = reinterpret_cast<const uchar*>(from.scanline(0));
    const auto* b0 = reinterpret_cast<const uchar*>(to.scanline(0));
    auto* o0 = reinterpret_cast<uchar*>(out.scanline(0));
    const qsizetype aLine = from.qimage().bytesPerLine(), bLine = to.qimage().bytesPerLine(),
                    oLine = out.qimage().bytesPerLine();
    const int width = from.width();
    inRowBands(from.height(), width, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto* a = reinterpret_cast<const Pixel*>(a0 + y * aLine);
            const auto* b = reinterpret_cast<const Pixel*>(b0 + y * bLine);
            auto* o = reinterpret_cast<Pixel*>(o0 + y * oLine);
            for (int x = 0; x < width; ++x) {
                const Pixel pa = a[x], pb = b[x];
                if (key) {
                    if ((pb | 0xFF000000u) == keyPixel) {
                        o[x] = keyPixel;
                        continue;
                    }
                    if ((pa | 0xFF000000u) == keyPixel) {
                        o[x] = pb | 0xFF000000u;
                        continue;
                    }
                }
                const std::uint32_t red = round[k * ((pa >> 16) & 0xFF) + i * ((pb >> 16) & 0xFF)];
                const std::uint32_t green = round[k * ((pa >> 8) & 0xFF) + i * ((pb >> 8) & 0xFF)];
                const std::uint32_t blue = round[k * (pa & 0xFF) + i * (pb & 0xFF)];
                o[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
            }
        }
    });
}

} // namespace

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
    crossFadeKeyed(from, to, percent, out, &key);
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


void crossFade(const Image24& from, const Image24& to, int percent, Image24& out) {
    crossFadeKeyed(from, to, percent, out, nullptr);
}

void keyOut(const Image24& picture, const QRect& area, QImage& out) {
    const QRect r = area & picture.rect();
    if (r.isEmpty()) return;
    if (out.width() < r.width() || out.height() < r.height() ||
        out.format() != QImage::Format_ARGB32_Premultiplied)
        out = QImage(std::max(out.width(), r.width()), std::max(out.height(), r.height()),
                     QImage::Format_ARGB32_Premultiplied);
    const Pixel key = picture.transparentColour().pixel() | 0xFF000000u;
    for (int y = 0; y < r.height(); ++y) {
        const Pixel* s = picture.scanline(r.top() + y) + r.left();
        auto* o = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0, n = r.width(); x < n; ++x) {
            const Pixel p = s[x] | 0xFF000000u;
            o[x] = p == key ? 0u : p;
        }
    }
}

} // namespace znannia
