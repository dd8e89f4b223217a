#pragma once
// What the screenshot programs share: `PROGRAM_FOLDER OUT_FOLDER` on the command line, the
// application on the offscreen platform with the program's fonts, and a copy of the program
// folder whose appearance file asks for full screen, so that 1920 x 1080 shows the window at the
// screen's scale (nothing is written into the original); the title animation played at once on
// a manual Timer9, for the programs that use the menu.
#include "config/DecorSettings.h"
#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "shell/MainWindow.h"
#include "shell/RunController.h"
#include "shell/TitleScreen.h"

#include <QApplication>
#include <QSize>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace znannia::review {

/// Shoots at 800 x 600 and at 1920 x 1080: `shoot(programFolder, outFolder, screen)` returns the
/// number of shots that failed. Returns the program's exit code.
inline int runFullScreenShots(
    int argc, char** argv, const char* program,
    const std::function<int(const std::filesystem::path&, const std::filesystem::path&, QSize)>& shoot) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER OUT_FOLDER\n", program);
        return 2;
    }
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    const fs::path folder = out / "program";
    fs::remove_all(folder);
    fs::copy(fs::absolute(argv[1]), folder, fs::copy_options::recursive);
    DecorSettings decor = startupDecorSettings(InstallSettings{}, utf8ToCp1251(FindDefaultTestSet(folder)));
    ReadDecorSettings(folder / "Decor" / "decorM.ini", decor, true);
    decor.fullScreen = true;
    WriteDecorSettings(folder / "Decor" / "decorM.ini", decor);
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)})
        failures += shoot(folder, out, screen);
    fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}

/// The options every shooting window starts with: its program folder and screen, no end of the
/// process, and the random generator pinned before anything is drawn, so that every run of a
/// review draws the same pictures.
inline MainWindow::Options shotWindowOptions(const std::filesystem::path& programFolder, QSize screen) {
    MainWindow::Options options;
    options.programFolder = programFolder;
    options.screen = [screen] { return screen; };
    options.endProcess = [] {};
    options.randomSeed = 1;
    return options;
}

/// The question window's first transition and the title animation, played at once on the
/// window's manual Timer9 up to the step that makes the menu available.
inline void playTitleToMenus(MainWindow& window, ManualTickSource& title) {
    window.run().settle();
    for (int tick = 0; tick <= kTitleLastStep && window.model().shell.titleStep <= kTitleMenusStep; ++tick)
        title.advance(title.intervalMs());
}

} // namespace znannia::review
