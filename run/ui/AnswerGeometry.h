#pragma once
// Where the answer area lies and how the main window is scaled: what the answer windows, the
// letter controls and the matching list window are placed by. The main window fills it from its
// layout; everything here is in the main window's client coordinates.
#include "platform/Scaling.h"

#include <QRect>
#include <QSize>

namespace znannia {

struct AnswerGeometry {
    QRect area{15, 25, 385, 545}; // the answer area
    QSize window{800, 600};       // the main window's client size
    ScaleFactors scale;           // the window's scale factors
    // The direct-entry fields: left, width and height (their tops follow the caption rows), and
    // the factor their font size is multiplied by.
    int entryLeft = 56;
    int entryWidth = 295;
    int entryHeight = 30;
    double entryFontFactor = 1.0;

    int sx(double v) const { return scale.sx(v); }
    int sy(double v) const { return scale.sy(v); }
    int sm(double v) const { return scale.sm(v); }
};

} // namespace znannia
