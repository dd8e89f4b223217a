#include "GlyphCache.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Painter.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace znannia {
namespace {

constexpr std::size_t kMaxMaskBytes = 16u << 20; // a few sizes of every character of a test
// The largest picture the characters of one font are drawn into at once; more of them (large
// sizes) are drawn in several pictures.
constexpr std::int64_t kMaxBatchPixels = 1 << 20;

// One pixel: the background toward the ink by coverage a, each channel
// p + ((c - p) * a + 127) / 255 with the quotient truncated toward zero.
inline Image24::Pixel blendPixel(Image24::Pixel background, Rgb ink, int a) {
    const Rgb p = Rgb::fromPixel(background);
    return Rgb(p.r + ((ink.r - p.r) * a + 127) / 255, p.g + ((ink.g - p.g) * a + 127) / 255,
               p.b + ((ink.b - p.b) * a + 127) / 255)
        .pixel();
}

#if defined(__SSE2__)
// The same on the channels of two pixels in 16-bit lanes, in unsigned steps: x / 255 is
// (x + 1 + (x >> 8)) >> 8 for x < 65535, and a channel moves up by ((c - p) * a + 127) / 255 or
// down by ((p - c) * a - 127) / 255 (nothing when that is negative).
inline __m128i divide255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i blendLanes(__m128i p, __m128i c, __m128i a) {
    const __m128i half = _mm_set1_epi16(127);
    const __m128i up = divide255(_mm_add_epi16(_mm_mullo_epi16(_mm_subs_epu16(c, p), a), half));
    const __m128i down = divide255(_mm_subs_epu16(_mm_mullo_epi16(_mm_subs_epu16(p, c), a), half));
    return _mm_sub_epi16(_mm_add_epi16(p, up), down);
}

// Four pixels of a row under four coverage bytes.
inline void blendFour(Image24::Pixel* row, const std::uint8_t* coverage, __m128i inkPixels,
                      __m128i inkLanes) {
    std::uint32_t four;
    std::memcpy(&four, coverage, sizeof four);
    if (four == 0) return;
    if (four == 0xFFFFFFFFu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), inkPixels);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    __m128i alpha = _mm_cvtsi32_si128(static_cast<int>(four));
    alpha = _mm_unpacklo_epi8(alpha, alpha);
    alpha = _mm_unpacklo_epi16(alpha, alpha); // every pixel's coverage in each of its four bytes
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i low = blendLanes(_mm_unpacklo_epi8(pixels, zero), inkLanes, _mm_unpacklo_epi8(alpha, zero));
    const __m128i high =
        blendLanes(_mm_unpackhi_epi8(pixels, zero), inkLanes, _mm_unpackhi_epi8(alpha, zero));
    const __m128i mixed =
        _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    // No coverage keeps the pixel as it is, full coverage takes the ink.
    const __m128i none = _mm_cmpeq_epi8(alpha, zero);
    const __m128i full = _mm_cmpeq_epi8(alpha, _mm_set1_epi8(-1));
    __m128i out = _mm_or_si128(_mm_and_si128(none, pixels), _mm_andnot_si128(none, mixed));
    out = _mm_or_si128(_mm_and_si128(full, inkPixels), _mm_andnot_si128(full, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), out);
}
#endif

// Blends one mask into the rows of a bitmap (`rows` is its first row, `pitch` pixels apart).
void blendMask(Image24::Pixel* rows, int pitch, QSize size, const std::uint8_t* coverage, int maskWidth,
               int maskHeight, QPoint at, Rgb colour) {
    const int fromX = std::max(0, -at.x());
    const int toX = std::min(maskWidth, size.width() - at.x());
    const int fromY = std::max(0, -at.y());
    const int toY = std::min(maskHeight, size.height() - at.y());
    if (fromX >= toX || fromY >= toY) return;
    const Image24::Pixel ink = colour.pixel();
#if defined(__SSE2__)
    const __m128i inkPixels = _mm_set1_epi32(static_cast<int>(ink));
    const __m128i inkLanes = _mm_unpacklo_epi8(inkPixels, _mm_setzero_si128());
#endif
    for (int y = fromY; y < toY; ++y) {
        Image24::Pixel* row = rows + static_cast<std::ptrdiff_t>(at.y() + y) * pitch + at.x();
        const std::uint8_t* a = coverage + static_cast<std::size_t>(y) * static_cast<std::size_t>(maskWidth);
        int x = fromX;
#if defined(__SSE2__)
        for (; x + 4 <= toX; x += 4)
            blendFour(row + x, a + x, inkPixels, inkLanes);
#endif
        for (; x < toX; ++x) {
            const int alpha = a[x];
            if (alpha == 0) continue;
            row[x] = alpha == 255 ? ink : blendPixel(row[x], colour, alpha);
        }
    }
}

} // namespace

void GlyphCache::clear() {
    m_fonts.clear();
    m_bytes = 0;
}

int GlyphCache::ascent(const FontSpec& font) {
    const auto key = std::make_tuple(font.family, font.size, font.bold, font.italic);
    if (const auto it = m_ascents.find(key); it != m_ascents.end()) return it->second;
    const int value = QFontMetrics(fonts::toQFont(font)).ascent();
    m_ascents.emplace(key, value);
    return value;
}

