/*
 * Draws shapes, text and pictures onto an Image24 in two ways that share its buffer: through a
 * QPainter started when first needed, and by writing pixel words row by row. Pen, brush, font,
 * clip and opacity are kept in the Painter's own fields, so the QPainter can be ended for pixel
 * work and started again without losing them. Drawing is limited to the clip, which never reaches
 * outside the target. stretchedPicture and textPicture need no Painter: they build pictures whose
 * edge coverage drawImage later blends.
 */
#include "platform/gui/Painter.h"

#include "platform/gui/Fonts.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace znannia {
namespace {

using Pixel = Image24::Pixel;
// Colours are compared without the alpha byte, so a key or border matches whatever the alpha
// holds.
constexpr Pixel kColourMask = 0x00FFFFFFu;

// Blends one pixel word over another by an 8-bit coverage (255 = source only).
inline Pixel blendPixel(Pixel dst, Pixel src, unsigned a) {
    // Red and blue share one word and green has its own, which leaves each 8-bit lane 16 bits for
    // its product. The largest sum, 255 * 255 + 128 = 65153, still fits, so no lane carries into
    // the next. Blending 200 over 100 at coverage 128 gives 25600 + 12700 + 128 = 38428, which
    // divides down to 150.
    const unsigned na = 255 - a;
    const unsigned rb = ((src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na + 0x800080u);
    const unsigned g = ((src & 0x00FF00u) * a + (dst & 0x00FF00u) * na + 0x008000u);
    // Division by 255 per lane: (v + (v >> 8)) >> 8 is exact for the rounded products above.
    const unsigned rbq = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    const unsigned gq = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rbq | gq;
}

// The picture as premultiplied ARGB whose alpha is its edge coverage, or its key mask.
QImage withAlpha(const Image24& source) {
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    const Pixel key = source.transparentColour().pixel() & kColourMask;
    const QImage& coverage = source.edgeCoverage();
    const int width = source.width(), height = source.height();
    for (int y = 0; y < height; ++y) {
        const Pixel* in = source.scanline(y);
        auto* row = reinterpret_cast<Pixel*>(out.scanLine(y));
        if (coverage.isNull()) {
            for (int x = 0; x < width; ++x)
                row[x] = (in[x] & kColourMask) == key ? 0u : (in[x] | 0xFF000000u);
        } else {
            const uchar* a = coverage.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                const unsigned alpha = a[x];
                // A key pixel is see-through even where the coverage says otherwise, the same rule
                // drawImage follows.
                if (alpha == 0 || (in[x] & kColourMask) == key) {
                    row[x] = 0;
                } else {
                    // Blending over black multiplies the colour by its coverage, which is the form
                    // a premultiplied format needs.
                    const Pixel p = blendPixel(0xFF000000u, in[x], alpha) & kColourMask;
                    row[x] = (Pixel(alpha) << 24) | p;
                }
            }
        }
    }
    return out;
}

// Nearest-neighbour source column for each target column (centre sampling).
std::vector<int> nearestMap(int targetLength, int sourceLength, int from, int count) {
    // `from` and `count` pick the visible part of the target, so a clipped picture is sampled at
    // the same places as a whole one. Shrinking 4 columns to 2 takes (1 * 4) / 4 = 1 and (3 * 4) /
    // 4 = 3. The result stays below sourceLength for each column inside the target.
    std::vector<int> map(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const long long t = from + i;
        map[std::size_t(i)] = int(((2 * t + 1) * sourceLength) / (2LL * targetLength));
    }
    return map;
}

} // namespace

// The target is held by reference and must outlive the Painter. Its edge coverage is dropped
// because it would no longer match the pixels once they are drawn over.
Painter::Painter(Image24& target) : m_target(target), m_clip(target.rect()) {
    m_target.clearEdgeCoverage();
}

Painter::~Painter() {
    endQt();
}

