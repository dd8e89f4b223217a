/*
 * Moves the pointer of a restoration task and draws its picture. A caller sets a goal with moveTo
 * and calls tick until it returns true; position, angle and frame live in PointerMotion, and the
 * pace comes from a table by slowness. For the picture, Grid maps the shapes' common frame to an
 * image three times as large, the mode's drawing function fills it, and the result is reduced.
 * pointerLookKey must tell apart whatever those functions draw differently, so a change in how a
 * shape uses frame or angle has to be made in both places.
 */
#include "RestorationPointer.h"

#include "platform/Rounding.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace znannia {
namespace {

constexpr double kPi = std::numbers::pi;

// clang-format off
//                                              step turn      tick
constexpr std::array<PointerPace, 4> kPaces = {{{0,  0,        kPointerTickMs},
                                               {3,  kPi / 32, kPointerTickMs},
                                               {1,  kPi / 64, kPointerTickMs},
                                               {1,  kPi / 64, kSlowPointerTickMs}}};
// clang-format on

constexpr int kWidth = 24, kHeight = 40; // design base
constexpr int kCellPitchX = 25, kCellPitchY = 47, kCellLeft = 5, kPointerTop = 49;
constexpr int kColumns = 15;
constexpr int kArrivalDistance = 10; // pixels: closer than this it steps onto the target

// Background of the enlarged picture; what keeps this colour becomes transparent in the reduced
// one, so no visible part of a shape may use it.
constexpr Rgb kKey{255, 0, 255};
// The figure's centre and size on the design base: under the gap's characters (lowered ones
// included) and, but for its lowest pixels, above the row below.
constexpr double kCentreX = 12, kCentreY = 21, kRadius = 8;
// The shapes are drawn on a frame of their own: centre (12, 13), radius 10.
constexpr double kShapeX = 12, kShapeY = 13, kShapeRadius = 10;

constexpr Rgb kAppleFill{255, 120, 120};
constexpr Rgb kAppleOutline{255, 0, 0};
constexpr Rgb kAppleSpot{255, 255, 0};
constexpr Rgb kAppleStem{128, 64, 0};
constexpr Rgb kAppleLeaf{0, 150, 0};
constexpr Rgb kCogFill{100, 100, 170};
constexpr Rgb kCogOutline{40, 40, 64};
constexpr Rgb kCrownMagenta{230, 50, 230};
constexpr Rgb kCrownGold{255, 215, 0};
constexpr Rgb kCrownOutline{128, 0, 0};
constexpr Rgb kRingColour{0, 0, 128};
constexpr Rgb kRingMark{255, 0, 0};
constexpr int kMarkFromFrame = 11;
constexpr int kCrownSwapFrames = 10;

/// The shapes' frame to the three-times picture: scaled to the figure's size and placed at its
/// centre.
struct Grid {
    double unit; // pixels per design unit
    static constexpr double kFit = kRadius / kShapeRadius;
    // Shrinks about the shapes' centre by kFit (8 / 10 = 0.8), moves that centre to the figure's,
    // then multiplies by unit. At unit 3 the point (2, 5) gives x = (12 - 10 x 0.8) x 3 = 12 and y
    // = (21 - 8 x 0.8) x 3 = 43.8, rounded to 44.
    QPoint at(double x, double y) const {
        return QPoint(nearest((kCentreX + (x - kShapeX) * kFit) * unit),
                      nearest((kCentreY + (y - kShapeY) * kFit) * unit));
    }
    // At least one pixel, so that a thin line does not round down to width 0 at small scales.
    int len(double v) const { return std::max(1, nearest(v * kFit * unit)); }
    // A QRect made from two points includes both, so the box is one pixel wider and higher than
    // their difference. The top-left point comes first.
    QRect box(double x1, double y1, double x2, double y2) const { return QRect(at(x1, y1), at(x2, y2)); }
};

void apple(Painter& p, const Grid& g) {
    std::vector<QPoint> outline;
    for (int i = 0; i < 48; ++i) {
        const double t = 2 * kPi * i / 48 - kPi; // from the bottom round to the dip at the top
        const double fromTop = t;                // 0 at the top
        // The exponential pulls the radius in near the top only: 6.4 at t = 0, about 9.2 a quarter
        // turn away. With the shift of 1.5 the dip lies at y = 8.1, and the stem starts just above
        // it.
        const double r = kShapeRadius * (0.92 - 0.28 * std::exp(-fromTop * fromTop / 0.12));
        outline.push_back(g.at(kShapeX + r * std::sin(t), kShapeY + 1.5 - r * std::cos(t)));
    }
    p.setPen(kAppleOutline, g.len(1.5));
    p.setBrush(kAppleFill);
    p.drawPolygon(outline);
    p.setNoPen();
    p.setBrush(kAppleSpot);
    p.drawEllipse(g.box(6.5, 9.5, 10, 14));
    p.setPen(kAppleStem, g.len(1.5));
    p.drawLine(g.at(12, 7.5), g.at(13, 2.5));
    p.setNoPen();
    p.setBrush(kAppleLeaf);
    p.drawEllipse(g.box(13.5, 2, 18.5, 5));
}

void cog(Painter& p, const Grid& g, double angle) {
    constexpr int kTeeth = 8;
    std::vector<QPoint> outline;
    const double tooth = 2 * kPi / kTeeth;
    for (int i = 0; i < kTeeth; ++i) {
        const double a = angle + i * tooth;
        // One tooth in four corners: the valley over the first 42 % of its share, a steep side,
        // then the tip from 50 to 92 %; the line to the next tooth's first corner closes it. Eight
        // teeth give 32 points.
        const std::array<std::pair<double, double>, 4> corners = {
            {{a, 0.72}, {a + tooth * 0.42, 0.72}, {a + tooth * 0.5, 1.0}, {a + tooth * 0.92, 1.0}}};
        for (const auto& [at, r] : corners)
            outline.push_back(
                g.at(kShapeX + kShapeRadius * r * std::sin(at), kShapeY - kShapeRadius * r * std::cos(at)));
    }
    p.setPen(kCogOutline, g.len(1));
    p.setBrush(kCogFill);
    p.drawPolygon(outline);
    p.setBrush(kKey); // the hole lets the grid show through
    // The outline pen is still set, so the hole gets a dark rim.
    p.drawEllipse(g.box(kShapeX - 3, kShapeY - 3, kShapeX + 3, kShapeY + 3));
}

void crown(Painter& p, const Grid& g, int frame) {
    // Frames 0 to 9 and 20 have magenta on the left, 10 to 19 on the right, so the crown at rest
    // is unswapped.
    const bool swapped = (frame / kCrownSwapFrames) % 2 == 1;
    // Both halves contain (12, 3) and (12, 22), so they meet along the centre line without a gap.
    const std::array<QPoint, 6> left = {g.at(12, 22), g.at(3, 22),   g.at(3, 16),
                                        g.at(2, 5),   g.at(7.5, 11), g.at(12, 3)};
    const std::array<QPoint, 6> right = {g.at(12, 3),  g.at(16.5, 11), g.at(22, 5),
                                         g.at(21, 16), g.at(21, 22),   g.at(12, 22)};
    p.setPen(kCrownOutline, g.len(1));
    p.setBrush(swapped ? kCrownGold : kCrownMagenta);
    p.drawPolygon(left);
    p.setBrush(swapped ? kCrownMagenta : kCrownGold);
    p.drawPolygon(right);
    p.setNoPen();
    p.setBrush(kCrownOutline);
    // The band crosses both halves and is therefore filled after them.
    p.fillRect(g.box(3, 18, 21, 19.5), kCrownOutline);
}

void ring(Painter& p, const Grid& g, int frame) {
    // Without a brush the inside keeps the key colour, so the grid shows through the ring.
    p.setNoBrush();
    p.setPen(kRingColour, g.len(2));
    p.drawEllipse(g.box(kShapeX - 8, kShapeY - 8, kShapeX + 8, kShapeY + 8));
    p.setPen(kRingColour, g.len(1));
    p.drawLine(g.at(kShapeX - kShapeRadius - 1, kShapeY), g.at(kShapeX + kShapeRadius + 1, kShapeY));
    p.drawLine(g.at(kShapeX, kShapeY - kShapeRadius - 1), g.at(kShapeX, kShapeY + kShapeRadius + 1));
    // The rest frame, 20, is past this limit, so a resting ring has its mark.
    if (frame >= kMarkFromFrame) {
        p.setNoPen();
        p.setBrush(kRingMark);
        p.drawEllipse(g.box(kShapeX - 2.5, kShapeY - 2.5, kShapeX + 2.5, kShapeY + 2.5));
    }
}

} // namespace

