/*
 * Builds and paints the sign of each work mode as a closed polygon around a centre point.
 * modeSignShape picks the builder for the mode and returns the outline with its extras;
 * drawModeSignShape then paints that shape and must be given the same form, since the form sets
 * the pen width as well as the size. Colours, start angle and the place of the scale number are
 * plain lookups by mode. No state is kept between calls, so a turning sign is the same shape built
 * again with another angle.
 */
#include "results/ui/ModeSign.h"

#include "platform/gui/Painter.h"

#include <array>
#include <cmath>
#include <numbers>

namespace znannia {
namespace {

constexpr double kPi = std::numbers::pi;

constexpr Rgb kHintFill{0, 150, 0};
constexpr Rgb kHintOutline{64, 80, 32};
constexpr Rgb kHintTurningOutline{0, 128, 0};
constexpr Rgb kTrainingFill{100, 100, 170};
constexpr Rgb kTrainingOutline{40, 40, 64};
constexpr Rgb kControlFill{128, 100, 255};
constexpr Rgb kCreditFill{230, 50, 230};
constexpr Rgb kMonitoringFill{255, 255, 128};
constexpr Rgb kControlBlink{255, 64, 0};

// Design sizes of the signs (times the size factor).
constexpr double kSignSize = 8;
constexpr double kStarSize = 9;
constexpr double kSunDisc = 10;
constexpr double kAppleBiteCanvas = 9; // three times the bite on the box
constexpr double kAppleBiteBox = 3;

// Screen y grows downwards, so angle 0 points to the bottom of the sign, pi / 2 to the right and
// pi to the top. Each vertex is rounded from the exact angle, so rounding errors do not add up
// around the outline.
QPoint vertex(QPoint c, double angle, double r) {
    return QPoint(c.x() + nearest(std::sin(angle) * r), c.y() + nearest(std::cos(angle) * r));
}

std::vector<QPoint> apple(QPoint c, double a, int hintsUsed, int units, const ScaleFactors& scale,
                          ModeSignShape& shape) {
    const double s = scale.sm(kSignSize) * units;
    const double round = 2 * (s + s / 6);
    // The bite is not multiplied by units, which is why each form has its own constant. On the box
    // at scale 1, with s = 8, the round edge lies at about 18.7 and a bitten vertex at 2 * (8 + 8
    // / 6 - 3), about 12.7.
    const double bite = (units == 3 ? kAppleBiteCanvas : kAppleBiteBox) * scale.min;
    std::vector<QPoint> points;
    for (int i = 1; i <= 16; ++i, a += kPi / 8) {
        double r = round;
        // With a start angle of 2 pi vertex 1 is the bottom and vertex 9 the top. For s = 8 they
        // lie at 16 and 12 against 18.7 for the round edge, which dents the apple at both ends.
        if (i == 1 || i == 8 || i == 10) r = 2 * s;
        if (i == 9) r = 2 * (s - s / 4);
        // The first hint bites the right side, the second the left; further hints change nothing.
        if ((hintsUsed >= 1 && (i == 4 || i == 5)) || (hintsUsed >= 2 && (i == 13 || i == 14)))
            r = 2 * (s + s / 6 - bite);
        points.push_back(vertex(c, a, r));
        // The loop has not advanced a yet, so the stem starts in the top dent and ends beyond the
        // round edge, leaning by pi / 64.
        if (i == 9) shape.stem = {points.back(), vertex(c, a - kPi / 64, 2 * (s + s / 3))};
    }
    return points;
}

std::vector<QPoint> gear(QPoint c, double a, int units, const ScaleFactors& scale) {
    const double d = kSignSize * units * scale.min; // not rounded
    // Each tooth is two vertices at the inner radius and two at the outer one, 12 and 16 for d =
    // 8. The matching steps are the valley, the rising flank, the tooth's top and the falling
    // flank.
    const std::array<double, 4> radii{2 * (d - d / 4), 2 * (d - d / 4), 2 * d, 2 * d};
    const std::array<double, 4> steps{kPi / 12, kPi / 32, 2 * kPi / 15 - kPi / 32, kPi / 32};
    std::vector<QPoint> points;
    for (int tooth = 0; tooth < 8; ++tooth)
        for (int j = 0; j < 4; ++j) {
            points.push_back(vertex(c, a, radii[std::size_t(j)]));
            a += steps[std::size_t(j)];
        }
    return points;
}

std::vector<QPoint> star(QPoint c, double a, int units, const ScaleFactors& scale) {
    const int s = scale.sm(kStarSize) * units;
    std::vector<QPoint> points;
    // Odd vertices are the notches and even ones the tips, so from 2 pi the sixth vertex is a tip
    // pointing straight up. The halving is done in integers: s = 9 gives radii 8 and 18.
    for (int i = 1; i <= 10; ++i, a += kPi / 5)
        points.push_back(vertex(c, a, i % 2 == 1 ? 2 * (s / 2) : 2 * s));
    return points;
}

std::vector<QPoint> crown(QPoint c, double a, int units, const ScaleFactors& scale) {
    const int s = scale.sm(kSignSize) * units;
    // From 9 pi / 5 the first two vertices are the ends of the base, the fifth is the middle prong
    // at the top, and the third and seventh are the side prongs. For s = 8 the radii are 16, 8 for
    // the notches and 12 for the middle prong.
    const std::array<int, 7> radii{2 * s, 2 * s, 2 * s, 2 * (s / 2), 2 * ((3 * s) / 4), 2 * (s / 2), 2 * s};
    const std::array<double, 7> steps{
        2 * kPi / 5, 2 * kPi / 5, 2 * kPi / 25, 8 * kPi / 25, 8 * kPi / 25, 2 * kPi / 25, 0};
    std::vector<QPoint> points;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        points.push_back(vertex(c, a, radii[i]));
        a += steps[i];
    }
    return points;
}

std::vector<QPoint> sun(QPoint c, double a, int units, const ScaleFactors& scale) {
    const int s = scale.sm(kSignSize) * units;
    std::vector<QPoint> points;
    // Multiplying before dividing matters in integers, as 11 / 20 alone would be 0. For s = 8 the
    // notches lie at 2 * (88 / 20) = 8 and the ray tips at 16.
    for (int i = 1; i <= 18; ++i, a += kPi / 9)
        points.push_back(vertex(c, a, i % 2 == 1 ? 2 * (s * 11 / 20) : 2 * s));
    return points;
}

} // namespace

