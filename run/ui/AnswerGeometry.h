#pragma once
// Where the answer area lies and how the main window is scaled: what the answer windows, the
// letter controls and the matching list window are placed by. The main window fills it from its
// layout; everything here is in the main window's client coordinates.
#include "platform/Rounding.h"

#include <QRect>
#include <QSize>

namespace znannia {

struct AnswerGeometry {
    QRect area{15, 25, 385, 545}; // the answer area
    QSize window{800, 600};       // the main window's client size
    double scaleX = 1.0;          // horizontal, vertical and uniform scale of the window
    double scaleY = 1.0;
    double scaleMin = 1.0;

    /// nearest(v x ScaleX), nearest(v x ScaleY), nearest(v x ScaleMin).
    int sx(double v) const { return nearest(v * scaleX); }
    int sy(double v) const { return nearest(v * scaleY); }
    int sm(double v) const { return nearest(v * scaleMin); }
};

} // namespace znannia