const PointerPace& pointerPace(int slowness) {
    // Out-of-range values take the nearest row: -1 is read as 0 and 7 as 3.
    return kPaces[static_cast<std::size_t>(std::clamp(slowness, 0, 3))];
}

QSize pointerSize(double s) {
    return QSize(nearest(kWidth * s), nearest(kHeight * s));
}

QPoint pointerPlace(int cell, double s, int textWindowLeft) {
    // Cells are numbered from 1, 15 to a row. Cell 17 has column 1 and row 1, which at scale 1
    // gives x = 30 plus the window's left and y = 96. The left edge is added unscaled.
    const int column = (cell - 1) % kColumns, row = (cell - 1) / kColumns;
    return QPoint(nearest((column * kCellPitchX + kCellLeft) * s) + textWindowLeft,
                  nearest((row * kCellPitchY + kPointerTop) * s));
}

void PointerMotion::moveTo(QPoint to) {
    target = to;
    // At scale 1, going from cell 15 (x = 355) to cell 16 (x = 5) puts the pointer at 5 at once,
    // and the next tick arrives. The row changes without steps in between.
    if (to.x() < at.x()) at.setX(to.x());
    at.setY(to.y());
    moving = true;
}

bool PointerMotion::tick(int slowness, double s) {
    const PointerPace& pace = pointerPace(slowness);
    // At slowness 1 and scale 1 a distance of 25 shrinks by 3 per tick to 10 in five ticks; 10 is
    // not above the limit, so the sixth lands on the target. A step of 0 skips the walk from any
    // distance.
    if (target.x() - at.x() > kArrivalDistance && pace.step > 0) {
        // At large scales a step can be longer than the way left: 12 pixels at scale 4 with 11 to
        // go. The minimum stops the pointer at the target.
        at.setX(std::min(target.x(), at.x() + nearest(pace.step * s)));
        angle += pace.turn;
        frame = (frame + 1) % kPointerFrames;
        return false;
    }
    // The angle is left alone, so a cog stays turned the way it stopped.
    at = target;
    frame = kPointerRestFrame;
    moving = false;
    return true;
}