SignColours staticSignColours(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return {kHintFill, kHintOutline};
    case WorkMode::Training:
        return {kTrainingFill, kTrainingOutline};
    case WorkMode::ControlWork:
        return {kControlFill, kNavy};
    case WorkMode::Credit:
        return {kCreditFill, kMaroon};
    case WorkMode::Monitoring:
        break;
    }
    return {kMonitoringFill, kRed};
}

TurningSignColours turningSignColours(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return {kHintFill, kYellow, kHintTurningOutline};
    case WorkMode::Training:
        return {kTrainingFill, kAqua, kTrainingOutline};
    case WorkMode::ControlWork:
        return {kControlFill, kControlBlink, kNavy};
    case WorkMode::Credit:
        return {kCreditFill, kYellow, kMaroon};
    case WorkMode::Monitoring:
        break;
    }
    return {kMonitoringFill, kYellow, kRed};
}

double signStartAngle(WorkMode mode) {
    switch (mode) {
    case WorkMode::Credit:
        // The crown's first two vertices are 2 pi / 5 apart, so starting pi / 5 before the bottom
        // sets them level and the base lies flat.
        return 9 * kPi / 5;
    case WorkMode::Hint:
    case WorkMode::Training:
    case WorkMode::ControlWork:
    case WorkMode::Monitoring:
        break;
    }
    return 2 * kPi;
}

ScaleNumberPlace scaleNumberPlace(WorkMode mode, bool wideScale) {
    constexpr double kFont = 10, kFontSmall = 9, kFontSmallest = 7;
    constexpr int kHalf = 2, kQuarter = 4;
    switch (mode) {
    case WorkMode::Training:
        return {wideScale ? kFontSmall : kFont, kHalf};
    case WorkMode::ControlWork:
        return {wideScale ? kFontSmallest : kFontSmall, kHalf};
    case WorkMode::Credit:
        // The smaller raise sets the number lower in the crown: at a height of 20 it goes up 5,
        // not 10.
        return {kFont, kQuarter};
    case WorkMode::Hint:
    case WorkMode::Monitoring:
        break;
    }
    return {kFont, kHalf};
}

ModeSignShape modeSignShape(WorkMode mode, int hintsUsed, SignForm form, QPoint centre, double angle,
                            const ScaleFactors& scale) {
    const int units = form == SignForm::Canvas ? 3 : 1;
    ModeSignShape shape;
    shape.centre = centre;
    switch (mode) {
    case WorkMode::Hint:
        // apple also writes the stem into shape; for the other modes it stays empty and hintsUsed
        // has no effect.
        shape.polygon = apple(centre, angle, hintsUsed, units, scale, shape);
        break;
    case WorkMode::Training:
        shape.polygon = gear(centre, angle, units, scale);
        break;
    case WorkMode::ControlWork:
        shape.polygon = star(centre, angle, units, scale);
        break;
    case WorkMode::Credit:
        shape.polygon = crown(centre, angle, units, scale);
        break;
    case WorkMode::Monitoring:
        shape.polygon = sun(centre, angle, units, scale);
        // The disc is wider than the notches between the rays (10 against 8 on the box at scale
        // 1), so it covers them when drawn over the polygon.
        shape.circleRadius = scale.sm(kSunDisc) * units;
        break;
    }
    return shape;
}

void drawModeSignShape(Painter& painter, const ModeSignShape& shape, SignColours colours, SignForm form) {
    // One box pixel of outline whatever the form; the stem is twice as thick.
    const int pen = form == SignForm::Canvas ? 3 : 1;
    painter.setPen(colours.outline, pen);
    painter.setBrush(colours.fill);
    painter.drawPolygon(shape.polygon);
    if (shape.stem) {
        painter.setPen(colours.outline, 2 * pen);
        painter.drawLine(shape.stem->first, shape.stem->second);
    }
    if (shape.circleRadius > 0) {
        const int r = shape.circleRadius;
        const QPoint c = shape.centre;
        // The brush is still the fill set for the polygon. The corners are 2r + 1 apart, which
        // leaves r pixels on either side of the centre pixel.
        painter.drawEllipse(box(c.x() - r, c.y() - r, c.x() + r + 1, c.y() + r + 1));
    }
}

} // namespace znannia
