/*
 * Decides from environment variables, and from a trial X11 connection only when DISPLAY alone is
 * set, whether to return nothing or a Ukrainian and English message with an xvfb-run command
 * ending in the caller's program path.
 */
#include "platform/gui/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace znannia::display {

namespace {

// An empty value counts as unset, so DISPLAY="" gives the first message without a connection
// attempt.
bool hasValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool x11DisplayAnswers() {
    // A null name makes Xlib read DISPLAY.
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) return false;
    XCloseDisplay(connection);
    return true;
}

} // namespace

std::optional<std::string> missingDisplayMessage(const std::string& programPath) {
    // A platform chosen by the user (offscreen, vnc, eglfs...) is theirs to get right.
    if (hasValue("QT_QPA_PLATFORM") || hasValue("WAYLAND_DISPLAY")) return std::nullopt;
    std::string reason;
    if (!hasValue("DISPLAY")) {
        reason = "Немає графічного сеансу: змінні DISPLAY і WAYLAND_DISPLAY не задано.";
    } else if (!x11DisplayAnswers()) {
        // getenv cannot return null here, because the first branch has taken that case.
        reason = std::string("Дисплей ") + std::getenv("DISPLAY") + " не відповідає.";
    } else {
        return std::nullopt;
    }
    return reason +
           "\nЗнання — програма з вікном: запустіть її на робочому столі або, на машині без нього,"
           "\nпід віртуальним дисплеєм (пакет xvfb, його ставить scripts/install-deps):\n\n"
           "    xvfb-run -a -s \"-screen 0 1920x1080x24\" " +
           programPath +
           "\n\nNo display: DISPLAY and WAYLAND_DISPLAY are not set or do not answer; run the program "
           "on a desktop or under xvfb-run as shown above.\n";
}

// The final 1 replaces a value already set; missingDisplayMessage then returns null.
void useOffscreenPlatform() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace znannia::display
