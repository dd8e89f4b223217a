#pragma once
// Whether a window system is reachable before the application object is made: Qt aborts in the
// application's constructor when it cannot connect, which tells a user setting up a classroom
// machine nothing. The programs that only draw into files run on Qt's offscreen platform instead.
#include <optional>
#include <string>

namespace znannia::display {

/// Null when the program can open its windows (a Wayland or X11 display answers, or the user
/// chose a Qt platform); otherwise the message to print, saying how to run the program.
std::optional<std::string> missingDisplayMessage(const std::string& programPath);

/// Makes the next application object draw offscreen, whatever DISPLAY says; call before it.
void useOffscreenPlatform();

} // namespace znannia::display
