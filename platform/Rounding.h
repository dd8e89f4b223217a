#pragma once
// The two integer conversions the program's geometry and arithmetic are built on: a product of a
// design-base coordinate with a scale factor is taken to the nearest integer (halves to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4), and integer division truncates toward zero.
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

/// Integer division truncating toward zero (-7 / 2 gives -3). b must not be 0.
constexpr int divTrunc(int a, int b) {
    return a / b;
}

/// The remainder that goes with divTrunc: it has the sign of a (-7 mod 2 gives -1).
constexpr int modTrunc(int a, int b) {
    return a % b;
}

} // namespace znannia
