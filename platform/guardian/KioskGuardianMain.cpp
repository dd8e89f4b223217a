// znannia-kiosk-guardian: started by the program when it enters kiosk mode, beside its own
// executable. It puts the X server's screen saver back should the program end without doing so
// (see platform/KioskGuardian.h). Arguments: the four values of XGetScreenSaver; stdin: the pipe.
#include "platform/KioskGuardian.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

namespace {

/// The X server of the session the program ran in (DISPLAY as the program had it).
class X11Desktop final : public znannia::DesktopLayer {
  public:
    bool restoreScreenSaver(const znannia::ScreenSaverSettings& saved) override {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false; // the session is gone, and its screen saver with it
        XSetScreenSaver(display, saved.timeout, saved.interval, saved.blanking, saved.exposures);
        XCloseDisplay(display); // flushes the request
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    const auto saved = znannia::parseGuardianArguments(argc, argv);
    if (!saved) {
        std::fputs("usage: znannia-kiosk-guardian TIMEOUT INTERVAL BLANKING EXPOSURES < pipe\n", stderr);
        return 2;
    }
    X11Desktop desktop;
    return znannia::runKioskGuardian(STDIN_FILENO, *saved, desktop);
}
