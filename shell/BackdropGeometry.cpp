/*
 * Picks the backdrop's form by the first condition that holds: a locked desktop outranks the
 * proportional setting, which outranks the 800-wide check. Fields the chosen form does not use
 * keep their defaults.
 */
#include "BackdropGeometry.h"

namespace znannia {

BackdropGeometry ComputeBackdropGeometry(int screenWidth, int screenHeight, const Box& mainWindow,
                                         bool proportionalSetting, bool desktopLocked) {
    BackdropGeometry b;
    const Box screen{0, 0, screenWidth, screenHeight};
    if (desktopLocked) {
        b.form = BackdropForm::LockedDesktop;
        b.window = screen;
        b.frame = {mainWindow.left - 20, mainWindow.top - 30, 840, 640};
    } else if (proportionalSetting) {
        b.form = BackdropForm::Wallpaper;
        b.window = screen;
        b.leftLineX = mainWindow.left - 1;
        b.rightLineX = mainWindow.right() + 1;
    } else if (screenWidth == 800) {
        b.form = BackdropForm::Hidden;
    } else {
        b.form = BackdropForm::RoundedFrame;
        // Depends on the screen alone: 1024 x 768 gives left 512 - 412 = 100 and top 384 - 318 -
        // 12 = 54.
        b.window = {screenWidth / 2 - kBackdropFrameWidth / 2,
                    screenHeight / 2 - kBackdropFrameHeight / 2 - kBackdropFrameRaise, kBackdropFrameWidth,
                    kBackdropFrameHeight};
    }
    return b;
}

} // namespace znannia