GlyphCache::FontMasks& GlyphCache::masksOf(const FontSpec& font) {
    return m_fonts[FontKey{font.family, font.size, font.bold, font.italic, font.underline}];
}

// Every character is drawn black on white with room for italic overhang and underline on every
// side, in a cell of its advance and the font's height; the mask is the box of its ink.
void GlyphCache::makeMasks(const FontSpec& font, FontMasks& masks, std::span<const unsigned char> codes) {
    FontSpec black = font;
    black.colour = kBlack;
    const int pad = fonts::pixelSizeForPoints(font.size) / 3 + 2;
    int cellHeight = 0;
    std::vector<int> lefts; // of the cells, and the end of the last one
    lefts.reserve(codes.size() + 1);
    {
        const QFontMetrics metrics(fonts::toQFont(black));
        cellHeight = metrics.height() + 2 * pad;
        int left = 0;
        for (const unsigned char code : codes) {
            lefts.push_back(left);
            const char byte = static_cast<char>(code);
            left += fonts::characterAdvance(metrics,
                                            fonts::displayText(font.family, std::string_view(&byte, 1))) +
                    2 * pad;
        }
        lefts.push_back(left);
    }

    const Image24::Pixel white = kWhite.pixel();
    const auto maskOf = [&](const Image24& picture, int cellLeft, int cellWidth) {
        int left = cellWidth, right = -1, top = cellHeight, bottom = -1;
        for (int y = 0; y < cellHeight; ++y) {
            const Image24::Pixel* row = picture.scanline(y) + cellLeft;
            Image24::Pixel marked = 0;
            for (int x = 0; x < cellWidth; ++x)
                marked |= row[x] ^ white;
            if (marked == 0) continue;
            int first = 0;
            while (row[first] == white)
                ++first;
            int last = cellWidth - 1;
            while (row[last] == white)
                --last;
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
        Mask m;
        if (right < left) return m;
        m.dx = left - pad;
        m.dy = top - pad;
        m.width = right - left + 1;
        m.height = bottom - top + 1;
        m.offset = masks.coverage.size();
        masks.coverage.resize(m.offset +
                              static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
        std::uint8_t* out = masks.coverage.data() + m.offset;
        for (int y = 0; y < m.height; ++y) {
            const Image24::Pixel* row = picture.scanline(top + y) + cellLeft + left;
            for (int x = 0; x < m.width; ++x, ++out) {
                const Rgb c = Rgb::fromPixel(row[x]);
                *out = static_cast<std::uint8_t>(255 - (c.r + c.g + c.b) / 3);
            }
        }
        return m;
    };

    // As many cells side by side per picture as its bound allows (always at least one).
    for (std::size_t first = 0; first < codes.size();) {
        std::size_t end = first + 1;
        while (end < codes.size() &&
               std::int64_t(lefts[end + 1] - lefts[first]) * cellHeight <= kMaxBatchPixels)
            ++end;
        const int origin = lefts[first];
        Image24 picture(lefts[end] - origin, cellHeight, kWhite);
        {
            Painter painter(picture);
            painter.setFont(black);
            for (std::size_t k = first; k < end; ++k) {
                const int left = lefts[k] - origin;
                const char byte = static_cast<char>(codes[k]);
                painter.setClipRect(QRect(left, 0, lefts[k + 1] - lefts[k], cellHeight));
                painter.drawText(QPoint(left + pad, pad), std::string_view(&byte, 1));
            }
        }
        for (std::size_t k = first; k < end; ++k) {
            const Mask m = maskOf(picture, lefts[k] - origin, lefts[k + 1] - lefts[k]);
            masks.index[codes[k]] = static_cast<std::int32_t>(masks.masks.size());
            masks.masks.push_back(m);
            m_bytes += static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height) + sizeof(Mask);
        }
        first = end;
    }
}

void GlyphCache::draw(Image24& target, std::span<const FontSpec> fonts, std::span<const Placed> glyphs) {
    if (glyphs.empty()) return;
    if (m_bytes > kMaxMaskBytes) clear();

    std::vector<FontMasks*> masks(fonts.size());
    std::vector<unsigned char> missing;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        masks[f] = &masksOf(fonts[f]);
        missing.clear();
        std::array<bool, 256> listed{};
        for (const Placed& g : glyphs) {
            if (g.font != f || masks[f]->index[g.code] >= 0 || listed[g.code]) continue;
            listed[g.code] = true;
            missing.push_back(g.code);
        }
        if (!missing.empty()) makeMasks(fonts[f], *masks[f], missing);
    }

    if (target.isNull()) return;
    Image24::Pixel* rows = target.scanline(0);
    const int pitch = target.pitch() / static_cast<int>(sizeof(Image24::Pixel));
    const QSize size = target.size();
    for (const Placed& g : glyphs) {
        const FontMasks& font = *masks[g.font];
        const Mask& m = font.masks[static_cast<std::size_t>(font.index[g.code])];
        if (m.width == 0) continue;
        blendMask(rows, pitch, size, font.coverage.data() + m.offset, m.width, m.height,
                  g.at + QPoint(m.dx, m.dy), fonts[g.font].colour);
    }
}

void GlyphCache::draw(Image24& target, const FontSpec& font, unsigned char code, QPoint at) {
    const Placed one{0, code, at};
    draw(target, std::span<const FontSpec>(&font, 1), std::span<const Placed>(&one, 1));
}

} // namespace znannia
