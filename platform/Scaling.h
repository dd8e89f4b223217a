#pragma once
// Scaling of the 800 x 600 design grid to the screen, shared by the shell and the pictures drawn on
// that grid. Every product of a design value with a scale factor is taken to nearest() (halves to
// even) where it is formed.
#include "platform/Rounding.h"

namespace znannia {

inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;

/// The horizontal, vertical and uniform scale of the main window (all 1.0 in window mode).
struct ScaleFactors {
    double x = 1.0;
    double y = 1.0;
    double min = 1.0; // font sizes and square things scale by it

    /// nearest(v * x), nearest(v * y), nearest(v * min).
    int sx(double v) const { return nearest(v * x); }
    int sy(double v) const { return nearest(v * y); }
    int sm(double v) const { return nearest(v * min); }
    /// Whether the window is at its design size (fractions never reach exactly 1 by accident).
    bool isDesignSize() const { return min == 1.0; }
};

} // namespace znannia