double pointerLookKey(WorkMode mode, int frame, double angle) {
    switch (mode) {
    case WorkMode::Hint:
        return 0;
    case WorkMode::Training:
        return std::fmod(angle, 2 * kPi / 8) + 1; // eight teeth: a turn by one tooth looks the same
    case WorkMode::Credit:
        return (frame / kCrownSwapFrames) % 2;
    case WorkMode::ControlWork:
    case WorkMode::Monitoring:
        break;
    }
    return frame >= kMarkFromFrame ? 1 : 0;
}

Image24 restorationPointerPicture(WorkMode mode, int frame, double angle, double s) {
    const QSize size = pointerSize(s);
    // The rounded size is multiplied, not the exact one, so the reduced picture matches
    // pointerSize: at scale 1.3 the width is 31 x 3 = 93, where rounding 93.6 would give 94.
    Image24 big(size.width() * kThreeTimes, size.height() * kThreeTimes, kKey);
    {
        // The block ends the painter before reduceSprite reads the picture.
        Painter p(big);
        p.setAntialiasing(true);
        const Grid g{kThreeTimes * s};
        switch (mode) {
        case WorkMode::Hint:
            apple(p, g);
            break;
        case WorkMode::Training:
            cog(p, g, angle);
            break;
        case WorkMode::Credit:
            crown(p, g, frame);
            break;
        case WorkMode::ControlWork:
        case WorkMode::Monitoring:
            ring(p, g, frame);
            break;
        }
    }
    Image24 picture = reduceSprite(big, kThreeTimes, kKey);
    picture.setTransparent(true);
    return picture;
}

} // namespace znannia