// Gives the QPainter ready for drawing. begin() resets its state, so everything kept in the fields
// is set again here; a new kind of state must be added here as well as in its setter, or it is
// lost after the next direct pixel work.
QPainter& Painter::qpainter() {
    if (!m_painter) m_painter = std::make_unique<QPainter>();
    if (!m_painter->isActive()) {
        m_painter->begin(&m_target.m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, m_antialiasing);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_painter->setClipRect(m_clip);
        m_painter->setOpacity(m_opacity);
        applyPen();
        applyBrush();
        m_painter->setFont(fonts::toQFont(m_font));
    }
    return *m_painter;
}

// Direct pixel work must not run while Qt holds the picture's buffer.
void Painter::endQt() {
    // Only the drawing ends; the QPainter object is kept for the next begin().
    if (m_painter && m_painter->isActive()) m_painter->end();
}

void Painter::applyPen() {
    // With no drawing under way the fields alone are enough, since qpainter() applies them when it
    // begins.
    if (!m_painter || !m_painter->isActive()) return;
    if (!m_penOn) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(toQColor(m_penColour));
    pen.setWidth(m_penWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter->setPen(pen);
}

void Painter::setPen(Rgb colour, int width) {
    m_penColour = colour;
    // A width of 0 or less becomes 1, so shapeVisible can rely on the width to grow its box.
    m_penWidth = std::max(1, width);
    m_penOn = true;
    applyPen();
}

void Painter::setNoPen() {
    m_penOn = false;
    applyPen();
}

void Painter::setBrush(Rgb colour, BrushStyle style) {
    m_brushColour = colour;
    // The gradient style without a gradient set falls back to the solid colour, which lets
    // applyBrush dereference m_gradient. A gradient set earlier stays stored under other styles,
    // and asking for the gradient style brings it back.
    m_brushStyle = style == BrushStyle::Gradient && !m_gradient ? BrushStyle::Solid : style;
    applyBrush();
}

void Painter::applyBrush() {
    if (!m_painter || !m_painter->isActive()) return;
    switch (m_brushStyle) {
    case BrushStyle::Clear:
        m_painter->setBrush(Qt::NoBrush);
        break;
    case BrushStyle::Solid:
        m_painter->setBrush(toQColor(m_brushColour));
        break;
    case BrushStyle::DiagonalCross:
        m_painter->setBrush(QBrush(toQColor(m_brushColour), Qt::DiagCrossPattern));
        break;
    case BrushStyle::Gradient:
        m_painter->setBrush(*m_gradient);
        break;
    }
}

namespace {

// Positions are held to 0 to 1, since Qt refuses others, and alpha to 0 to 255. Stops that end up
// at the same position replace one another, so the last one counts.
void addStops(QGradient& gradient, std::span<const GradientStop> stops) {
    for (const GradientStop& stop : stops) {
        QColor c = toQColor(stop.colour);
        c.setAlpha(std::clamp(stop.alpha, 0, 255));
        gradient.setColorAt(std::clamp(stop.position, 0.0, 1.0), c);
    }
}

} // namespace

void Painter::setLinearGradient(QPointF from, QPointF to, std::span<const GradientStop> stops) {
    QLinearGradient gradient(from, to);
    addStops(gradient, stops);
    m_gradient = std::make_unique<QBrush>(gradient);
    m_brushStyle = BrushStyle::Gradient;
    applyBrush();
}

void Painter::setRadialGradient(QPointF centre, double radius, std::span<const GradientStop> stops) {
    // With the focal point at the centre the colours spread evenly in all directions.
    setRadialGradient(centre, radius, centre, stops);
}

void Painter::setRadialGradient(QPointF centre, double radius, QPointF focal,
                                std::span<const GradientStop> stops) {
    QRadialGradient gradient(centre, radius, focal);
    addStops(gradient, stops);
    m_gradient = std::make_unique<QBrush>(gradient);
    m_brushStyle = BrushStyle::Gradient;
    applyBrush();
}

// Opacity acts on what the QPainter draws as shapes and text. fillRect, floodFill and the direct
// pixel copies do not use it.
void Painter::setOpacity(double opacity) {
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    if (m_painter && m_painter->isActive()) m_painter->setOpacity(m_opacity);
}

void Painter::setAntialiasing(bool on) {
    m_antialiasing = on;
    if (m_painter && m_painter->isActive()) m_painter->setRenderHint(QPainter::Antialiasing, on);
}

void Painter::setFont(const FontSpec& font) {
    if (font == m_font) return;
    // Colour and angle are left out of this comparison because drawUnicodeText reads them from
    // m_font at each call. Building a QFont is thus avoided when only those two change.
    const bool qtFontChanges = font.family != m_font.family || font.size != m_font.size ||
                               font.bold != m_font.bold || font.italic != m_font.italic ||
                               font.underline != m_font.underline || font.strikeOut != m_font.strikeOut;
    m_font = font;
    if (qtFontChanges && m_painter && m_painter->isActive()) m_painter->setFont(fonts::toQFont(m_font));
}

void Painter::setClipRect(const QRect& area) {
    // Cutting the clip to the target here is what keeps the direct pixel loops within the
    // picture's rows, as they do no bounds checks of their own.
    m_clip = area.intersected(m_target.rect());
    if (m_painter && m_painter->isActive()) m_painter->setClipRect(m_clip);
}

void Painter::clearClip() {
    setClipRect(m_target.rect());
}

QRect Painter::visible(const QRect& area) const {
    return area.normalized().intersected(m_clip);
}

bool Painter::shapeVisible(const QRect& bounds) const {
    if (m_clip.isEmpty()) return false;
    // The pen is centred on the outline and has round caps, so it paints outside the bounds.
    // Growing by the full width covers that with room to spare.
    const int grow = m_penOn ? m_penWidth : 0;
    return !visible(bounds.adjusted(-grow, -grow, grow, grow)).isEmpty();
}

// Outlined shapes take the box's edge pixels as the pen's centre line; filled-only shapes cover
// the box exactly.
// Whether the box fonts::textBounds gives for the text meets the clip. Level text whose box meets
// the clip already without its advance (which needs the text shaped) is drawn without asking.
bool Painter::textVisible(const QFontMetrics& metrics, QPoint at, const QString& text) const {
    // The quick test uses a square as high as the line at the text's start, widened by 2 pixels.
    // It can only answer yes; when it misses the clip, the full bounds decide. Rotated text goes
    // straight to the full bounds.
    if (m_font.angleTenths == 0) {
        const int height = metrics.height();
        const QRect least = QRect(at, QSize(height, height)).adjusted(-2, -2, 2, 2);
        if (!visible(least).isEmpty()) return true;
    }
    return !visible(fonts::textBounds(metrics, m_font.angleTenths, at, text)).isEmpty();
}

QRectF Painter::shapeGeometry(const QRect& area) const {
    const QRect r = area.normalized();
    // A box 10 pixels wide becomes 9 wide, so a one-pixel pen runs along columns 0 and 9 and does
    // not spill into column 10. A box one pixel wide becomes a line of width 0.
    if (m_penOn) return QRectF(r.x(), r.y(), std::max(0, r.width() - 1), std::max(0, r.height() - 1));
    return QRectF(r);
}

// Writes the colour straight into the rows, without pen, brush or opacity.
void Painter::fillRect(const QRect& area, Rgb colour) {
    const QRect r = visible(area);
    if (r.isEmpty()) return;
    // Ended only after the empty check, so a fill outside the clip does not interrupt a running
    // QPainter.
    endQt();
    const Pixel p = colour.pixel();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        Pixel* row = m_target.scanline(y) + r.left();
        std::fill(row, row + r.width(), p);
    }
}

