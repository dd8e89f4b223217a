#pragma once
// FlowerGeometry: where the petals of the diagram lie on its canvas (three times the box size)
// for N tasks at the given scale: the petal length, the radius R, the cap radius, the centre, the
// centre disc, each petal's axis angle, outline and fill seed, and the hit test of a click.
#include "platform/Scaling.h"

#include <QPoint>

#include <vector>

namespace znannia {

/// The petal length R0 on the design base for N tasks: 45, 50, 55, 60 or 65.
int petalLength(int taskCount);

struct FlowerGeometry {
    int taskCount = 0;
    int petalLength = 0; // R0, design units
    int radius = 0;      // R = nearest(R0 * size factor) * 3, canvas units
    int capRadius = 0;   // m = nearest(sin(delta / 2) * R)
    int discRadius = 0;  // rc = nearest(4R / 5)
    QPoint centre;       // C
    double delta = 0;    // 2 pi / N
    /// The fill seeds S1..SN (index 0 is petal 1); fills start there and clicks are tested there.
    std::vector<QPoint> seeds;

    /// The geometry for N tasks (N < 1 gives an empty flower).
    static FlowerGeometry make(int taskCount, const ScaleFactors& scale);

    /// The axis angle of petal k (1..N), growing clockwise on the screen.
    double axisAngle(int k) const;

    /// The outline of petal k: the radial line from C, the cap, the line back to C, as one
    /// connected run of points.
    std::vector<QPoint> outline(int k) const;

    /// The petal under a canvas point, 0 when none; on the border of two hit circles the higher
    /// petal wins.
    int petalAt(int x, int y) const;
};

} // namespace znannia
