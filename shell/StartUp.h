#pragma once
// The start-up sequence of the main window: folders, settings, picture list, scale factors and
// layout, and the first screen. The window runs it while it is created, before any other window
// exists, and applies its outcome (geometry, kiosk mode, controls).
#include "platform/gui/Image24.h"
#include "shell/MainModel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia {

/// What start-up measures of the system.
struct StartupInputs {
    std::filesystem::path programFolder; // the current directory
    int screenWidth = 800;
    int screenHeight = 600;
    Image24 desktop; // the whole screen as it was before the windows showed
    std::vector<std::string> installedFonts;
};

/// Creates Decor, Decor/Fon1 and Decor/Fon2 where they are missing (a failure is ignored: the
/// defaults serve) and makes Decor/config_M.ini writable again when it is there.
void PrepareProgramFolder(const std::filesystem::path& programFolder);

/// The start-up sequence: resets the flags, fills the picture list, reads the installation file
/// and the appearance settings, decides the window mode and the scale factors, lays out the
/// controls, builds the scheme texture and, unless the program background is "Прозорий" (whose
/// screen is built on the first paint), the first screen; then shows the test set's name and
/// asks for the Ukrainian keyboard layout.
void StartUp(MainModel& model, StartupInputs inputs);

/// Keeps the desktop as it was before the windows showed: whole, and its top-left corner as the
/// "leave" thumbnail.
void TakeDesktopPicture(MainModel& model, Image24 desktop);

/// The first screen: the appearance applied, the start music, the title's zoom frames (the first
/// shown), the button pictures, the question and answer backgrounds, the buttons idle and the key
/// face. Run by StartUp, or by the first paint when the
/// start was deferred.
void BuildFirstScreen(MainModel& model);

/// The deferred first paint of "Прозорий": takes the window's area of the desktop as the
/// see-through background, then builds the first screen. Does nothing unless the start is
/// deferred.
void DeferredFirstPaint(MainModel& model);

} // namespace znannia