void Painter::drawLine(QPoint from, QPoint to) {
    if (!m_penOn || !shapeVisible(QRect(from, to))) return;
    qpainter().drawLine(from, to);
}

void Painter::drawPolyline(std::span<const QPoint> points) {
    // A polyline has no inside, so without a pen there is nothing to draw.
    if (!m_penOn || points.size() < 2) return;
    const QPolygon polygon(QList<QPoint>(points.begin(), points.end()));
    if (!shapeVisible(polygon.boundingRect())) return;
    qpainter().drawPolyline(polygon);
}

void Painter::drawPolygon(std::span<const QPoint> points) {
    if (points.size() < 2) return;
    const QPolygon polygon(QList<QPoint>(points.begin(), points.end()));
    if (!shapeVisible(polygon.boundingRect())) return;
    // By the odd-even rule, areas that a self-crossing outline encloses twice stay unfilled.
    qpainter().drawPolygon(polygon, Qt::OddEvenFill);
}

void Painter::drawRectangle(const QRect& area) {
    if (area.isEmpty() || !shapeVisible(area)) return;
    qpainter().drawRect(shapeGeometry(area));
}

void Painter::drawRoundRect(const QRect& area, int cornerWidth, int cornerHeight) {
    if (area.isEmpty() || !shapeVisible(area)) return;
    const QRectF g = shapeGeometry(area);
    // The corner sizes are full widths and heights, so they are halved into radii and held to half
    // the box. A corner width of 20 gives a radius of 10, but on a geometry 11 wide only 5.5.
    const double rx = std::clamp(cornerWidth / 2.0, 0.0, g.width() / 2);
    const double ry = std::clamp(cornerHeight / 2.0, 0.0, g.height() / 2);
    qpainter().drawRoundedRect(g, rx, ry, Qt::AbsoluteSize);
}

