#include "results/ui/FlowerGeometry.h"

#include "platform/gui/ImageOps.h"

#include <cmath>
#include <numbers>

namespace znannia {
namespace {

constexpr double kCentreX = 450; // on the canvas at the design size, i.e. (150, 88) on the base
constexpr double kCentreY = 264;
constexpr double kPi = std::numbers::pi;

QPoint onCircle(QPoint c, double r, double angle) {
    return QPoint(nearest(c.x() + r * std::cos(angle)), nearest(c.y() + r * std::sin(angle)));
}

} // namespace

int petalLength(int n) {
    if (n <= 9) return 45;
    if (n <= 15) return 50;
    if (n <= 31) return 55;
    if (n <= 40) return 60;
    return 65;
}

FlowerGeometry FlowerGeometry::make(int n, const ScaleFactors& scale) {
    FlowerGeometry g;
    g.centre = QPoint(nearest(kCentreX * scale.x), nearest(kCentreY * scale.y));
    if (n < 1) return g;
    g.taskCount = n;
    g.petalLength = znannia::petalLength(n);
    g.radius = scale.sm(g.petalLength) * kThreeTimes;
    g.delta = 2 * kPi / n;
    g.capRadius = nearest(std::sin(g.delta / 2) * g.radius);
    g.discRadius = nearest(4.0 * g.radius / 5);
    // With one or two petals the point at radius R lies on the outline itself (two petals) or in
    // a petal that has no cap to close it (one): the seed goes to the middle of the ring between
    // the centre disc and R instead, on the same axis.
    const double seedRadius = n <= 2 ? (g.discRadius + g.radius) / 2.0 : g.radius;
    for (int k = 1; k <= n; ++k)
        g.seeds.push_back(onCircle(g.centre, seedRadius, g.axisAngle(k)));
    return g;
}

double FlowerGeometry::axisAngle(int k) const {
    return (2 * k - 1) * kPi / taskCount;
}

std::vector<QPoint> FlowerGeometry::outline(int k) const {
    const double phi = axisAngle(k);
    const QPoint p1 = onCircle(centre, radius + 1, phi - delta / 2);
    const QPoint p2 = onCircle(centre, radius, phi + delta / 2);
    const QPoint mid(nearest((p1.x() + p2.x()) / 2.0), nearest((p1.y() + p2.y()) / 2.0));
    std::vector<QPoint> points{centre, p1};
    const double end = phi + kPi / 2;
    double alpha = phi - kPi / 2;
    points.push_back(onCircle(mid, capRadius, alpha));
    if (capRadius > 0) {
        const double step = 1.0 / capRadius;
        for (alpha += step; alpha < end; alpha += step)
            points.push_back(onCircle(mid, capRadius, alpha));
    }
    points.push_back(centre);
    return points;
}

int FlowerGeometry::petalAt(int x, int y) const {
    if (taskCount < 1) return 0;
    const int r = nearest(std::sin(kPi / taskCount) * radius);
    int found = 0;
    for (int k = 1; k <= taskCount; ++k) {
        const QPoint s = seeds[std::size_t(k - 1)];
        const double dx = x - s.x(), dy = y - s.y();
        if (nearest(std::sqrt(dx * dx + dy * dy)) < r) found = k;
    }
    return found;
}

} // namespace znannia
