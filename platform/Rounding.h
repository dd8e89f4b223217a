#pragma once
// The two integer conversions every figure of the program is formed with: nearest(), the integer
// nearest to a double with halves going to the even neighbour (nearest(2.5) = 2,
// nearest(3.5) = 4), and div, integer division truncating toward zero (C++'s own `/` on ints).
#include <climits>
#include <cmath>

namespace znannia {

/// The integer nearest to x, a value exactly halfway going to the even neighbour. Values beyond
/// the int range are clamped to it; NaN gives 0.
inline int nearest(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    const double below = std::floor(x);
    const double fraction = x - below;
    double result = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) result += 1.0;
    return static_cast<int>(result);
}

} // namespace znannia
