// Start-up of the main window to its first painted frame, and one application of the appearance
// settings per colour scheme, on the offscreen platform.
#include "BenchApp.h"

#include "config/DecorSettings.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/Fonts.h"
#include "shell/Appearance.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/StartUp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

using bench::app;

// A program folder with one test set and an appearance file asking for full screen.
const fs::path& programFolder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("znannia-bench-shell-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f / "Base_M" / "Set" / "Test");
        fs::create_directories(f / "Decor");
        DecorSettings d = startupDecorSettings(InstallSettings{}, "Set");
        d.fullScreen = true;
        WriteDecorSettings(f / "Decor" / "decorM.ini", d);
        return f;
    }();
    return folder;
}

void BM_FirstFrame(benchmark::State& state) {
    app();
    const QSize screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DesktopShell desktop;
    for (auto _ : state) {
        MainWindow::Options options;
        options.programFolder = programFolder();
        options.screen = [screen] { return screen; };
        options.endProcess = [] {};
        MainWindow window(desktop, options);
        const QImage frame = window.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FirstFrame)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_ApplyDecor(benchmark::State& state) {
    app();
    const auto scheme = ColourScheme(state.range(0));
    state.SetLabel(cp1251ToUtf8(decorName(scheme)));
    MainModel model;
    StartupInputs in;
    in.programFolder = programFolder();
    in.screenWidth = 1920;
    in.screenHeight = 1080;
    in.desktop = Image24(1920, 1080);
    StartUp(model, std::move(in));
    model.decor.diagramScheme = scheme;
    for (auto _ : state) {
        model.decor.diagramScheme = scheme;
        ApplyDecor(model);
        benchmark::DoNotOptimize(model.appearance.windowBackground.qimage().constBits());
    }
}
BENCHMARK(BM_ApplyDecor)->DenseRange(0, kColourSchemes - 1)->Unit(benchmark::kMillisecond);

// The help window as "?" opens it: the text formatted by role, the window coloured and shown, and
// its first frame painted (the target is 100 ms).
void BM_OpenHelp(benchmark::State& state) {
    app();
    const QSize screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DesktopShell desktop;
    MainWindow::Options options;
    // The title animation stays at its first frame: its steps would run among the measured ones.
    ManualTickSource title;
    options.titleTicks = &title;
    options.programFolder = programFolder();
    options.screen = [screen] { return screen; };
    options.endProcess = [] {};
    MainWindow window(desktop, options);
    window.show();
    HelpWindow& help = window.menu().helpWindow();
    for (auto _ : state) {
        window.menu().openHelp();
        const QImage frame = help.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        help.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHelp)->Args({800, 600})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace znannia
