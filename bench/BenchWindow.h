#pragma once
// The main window as the window benchmarks drive it: over a program folder of the benchmark's,
// at a chosen screen size, with the run's timers fired by the benchmark and no message boxes.
#include "platform/TickSource.h"
#include "shell/MainWindow.h"

#include <QSize>

#include <filesystem>

namespace znannia::bench {

/// The options of such a window; the title animation ticks on `title` (held at its first frame
/// unless the benchmark advances it, so that its steps do not run among the measured ones).
inline MainWindow::Options windowOptions(const std::filesystem::path& folder, QSize screen,
                                         ManualTickSource& title) {
    MainWindow::Options options;
    options.titleTicks = &title;
    options.programFolder = folder;
    options.screen = [screen] { return screen; };
    options.endProcess = [] {};
    options.showMessage = [](const QString&) {};
    options.manualRunTimers = true;
    return options;
}

} // namespace znannia::bench
