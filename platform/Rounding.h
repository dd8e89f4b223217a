#pragma once
// The two integer conversions the program's geometry and arithmetic are built on: a product of a
// design-base coordinate with a scale factor is taken to the nearest integer (halves to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4), and integer division truncates toward zero.
#include <cmath>

namespace znannia {

/// The integer nearest to x; a value exactly halfway goes to the even neighbour.
inline int nearest(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    double result = lower;
    if (diff > 0.5) {
        result = lower + 1.0;
    } else if (diff == 0.5) {
        // Halfway: keep the even one of the two neighbours.
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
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
