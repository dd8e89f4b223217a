#pragma once
// The backdrop window behind the main window: what it shows and where, in its three forms.
#include "shell/Box.h"

namespace znannia {

enum class BackdropForm {
    Hidden,        // an 800-wide screen without the proportional setting
    Wallpaper,     // proportional: the whole screen, the wallpaper and two frame-colour lines
    RoundedFrame,  // a grey rounded frame around the 800 x 600 window
    LockedDesktop, // the design dialog locked the desktop: wallpaper and an orange frame
};

struct BackdropGeometry {
    BackdropForm form = BackdropForm::Hidden;
    Box window;        // the backdrop window on the screen
    int leftLineX = 0; // Wallpaper: the lines beside the main window (2 pixels wide)
    int rightLineX = 0;
    Box frame; // LockedDesktop: the rounded orange rectangle, in backdrop coordinates
};

inline constexpr int kBackdropFrameWidth = 824;
inline constexpr int kBackdropFrameHeight = 636;
inline constexpr int kBackdropFrameRaise = 12;  // the grey frame sits this much above centre
inline constexpr int kBackdropFrameCorner = 40; // corner diameter of the grey frame
inline constexpr int kLockedFrameCorner = 35;

/// The backdrop for a screen, the main window's place and the settings in force.
BackdropGeometry ComputeBackdropGeometry(int screenWidth, int screenHeight, const Box& mainWindow,
                                         bool proportionalSetting, bool desktopLocked);

} // namespace znannia
