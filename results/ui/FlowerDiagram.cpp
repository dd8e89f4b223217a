/*
 * Draws the result diagram on a three-times canvas and brings changes over to the view. The
 * drawing methods alter the canvas and then note a changed rectangle or the whole view, which
 * flush carries across once no batch is open. DrawFlower comes first: it clears the canvas and
 * sets the geometry that petal marking and hit testing use, and the number, name and mode sign are
 * drawn over it. TurnModeSign bypasses the canvas and paints straight into the picture.
 */
#include "results/ui/FlowerDiagram.h"

#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "results/ui/CanvasText.h"

namespace znannia {
namespace {

constexpr int kOutlinePen = 4;
constexpr int kUnderlinePen = 3;
constexpr Rgb kTaskNumberColour{0, 64, 128};
constexpr Rgb kResultNameColour{64, 64, 64};
constexpr Rgb kUnderlineColour{64, 32, 32};
constexpr Rgb kNameNotPlacedColour{100, 0, 0};

// Design-base places and sizes.
constexpr double kAttemptFont = 28;
constexpr double kTaskNumberFont = 13;
constexpr double kTaskNumberLeft = 200, kTaskNumberLeftWide = 195, kTaskNumberTop = 10;
constexpr double kTaskNumberEraseLeft = 195, kTaskNumberRight = 220, kTaskNumberBottom = 35;
constexpr double kNameFont = 18;
constexpr double kNameLeft = 16, kNameTop = 15;
constexpr double kNameNotPlacedLeft = 15, kNameNotPlacedTop = 40;
constexpr int kNameLightOffset = 3;      // canvas units up and left
constexpr int kUnderlineLightOffset = 1; // canvas units up and left
constexpr double kSignX = 40, kSignY = 135;
constexpr double kSignClearLeft = 15, kSignClearTop = 110, kSignClearRight = 65, kSignClearBottom = 160;
constexpr double kCentrePieceLeft = 18, kCentrePieceTop = 112, kCentrePieceSize = 45;

// The straight line stands for served order as composed, the zigzag for a shuffled run; `shift`
// moves either one up and left for the light copy.
void strokeUnderline(Painter& p, int x0, int y0, int w, int h, bool shuffled, int shift) {
    x0 -= shift;
    y0 -= shift;
    if (!shuffled) {
        p.drawLine(QPoint(x0 + w / 16, y0 + h - 2), QPoint(x0 + w - w / 16, y0 + h - 2));
        return;
    }
    // A name 200 wide gives d = 10 and nine teeth from x0 + 10 to x0 + 190, each going 8 down and
    // 8 up again.
    const int d = w / 20;
    // Below a width of 20 the step would be 0 and the loop would not advance.
    if (d <= 0) return;
    std::vector<QPoint> zigzag{QPoint(x0 + d, y0 + h - 4)};
    for (int x = x0 + d; x < x0 + w - d; x += 2 * d) {
        zigzag.emplace_back(x + d, y0 + h + 4);
        zigzag.emplace_back(x + 2 * d, y0 + h - 4);
    }
    p.drawPolyline(zigzag);
}

} // namespace

FlowerDiagram::FlowerDiagram() = default;

void FlowerDiagram::setLayout(QSize box, const ScaleFactors& scale) {
    m_units.scale = scale;
    m_view.resize(box);
    // Nothing is drawn here; the flag makes the next flush cover the whole view. The geometry is
    // made again for the same task count so that seeds and hit testing fit the new scale.
    m_refreshWhole = true;
    m_geometry = FlowerGeometry::make(m_geometry.taskCount, scale);
}

void FlowerDiagram::setBackground(const Image24& piece, const Image24* pattern3x) {
    m_view.setBackground(piece, pattern3x);
    m_refreshWhole = true;
}

void FlowerDiagram::refresh() {
    m_refreshWhole = true;
    flush();
}

void FlowerDiagram::refreshPart(const QRect& changed) {
    // Joins the rectangles of one batch into a single one that encloses them.
    m_changed |= changed;
    flush();
}

void FlowerDiagram::flush() {
    // Inside a batch the request stays recorded in m_refreshWhole and m_changed, which are reset
    // only after a flush that gets past this line.
    if (m_batchDepth > 0) return;
    if (m_refreshWhole) {
        m_view.refresh();
    } else if (!m_changed.isEmpty()) {
        // The box pixels whose 3 x 3 blocks hold a changed canvas pixel.
        const QRect c = m_changed & m_view.canvas().rect();
        // Canvas columns 4..10 belong to box columns 1..3; QRect built from two corners includes
        // both.
        if (!c.isEmpty())
            m_view.refresh(QRect(QPoint(c.left() / kThreeTimes, c.top() / kThreeTimes),
                                 QPoint(c.right() / kThreeTimes, c.bottom() / kThreeTimes)));
    }
    m_refreshWhole = false;
    m_changed = QRect();
}

// Returns the flower's radius in canvas units, or 0 when there are no tasks and only the cleared
// canvas is shown.
int FlowerDiagram::DrawFlower(int taskCount, int reachedCount, bool allPale, int creditAttempt) {
    m_geometry = FlowerGeometry::make(taskCount, m_units.scale);
    const FlowerGeometry& g = m_geometry;
    m_view.clear();
    if (g.taskCount < 1) {
        refresh();
        return 0;
    }
    {
        // The painter's block ends before the attempt number is written to the same canvas by
        // scanline and before the refresh reads it.
        Painter p(canvas());
        p.setPen(kPetalOutlineColour, kOutlinePen);
        p.setNoBrush();
        // The outlines have to be complete before the first fill, because a flood fill spreads
        // until it meets the outline colour and would run out through a gap.
        for (int k = 1; k <= g.taskCount; ++k)
            p.drawPolyline(g.outline(k));
        if (g.taskCount == 1) {
            // A single petal has no cap to close it: its outline is the circle of radius R.
            const int r = g.radius;
            p.drawEllipse(
                box(g.centre.x() - r, g.centre.y() - r, g.centre.x() + r + 1, g.centre.y() + r + 1));
        }
        for (int k = 1; k <= g.taskCount; ++k) {
            // With 5 tasks and 3 reached, petals 1 to 3 take the answered colour; allPale
            // overrides the count.
            const bool answered = !allPale && (k <= reachedCount || reachedCount == g.taskCount);
            p.floodFill(g.seeds[std::size_t(k - 1)], kPetalOutlineColour,
                        answered ? kPetalAnsweredColour : kPetalPaleColour);
        }
        // The petal pen is still set, so the disc gets the same outline; only the brush changes.
        const int rc = g.discRadius;
        p.setBrush(kCentreDiscColour);
        p.drawEllipse(
            box(g.centre.x() - rc + 1, g.centre.y() - rc + 1, g.centre.x() + rc, g.centre.y() + rc));
    }
    if (creditAttempt > 0) {
        FontSpec font{.family = "Tahoma", .size = m_units.size(kAttemptFont), .bold = true};
        font.colour = kCreditAttemptColour;
        canvas_text::drawCentred(canvas(), font, g.centre, QString::number(creditAttempt));
    }
    refresh();
    return g.radius;
}

// Fills from the petal's seed up to its outline, so a petal can be recoloured later, and refreshes
// just the rectangle the fill reports. Needs the geometry of the last DrawFlower; numbers outside
// 1..taskCount are ignored.
void FlowerDiagram::MarkPetal(int k, Rgb colour) {
    if (k < 1 || k > m_geometry.taskCount) return;
    QRect filled;
    {
        Painter p(m_view.canvas());
        filled = p.floodFill(m_geometry.seeds[std::size_t(k - 1)], kPetalOutlineColour, colour);
    }
    refreshPart(filled);
}

void FlowerDiagram::DrawTaskNumber(int k) {
    const CanvasUnits& u = m_units;
    // The wiped field begins where a two-digit number does, 5 design units left of a single digit,
    // so a 7 written after a 10 leaves nothing of it behind.
    const QRect erased = box(u.x(kTaskNumberEraseLeft), u.y(kTaskNumberTop), u.x(kTaskNumberRight),
                             u.y(kTaskNumberBottom));
    {
        Painter p(m_view.canvas());
        p.fillRect(erased, kWhite);
    }
    FontSpec font{.family = "Comic Sans MS", .size = u.size(kTaskNumberFont), .italic = true};
    // The second, light writing covers the first exactly: on a textured background the number
    // shows light, on the see-through one dark.
    font.colour = m_seeThrough ? kTaskNumberColour : kDiagramLightCopy;
    const int x = u.x(k < 10 ? kTaskNumberLeft : kTaskNumberLeftWide);
    const QPoint at(x, u.y(kTaskNumberTop));
    const QString number = QString::number(k);
    canvas_text::draw(m_view.canvas(), font, at, number);
    // Glyphs can reach past the wiped field, so the refresh covers both areas.
    refreshPart(erased | canvas_text::drawnArea(font, at, number));
}

// Nothing is wiped first: a second name lands on top of the earlier one unless DrawFlower has
// cleared the canvas in between. A name not placed is written bold, without light copy or
// underline.
void FlowerDiagram::DrawResultName(std::string_view name, bool shuffled, bool placed) {
    const CanvasUnits& u = m_units;
    FontSpec font{.family = "Courier New", .size = u.size(kNameFont)};
    const QString text = canvas_text::fromBytes(font, name);
    if (!placed) {
        font.bold = true;
        font.colour = kNameNotPlacedColour;
        canvas_text::draw(canvas(), font, QPoint(u.x(kNameNotPlacedLeft), u.size(kNameNotPlacedTop)), text);
        refresh();
        return;
    }
    const int x0 = u.x(kNameLeft), y0 = u.size(kNameTop);
    font.colour = kResultNameColour;
    canvas_text::draw(canvas(), font, QPoint(x0, y0), text);
    // The light copy goes on last, 3 canvas units or one box pixel up and left, so the dark
    // writing remains as a shadow at its lower right.
    if (!m_seeThrough) {
        font.colour = kDiagramLightCopy;
        canvas_text::draw(canvas(), font, QPoint(x0 - kNameLightOffset, y0 - kNameLightOffset), text);
    }
    const QSize extent = canvas_text::extent(font, text);
    {
        Painter p(canvas());
        p.setPen(kUnderlineColour, kUnderlinePen);
        strokeUnderline(p, x0, y0, extent.width(), extent.height(), shuffled, 0);
        if (!m_seeThrough) {
            p.setPen(kDiagramLightCopy, kUnderlinePen);
            strokeUnderline(p, x0, y0, extent.width(), extent.height(), shuffled, kUnderlineLightOffset);
        }
    }
    refresh();
}

// Adds the sign to what the canvas holds, so a sign at another angle needs ClearModeSign before
// it.
void FlowerDiagram::DrawModeSign(WorkMode mode, int hintsUsed, double angle, SignColours colours) {
    {
        Painter p(canvas());
        const ModeSignShape shape =
            modeSignShape(mode, hintsUsed, SignForm::Canvas, m_units.point(kSignX, kSignY), angle, scale());
        drawModeSignShape(p, shape, colours, SignForm::Canvas);
    }
    refresh();
}

void FlowerDiagram::DrawModeSign(WorkMode mode, int hintsUsed) {
    DrawModeSign(mode, hintsUsed, signStartAngle(mode), staticSignColours(mode));
}

void FlowerDiagram::ClearModeSign() {
    const CanvasUnits& u = m_units;
    {
        Painter p(canvas());
        // The field reaches 25 design units each way from the sign's centre at (40, 135); white
        // lets the background show again.
        p.fillRect(box(u.x(kSignClearLeft), u.y(kSignClearTop), u.x(kSignClearRight), u.y(kSignClearBottom)),
                   kWhite);
    }
    refresh();
}

void FlowerDiagram::TurnModeSign(WorkMode mode, int hintsUsed, double angle, SignColours colours) {
    const ScaleFactors& s = scale();
    // The picture is in box pixels, so the plain scale factors are used here, without the
    // threefold canvas units.
    const QRect piece(s.sx(kCentrePieceLeft), s.sy(kCentrePieceTop), s.sx(kCentrePieceSize),
                      s.sy(kCentrePieceSize));
    Painter p(picture());
    // Putting the background back first removes the sign at its previous angle; otherwise the
    // turning positions would pile up.
    p.copyRect(piece, plainBackground(), piece, Scaling::Nearest);
    p.setAntialiasing(true);
    const ModeSignShape shape =
        modeSignShape(mode, hintsUsed, SignForm::Box, QPoint(s.sx(kSignX), s.sy(kSignY)), angle, s);
    drawModeSignShape(p, shape, colours, SignForm::Box);
}

int FlowerDiagram::PetalAt(int x, int y) const {
    return m_geometry.petalAt(x, y);
}

} // namespace znannia
