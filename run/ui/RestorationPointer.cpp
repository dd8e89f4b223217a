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

constexpr Rgb kKey{255, 0, 255};
// The figure's centre and size on the design base (the picture's top part: it stands under the
// gap and clear of the row below).
constexpr double kCentreX = 12, kCentreY = 13, kRadius = 10;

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

/// Design coordinates to the three-times picture.
struct Grid {
    double unit;
    QPoint at(double x, double y) const { return QPoint(nearest(x * unit), nearest(y * unit)); }
    int len(double v) const { return std::max(1, nearest(v * unit)); }
    QRect box(double x1, double y1, double x2, double y2) const { return QRect(at(x1, y1), at(x2, y2)); }
};

void apple(Painter& p, const Grid& g) {
    std::vector<QPoint> outline;
    for (int i = 0; i < 48; ++i) {
        const double t = 2 * kPi * i / 48 - kPi; // from the bottom round to the dip at the top
        const double fromTop = t;                // 0 at the top
        const double r = kRadius * (0.92 - 0.28 * std::exp(-fromTop * fromTop / 0.12));
        outline.push_back(g.at(kCentreX + r * std::sin(t), kCentreY + 1.5 - r * std::cos(t)));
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
        const std::array<std::pair<double, double>, 4> corners = {
            {{a, 0.72}, {a + tooth * 0.42, 0.72}, {a + tooth * 0.5, 1.0}, {a + tooth * 0.92, 1.0}}};
        for (const auto& [at, r] : corners)
            outline.push_back(g.at(kCentreX + kRadius * r * std::sin(at), kCentreY - kRadius * r * std::cos(at)));
    }
    p.setPen(kCogOutline, g.len(1));
    p.setBrush(kCogFill);
    p.drawPolygon(outline);
    p.setBrush(kKey); // the hole lets the grid show through
    p.drawEllipse(g.box(kCentreX - 3, kCentreY - 3, kCentreX + 3, kCentreY + 3));
}

void crown(Painter& p, const Grid& g, int frame) {
    const bool swapped = (frame / kCrownSwapFrames) % 2 == 1;
    const std::array<QPoint, 6> left = {g.at(12, 22), g.at(3, 22), g.at(3, 16),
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
    p.fillRect(g.box(3, 18, 21, 19.5), kCrownOutline);
}

void ring(Painter& p, const Grid& g, int frame) {
    p.setNoBrush();
    p.setPen(kRingColour, g.len(2));
    p.drawEllipse(g.box(kCentreX - 8, kCentreY - 8, kCentreX + 8, kCentreY + 8));
    p.setPen(kRingColour, g.len(1));
    p.drawLine(g.at(kCentreX - kRadius - 1, kCentreY), g.at(kCentreX + kRadius + 1, kCentreY));
    p.drawLine(g.at(kCentreX, kCentreY - kRadius - 1), g.at(kCentreX, kCentreY + kRadius + 1));
    if (frame >= kMarkFromFrame) {
        p.setNoPen();
        p.setBrush(kRingMark);
        p.drawEllipse(g.box(kCentreX - 2.5, kCentreY - 2.5, kCentreX + 2.5, kCentreY + 2.5));
    }
}

} // namespace

const PointerPace& pointerPace(int slowness) {
    return kPaces[static_cast<std::size_t>(std::clamp(slowness, 0, 3))];
}

QSize pointerSize(double s) {
    return QSize(nearest(kWidth * s), nearest(kHeight * s));
}

QPoint pointerPlace(int cell, double s, int textWindowLeft) {
    const int column = (cell - 1) % kColumns, row = (cell - 1) / kColumns;
    return QPoint(nearest((column * kCellPitchX + kCellLeft) * s) + textWindowLeft,
                  nearest((row * kCellPitchY + kPointerTop) * s));
}

void PointerMotion::moveTo(QPoint to) {
    target = to;
    if (to.x() < at.x()) at.setX(to.x());
    at.setY(to.y());
    moving = true;
}

bool PointerMotion::tick(int slowness, double s) {
    const PointerPace& pace = pointerPace(slowness);
    if (target.x() - at.x() > kArrivalDistance && pace.step > 0) {
        at.setX(std::min(target.x(), at.x() + nearest(pace.step * s)));
        angle += pace.turn;
        frame = (frame + 1) % kPointerFrames;
        return false;
    }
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
    Image24 big(size.width() * kThreeTimes, size.height() * kThreeTimes, kKey);
    {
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
