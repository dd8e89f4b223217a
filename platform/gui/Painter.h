#pragma once
// Painter: draws on an Image24. It offers what the program's pictures are made of — lines,
// polylines, polygons, rectangles with rounded corners, ellipses and arcs, solid and diagonal-cross
// hatched fills, a flood fill bounded by a colour, text by family, size, style and angle, and
// pictures copied, stretched, drawn transparently or combined by a bitwise AND.
//
// Boxes are QRects in the classic canvas form: QRect(x, y, w, h) covers the pixels x .. x+w-1 and
// y .. y+h-1, as the canvas's (x1, y1)-(x2, y2) covers x1 .. x2-1; `box()` converts. Outlines are
// drawn with the pen centred on the box's edge pixels; shapes are filled with the brush. Shapes are
// drawn without antialiasing unless it is switched on, so that edges keep the exact pen colour a
// flood fill can stop at.
//
// Every call clips to the picture and to the clip rectangle first and returns at once when nothing
// is left to draw.
#include "platform/gui/FontSpec.h"
#include "platform/gui/Image24.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>
#include <span>
#include <string_view>

class QBrush;
class QFontMetrics;
class QPainter;

namespace znannia {

/// The box (x1, y1)-(x2, y2) of the classic canvas: pixels x1 .. x2-1 and y1 .. y2-1.
inline QRect box(int x1, int y1, int x2, int y2) {
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

enum class BrushStyle {
    Clear,         // shapes are not filled
    Solid,         // filled with the brush colour
    DiagonalCross, // crossed diagonal lines in the brush colour, 8 pixels apart; gaps show through
    Gradient,      // the gradient set by setLinearGradient or setRadialGradient
};

/// One colour of a gradient at a position 0..1 along it; alpha 0 is fully transparent.
struct GradientStop {
    double position = 0;
    Rgb colour;
    int alpha = 255;
};

/// How a picture is resized when it is drawn into a box of another size.
enum class Scaling {
    Nearest, // every target pixel takes the source pixel under its centre (hard, exact)
    Smooth,  // area-averaged when shrinking, bilinear when enlarging
};

class Painter {
  public:
    /// Opens a painter on the picture (which must outlive it). Drops the picture's edge coverage.
    explicit Painter(Image24& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Image24& target() { return m_target; }

    // --- state ---------------------------------------------------------------------------------
    /// Pen for outlines and lines; width in pixels (at least 1).
    void setPen(Rgb colour, int width = 1);
    void setNoPen();
    void setBrush(Rgb colour, BrushStyle style = BrushStyle::Solid);
    void setNoBrush() { setBrush(kWhite, BrushStyle::Clear); }
    /// Fills shapes with a colour ramp along the line from `from` to `to` (padded beyond).
    void setLinearGradient(QPointF from, QPointF to, std::span<const GradientStop> stops);
    /// Fills shapes with a colour ramp from `centre` (or `focal`) out to `radius`.
    void setRadialGradient(QPointF centre, double radius, std::span<const GradientStop> stops);
    void setRadialGradient(QPointF centre, double radius, QPointF focal, std::span<const GradientStop> stops);
    /// Opacity 0..1 of the shapes and text drawn from now on (pictures are not affected).
    void setOpacity(double opacity);
    /// Smooth edges for shapes and lines (text is always smooth).
    void setAntialiasing(bool on);
    /// Font and colour of text.
    void setFont(const FontSpec& font);
    const FontSpec& font() const { return m_font; }
    /// Limits all drawing to `area` (within the picture); an empty area stops all drawing.
    void setClipRect(const QRect& area);
    void clearClip();
    QRect clipRect() const { return m_clip; }

    // --- shapes --------------------------------------------------------------------------------
    /// Fills the box with a colour (pen and brush are not used).
    void fillRect(const QRect& area, Rgb colour);
    void drawLine(QPoint from, QPoint to);
    /// Connected line segments through the points, not closed.
    void drawPolyline(std::span<const QPoint> points);
    /// A closed polygon, filled with the brush (odd-even rule) and outlined with the pen.
    void drawPolygon(std::span<const QPoint> points);
    void drawRectangle(const QRect& area);
    /// A rectangle whose corners are quarters of an ellipse `cornerWidth` x `cornerHeight` (the
    /// corner sizes of the classic canvas are the ellipse's diameters).
    void drawRoundRect(const QRect& area, int cornerWidth, int cornerHeight);
    /// The ellipse inscribed in the box.
    void drawEllipse(const QRect& area);
    /// Part of the ellipse inscribed in the box: from `startDegrees` (0 = 3 o'clock) over
    /// `spanDegrees`, counter-clockwise for positive spans. Not filled.
    void drawArc(const QRect& area, double startDegrees, double spanDegrees);
    /// Fills the region around `seed` that is bounded by pixels of the colour `border` (4-connected:
    /// a diagonal step between two border pixels does not leak) with `fill`. Nothing happens when
    /// the seed is outside the clip or has the border colour itself. Returns the bounds of the
    /// pixels filled (empty when none).
    QRect floodFill(QPoint seed, Rgb border, Rgb fill);

    // --- text ----------------------------------------------------------------------------------
    /// Writes a line of text with its cell's top-left at `at` (rotated about that point by the
    /// font's angle), the background left as it is. The bytes are cp1251 text, or symbol codes for
    /// the symbol families.
    void drawText(QPoint at, std::string_view bytes);
    /// The same for text that is already Unicode (the program's own captions).
    void drawUnicodeText(QPoint at, const QString& text);
    /// Advance width and height of a line in the current font (see fonts::textExtent).
    QSize textExtent(std::string_view bytes) const;
    QSize unicodeTextExtent(const QString& text) const;
    /// Draws the glyph outlines of a text in the current font as a shape: filled with the brush,
    /// outlined with the pen, scaled to fill the box (or to fit it, centred, keeping the glyphs'
    /// proportions). For lettering: logo letters, button captions.
    void drawTextShape(const QRect& area, const QString& text, bool keepProportions);

    // --- pictures ------------------------------------------------------------------------------
    /// Draws a picture at its own size with its top-left at `at`; a transparent picture leaves out
    /// its key-colour pixels (and blends its edge coverage, when it has one).
    void drawImage(QPoint at, const Image24& source);
    /// Draws a picture stretched over the box, transparently when the picture is transparent.
    void drawImage(const QRect& area, const Image24& source, Scaling scaling = Scaling::Smooth);
    /// Copies `sourceArea` of a picture into the box, stretched when the sizes differ; always
    /// opaque (the transparent mark is ignored).
    void copyRect(const QRect& area, const Image24& source, const QRect& sourceArea,
                  Scaling scaling = Scaling::Smooth);
    /// Combines a picture with the pixels under it by a bitwise AND of the pixel values: white in
    /// the source keeps what is there, colour tints white, dark stays dark.
    void andImage(QPoint at, const Image24& source);

  private:
    QPainter& qpainter();
    void endQt();
    void applyPen();
    void applyBrush();
    QRect visible(const QRect& area) const;
    bool shapeVisible(const QRect& bounds) const;
    bool textVisible(const QFontMetrics& metrics, QPoint at, const QString& text) const;
    QRectF shapeGeometry(const QRect& area) const;

    Image24& m_target;
    std::unique_ptr<QPainter> m_painter;
    QRect m_clip;
    Rgb m_penColour = kBlack;
    int m_penWidth = 1;
    bool m_penOn = true;
    Rgb m_brushColour = kWhite;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    std::unique_ptr<QBrush> m_gradient;
    bool m_antialiasing = false;
    double m_opacity = 1.0;
    FontSpec m_font;
};

/// A picture stretched to `size` the way drawImage(area, picture, Scaling::Smooth) stretches it,
/// to be drawn later at its own size — in the same pixels wherever it is drawn. A transparent
/// picture stays transparent by its key colour and carries the smoothed edge as its edge
/// coverage; its bottom-left pixel is the key, so that the key is found again.
Image24 stretchedPicture(const Image24& source, QSize size);

/// A line of text as a picture: written the way drawUnicodeText(at, text) writes it, over
/// nothing, its smoothed edges kept as the picture's edge coverage; drawn with drawImage at
/// `topLeft` it shows the text in the same pixels wherever it is drawn. For large text that is
/// drawn again and again (large glyphs are outlines that Qt fills anew every time).
struct TextPicture {
    QPoint topLeft;
    Image24 picture; // transparent; null for an empty text
};
TextPicture textPicture(const FontSpec& font, QPoint at, const QString& text);

} // namespace znannia