void Painter::drawEllipse(const QRect& area) {
    if (area.isEmpty() || !shapeVisible(area)) return;
    qpainter().drawEllipse(shapeGeometry(area));
}

void Painter::drawArc(const QRect& area, double startDegrees, double spanDegrees) {
    if (!m_penOn || area.isEmpty() || !shapeVisible(area)) return;
    // An arc is drawn by the pen alone, so its box is always the one pixel smaller outline box.
    const QRectF g(area.normalized().x(), area.normalized().y(), area.normalized().width() - 1,
                   area.normalized().height() - 1);
    // Qt counts angles in sixteenths of a degree: 90 degrees become 1440. Positive spans run
    // counter-clockwise.
    qpainter().drawArc(g, int(std::lround(startDegrees * 16)), int(std::lround(spanDegrees * 16)));
}

// Fills outwards from the seed, across any colours, until it meets the border colour or the edge
// of the clip. Returns the smallest rectangle around the filled pixels, empty when the seed is
// outside the clip or on the border colour.
QRect Painter::floodFill(QPoint seed, Rgb border, Rgb fill) {
    const QRect r = m_clip;
    if (!r.contains(seed)) return {};
    endQt();
    const Pixel borderPixel = border.pixel() & kColourMask;
    const Pixel fillPixel = fill.pixel();
    if ((m_target.scanline(seed.y())[seed.x()] & kColourMask) == borderPixel) return {};

    // Breadth-first over horizontal runs. The visited mask (a byte per pixel of the clip) keeps
    // the walk finite whatever the fill colour is, even the border colour itself. It comes from
    // calloc, whose large blocks arrive as untouched zero pages: filling a small petal on a large
    // canvas pays only for the rows it reaches.
    const std::size_t w = std::size_t(r.width());
    const std::unique_ptr<std::uint8_t, void (*)(void*)> mask(
        static_cast<std::uint8_t*>(std::calloc(w * std::size_t(r.height()), 1)), std::free);
    // If the mask cannot be allocated, nothing has been painted yet and the empty result says so.
    if (!mask) return {};
    const int left = r.left();
    auto seenRow = [&](int y) { return mask.get() + std::size_t(y - r.top()) * w; };
    std::vector<QPoint> queue{seed};
    QRect filled;
    // The queue grows inside this loop, so entries are reached by index and their coordinates
    // copied out; a reference into the vector could be left dangling by emplace_back.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int y = queue[head].y();
        Pixel* row = m_target.scanline(y);
        std::uint8_t* seen = seenRow(y);
        int x0 = queue[head].x();
        // Several queued points can belong to one run. The first to be taken fills it, and the
        // others are dropped here.
        if (seen[x0 - left] || (row[x0] & kColourMask) == borderPixel) continue;
        int x1 = x0;
        // The run grows both ways from the point, so a seed found under one end of a run also
        // reaches pixels beyond that run.
        while (x0 > left && !seen[x0 - 1 - left] && (row[x0 - 1] & kColourMask) != borderPixel)
            --x0;
        while (x1 < r.right() && !seen[x1 + 1 - left] && (row[x1 + 1] & kColourMask) != borderPixel)
            ++x1;
        // Marking the run is what stops the rows above and below from queueing it again, since the
        // fill colour does not tell filled pixels from open ones.
        std::memset(seen + (x0 - left), 1, std::size_t(x1 - x0 + 1));
        std::fill(row + x0, row + x1 + 1, fillPixel);
        filled |= QRect(x0, y, x1 - x0 + 1, 1);
        // Each stretch of open pixels next to the run gets one queue entry, at its first pixel.
        // For a run from 3 to 9 with a border pixel at 6 in the next row, the entries are 3 and 7.
        for (const int ny : {y - 1, y + 1}) {
            if (ny < r.top() || ny > r.bottom()) continue;
            const Pixel* next = m_target.scanline(ny);
            const std::uint8_t* nextSeen = seenRow(ny);
            bool inRun = false;
            for (int x = x0; x <= x1; ++x) {
                const bool open = !nextSeen[x - left] && (next[x] & kColourMask) != borderPixel;
                if (open && !inRun) queue.emplace_back(x, ny);
                inRun = open;
            }
        }
    }
    return filled;
}

