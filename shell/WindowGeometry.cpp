/*
 * Sorts the settings into two outcomes: a centred window of the design size with the default
 * scales, or a full-screen box whose scales are worked out first, because the proportional form
 * takes its size from the smaller one.
 */
#include "WindowGeometry.h"

#include <cstdlib>

namespace znannia {

WindowGeometry ComputeWindowGeometry(int screenWidth, int screenHeight, bool fullScreenSetting,
                                     bool proportionalSetting) {
    WindowGeometry g;
    g.fullScreen = fullScreenSetting || screenWidth == kDesignWidth;
    g.proportional = proportionalSetting;
    if (!g.fullScreen) {
        g.window = {screenWidth / 2 - kDesignWidth / 2, screenHeight / 2 - kDesignHeight / 2, kDesignWidth,
                    kDesignHeight};
        return g;
    }
    // The cast comes before the division to keep the fraction: 1024 / 800 gives 1.28, not 1.
    g.scale.x = static_cast<double>(screenWidth) / kDesignWidth;
    g.scale.y = static_cast<double>(screenHeight) / kDesignHeight;
    g.scale.min = g.scale.x < g.scale.y ? g.scale.x : g.scale.y;
    g.window = {0, 0, screenWidth, screenHeight};
    if (proportionalSetting) {
        g.scale.x = g.scale.y = g.scale.min;
        g.window.width = g.scale.sm(kDesignWidth);
        g.window.height = g.scale.sm(kDesignHeight);
        // On 1920 x 1080 the smaller scale is 1.8, so the box is 1440 wide and starts at 240.
        g.window.left = std::abs(screenWidth - g.window.width) / 2;
    }
    return g;
}

} // namespace znannia
