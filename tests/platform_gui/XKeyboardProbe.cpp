/*
 * Opens its own X connection for the call and reports just AlreadyGrabbed as held; an unreachable
 * display or another grab failure gives false.
 */
#include "XKeyboardProbe.h"

#include <X11/Xlib.h>

namespace znannia::test {

bool keyboardGrabbedElsewhere() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int result =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return result == AlreadyGrabbed;
}

} // namespace znannia::test