void Painter::drawText(QPoint at, std::string_view bytes) {
    if (bytes.empty()) return;
    // The bytes are turned into Unicode by the font's family, so the same bytes can read
    // differently in another font.
    drawUnicodeText(at, fonts::displayText(m_font.family, bytes));
}

void Painter::drawUnicodeText(QPoint at, const QString& text) {
    if (text.isEmpty() || m_clip.isEmpty()) return;
    QPainter& p = qpainter();
    // The metrics come from the painter's own font, so the baseline below matches what is really
    // drawn.
    const QFontMetrics metrics(p.font());
    if (!textVisible(metrics, at, text)) return;
    QTransform transform;
    transform.translate(at.x(), at.y());
    // The angle is in tenths of a degree counter-clockwise, while Qt turns clockwise, hence the
    // sign: 900 becomes -90, and the text runs upwards. The turn is about `at`, the text's
    // top-left corner.
    if (m_font.angleTenths != 0) transform.rotate(-m_font.angleTenths / 10.0);
    // The text needs its own transform and pen; save and restore keep those of the shapes as they
    // were.
    p.save();
    p.setTransform(transform);
    p.setPen(toQColor(m_font.colour));
    // Qt places text by its baseline, so it is moved down by the ascent to put the top of the line
    // at `at`.
    p.drawText(QPointF(0, metrics.ascent()), text);
    p.restore();
}

