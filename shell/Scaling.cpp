#include "Scaling.h"

#include <cmath>

namespace znannia {

int nearest(double x) {
    // Explicit ties-to-even, independent of the floating-point rounding mode in force.
    const double floor = std::floor(x);
    const double fraction = x - floor;
    double result = floor;
    if (fraction > 0.5) {
        result = floor + 1.0;
    } else if (fraction == 0.5) {
        result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    return static_cast<int>(result);
}

} // namespace znannia
