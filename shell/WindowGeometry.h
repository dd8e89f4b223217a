#pragma once
// Where the main window goes and how it scales, decided once at start-up from the screen size
// and the screen settings.
#include "platform/Scaling.h"
#include "shell/Box.h"

namespace znannia {

struct WindowGeometry {
    bool fullScreen = false;   // kiosk mode: the window takes the screen and the desktop is locked
    bool proportional = false; // the proportional setting at start-up (the backdrop's form follows it)
    ScaleFactors scale;
    Box window; // the main window on the screen
};

/// Full screen applies when the setting asks for it or the screen is 800 wide. In full screen the
/// window takes the screen (or, proportional, the largest 4:3 box at the top, centred
/// horizontally) and scales by screen / design; in window mode it keeps 800 x 600, centred, and
/// the scales stay 1.0. Negative offsets on a smaller screen are kept as they come.
WindowGeometry ComputeWindowGeometry(int screenWidth, int screenHeight, bool fullScreenSetting,
                                     bool proportionalSetting);

} // namespace znannia