// Draws the letters' outlines as a shape with the current pen and brush, scaled to fill the area.
// The font's size does not set the size on screen, and its angle and colour are not used.
void Painter::drawTextShape(const QRect& area, const QString& text, bool keepProportions) {
    if (text.isEmpty() || area.isEmpty() || !shapeVisible(area)) return;
    QPainterPath path;
    path.addText(0, 0, fonts::toQFont(m_font), text);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) return;
    // Outlines 50 by 10 in an area 100 by 40 give scales of 2 and 4. Keeping proportions uses 2
    // for both, so the text is 100 by 20 with 10 pixels left free above and below.
    double sx = area.width() / bounds.width(), sy = area.height() / bounds.height();
    if (keepProportions) sx = sy = std::min(sx, sy);
    QTransform transform;
    // The steps apply to the path in reverse order: its corner is first moved to the origin, then
    // it is scaled, then placed in the area. Scaling before the move would shift the text by its
    // scaled offset.
    transform.translate(area.x() + (area.width() - bounds.width() * sx) / 2,
                        area.y() + (area.height() - bounds.height() * sy) / 2);
    transform.scale(sx, sy);
    transform.translate(-bounds.x(), -bounds.y());
    qpainter().drawPath(transform.map(path));
}

QSize Painter::textExtent(std::string_view bytes) const {
    // Measured from m_font alone, so asking for an extent does not start the QPainter.
    return fonts::textExtent(m_font, bytes);
}
QSize Painter::unicodeTextExtent(const QString& text) const {
    return fonts::unicodeTextExtent(m_font, text);
}

// Copies at the original size by one of three rules: an opaque picture whole, a keyed one without
// its key pixels, and one with edge coverage blended by it. Opacity plays no part.
void Painter::drawImage(QPoint at, const Image24& source) {
    if (source.isNull()) return;
    const QRect r = visible(QRect(at, source.size()));
    if (r.isEmpty()) return;
    endQt();
    // Columns cut off at the left by the clip are skipped in the source as well.
    const int sx = r.left() - at.x();
    const QImage& coverage = source.edgeCoverage();
    const Pixel key = source.transparentColour().pixel() & kColourMask;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const int sy = y - at.y();
        const Pixel* in = source.scanline(sy) + sx;
        Pixel* out = m_target.scanline(y) + r.left();
        // This flag comes first: a picture not marked transparent is copied whole, even its key
        // colour and any coverage.
        if (!source.transparent()) {
            std::memcpy(out, in, std::size_t(r.width()) * sizeof(Pixel));
        } else if (coverage.isNull()) {
            for (int x = 0; x < r.width(); ++x)
                if ((in[x] & kColourMask) != key) out[x] = in[x];
        } else {
            const uchar* a = coverage.constScanLine(sy) + sx;
            for (int x = 0; x < r.width(); ++x) {
                if (a[x] == 0 || (in[x] & kColourMask) == key) continue;
                out[x] = a[x] == 255 ? in[x] : blendPixel(out[x], in[x], a[x]);
            }
        }
    }
}

