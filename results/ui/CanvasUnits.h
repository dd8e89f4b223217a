#pragma once
// CanvasUnits: design-base values turned into pixels of a three-times canvas. An x value is
// multiplied by the horizontal factor, a y value by the vertical one, a size (and a y value that
// is said to use the size factor) by the smaller one; each product is taken to nearest() and then
// multiplied by 3.
#include "platform/Scaling.h"
#include "platform/gui/ImageOps.h"

#include <QPoint>

namespace znannia {

struct CanvasUnits {
    ScaleFactors scale;

    int x(double v) const { return scale.sx(v) * kThreeTimes; }
    int y(double v) const { return scale.sy(v) * kThreeTimes; }
    /// Sizes, font sizes and y values measured with the size factor.
    int size(double v) const { return scale.sm(v) * kThreeTimes; }
    QPoint point(double px, double py) const { return QPoint(x(px), y(py)); }
};

} // namespace znannia