// Nearest scaling picks source pixels directly, so no new colours arise and the key still matches
// exactly. Smooth scaling mixes neighbours and therefore has to turn the key into alpha first.
// Equal sizes need no scaling and use the plain copy.
void Painter::drawImage(const QRect& area, const Image24& source, Scaling scaling) {
    if (source.isNull() || area.isEmpty()) return;
    if (area.size() == source.size()) {
        drawImage(area.topLeft(), source);
        return;
    }
    const QRect r = visible(area);
    if (r.isEmpty()) return;
    if (scaling == Scaling::Nearest) {
        endQt();
        const std::vector<int> columns =
            nearestMap(area.width(), source.width(), r.left() - area.left(), r.width());
        const std::vector<int> rows =
            nearestMap(area.height(), source.height(), r.top() - area.top(), r.height());
        const Pixel key = source.transparentColour().pixel() & kColourMask;
        const QImage& coverage = source.edgeCoverage();
        for (int y = 0; y < r.height(); ++y) {
            const int sy = rows[std::size_t(y)];
            const Pixel* in = source.scanline(sy);
            Pixel* out = m_target.scanline(r.top() + y) + r.left();
            if (!source.transparent()) {
                for (int x = 0; x < r.width(); ++x)
                    out[x] = in[columns[std::size_t(x)]];
                continue;
            }
            const uchar* a = coverage.isNull() ? nullptr : coverage.constScanLine(sy);
            for (int x = 0; x < r.width(); ++x) {
                const int sx = columns[std::size_t(x)];
                if ((in[sx] & kColourMask) == key) continue;
                if (!a || a[sx] == 255)
                    out[x] = in[sx];
                else if (a[sx] != 0)
                    out[x] = blendPixel(out[x], in[sx], a[sx]);
            }
        }
        return;
    }
    if (!source.transparent()) {
        // With no key to protect, the picture can be smoothed as it is; the plain copy then
        // applies the clip.
        const Image24 scaled = Image24::fromQImage(
            source.qimage().scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        drawImage(area.topLeft(), scaled);
        return;
    }
    // Scaled with its key colour still in place, the picture would get a fringe where the key
    // mixes into the edges. As premultiplied alpha, the see-through pixels add no colour.
    const QImage scaled =
        withAlpha(source).scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter& p = qpainter();
    p.setOpacity(1.0); // pictures are drawn whole whatever the shapes' opacity
    p.drawImage(area.topLeft(), scaled);
    p.setOpacity(m_opacity);
}

// Gives a smoothly scaled copy that keeps its transparency: plain colours in the picture and the
// softened edge in its coverage. A null source or an empty size gives a null picture.
Image24 stretchedPicture(const Image24& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    if (!source.transparent())
        return Image24::fromQImage(
            source.qimage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage scaled = withAlpha(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Rgb keyColour = source.transparentColour();
    const Pixel key = keyColour.pixel() & kColourMask;
    // The stand-in for smoothed pixels that would read as the key: one step off in blue.
    const Pixel nudged = (keyColour.b == 255 ? key - 1 : key + 1) | 0xFF000000u;
    Image24 out(size, keyColour);
    QImage coverage(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(scaled.constScanLine(y));
        Pixel* o = out.scanline(y);
        uchar* a = coverage.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const unsigned alpha = in[x] >> 24;
            a[x] = uchar(alpha);
            // Fully see-through pixels keep the key colour the picture was filled with.
            if (alpha == 0) continue;
            // The coverage will weigh the colour again when drawn, so the premultiplied colour is
            // undone first: 100 at alpha 128 goes back to 199. Left as it was, the edges would
            // come out too dark.
            const QRgb straight = qUnpremultiply(in[x]);
            const Pixel p = 0xFF000000u | (straight & kColourMask);
            o[x] = (p & kColourMask) == key ? nudged : p;
        }
    }
    // The bottom-left pixel is forced to the key with no coverage, whatever the scaling put there.
    // textPicture leaves the same corner empty.
    out.setPixel(0, size.height() - 1, keyColour);
    coverage.scanLine(size.height() - 1)[0] = 0;
    out.setEdgeCoverage(std::move(coverage));
    // Without this flag drawImage would copy the picture whole and ignore the coverage.
    out.setTransparent(true);
    return out;
}

// Renders the text once into a picture that can be drawn repeatedly without shaping it again. The
// text is drawn on a clear canvas the size of its bounds, trimmed to its ink, and split into one
// flat colour and a coverage.
TextPicture textPicture(const FontSpec& font, QPoint at, const QString& text) {
    TextPicture out;
    if (text.isEmpty()) return out;
    const QRect bounds = fonts::textBounds(font, at, text);
    QImage ink(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        // The inner block ends the QPainter before the pixels of `ink` are read.
        QPainter p(&ink);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QFont qfont = fonts::toQFont(font);
        p.setFont(qfont);
        const QFontMetrics metrics(p.font());
        QTransform transform;
        // The same placement as in drawUnicodeText, shifted so that the corner of the bounds falls
        // on 0,0 of the canvas.
        transform.translate(at.x() - bounds.x(), at.y() - bounds.y());
        if (font.angleTenths != 0) transform.rotate(-font.angleTenths / 10.0);
        p.setTransform(transform);
        p.setPen(toQColor(font.colour));
        p.drawText(QPointF(0, metrics.ascent()), text);
    }
    // Only the part that has ink is kept.
    int left = bounds.width(), right = -1, top = bounds.height(), bottom = -1;
    for (int y = 0; y < bounds.height(); ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(ink.constScanLine(y));
        for (int x = 0; x < bounds.width(); ++x) {
            if ((in[x] >> 24) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Text that leaves no ink, such as blanks, gives an empty result.
    if (right < 0) return out;
    // One empty column on the left and row at the bottom hold the key.
    const QRect inked(QPoint(left - 1, top), QPoint(right, bottom + 1));
    // The key: a colour the text's own is not.
    const Pixel colour = font.colour.pixel() & kColourMask;
    // Flipping the lowest blue bit always gives a different colour: text in 0x000000 gets the key
    // 0x000001.
    const Rgb key = Rgb::fromPixel(colour ^ 0x000001u);
    Image24 picture(inked.size(), key);
    QImage coverage(inked.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    // The added column and row can lie outside the canvas: ink starting at column 0 makes
    // inked.left() -1. The loops skip those places, and they keep the key and the zero coverage
    // set above.
    for (int y = std::max(inked.top(), 0); y <= std::min(inked.bottom(), bounds.height() - 1); ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(ink.constScanLine(y));
        Pixel* o = picture.scanline(y - inked.top());
        uchar* a = coverage.scanLine(y - inked.top());
        for (int x = std::max(inked.left(), 0); x <= inked.right(); ++x) {
            const uchar alpha = uchar(in[x] >> 24);
            a[x - inked.left()] = alpha;
            // Each inked pixel gets the full text colour; the smoothing lives in the coverage
            // alone, so drawImage blends it just once.
            if (alpha != 0) o[x - inked.left()] = 0xFF000000u | colour;
        }
    }
    picture.setEdgeCoverage(std::move(coverage));
    picture.setTransparent(true);
    // Drawing the picture here puts the ink where the text itself would have it. With bounds at
    // 20,30 and the first ink at column 2, row 5, the trimmed area starts at 1,5 and the picture
    // belongs at 21,35.
    out.topLeft = bounds.topLeft() + inked.topLeft();
    out.picture = std::move(picture);
    return out;
}

void Painter::copyRect(const QRect& area, const Image24& source, const QRect& sourceArea, Scaling scaling) {
    // Checked against the clip before the part is copied, to save the copy when nothing would
    // show.
    if (source.isNull() || area.isEmpty() || sourceArea.isEmpty() || visible(area).isEmpty()) return;
    Image24 part = source.copy(sourceArea);
    // The part is made opaque, so pixels in the key colour are copied like the others. Only the
    // copy changes; the source keeps its key and coverage.
    part.setTransparent(false);
    part.clearEdgeCoverage();
    drawImage(area, part, scaling);
}

// Combines the picture with the target bit by bit: white leaves the target as it is and black
// turns it black, so a black-on-white mask cuts out its shape. The source's key and coverage are
// not used.
void Painter::andImage(QPoint at, const Image24& source) {
    if (source.isNull()) return;
    const QRect r = visible(QRect(at, source.size()));
    if (r.isEmpty()) return;
    // As with the other direct loops, the QPainter must let go of the buffer first.
    endQt();
    const int sx = r.left() - at.x();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const Pixel* in = source.scanline(y - at.y()) + sx;
        Pixel* out = m_target.scanline(y) + r.left();
        for (int x = 0; x < r.width(); ++x)
            out[x] &= in[x];
    }
}

} // namespace znannia
