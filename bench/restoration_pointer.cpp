// One step of a restoration task's pointer in the main window, full screen at 1920 x 1080 and
// 3840 x 2160 on the offscreen platform: the pointer timer's tick (the turning cog of Training
// drawn anew, the place it left restored) and the window's repaint of the part that changed. The
// pointer walks along the rows of a grid with twelve gaps; at each gap the pupil's symbol is given
// outside the timing and the next walk begins.
#include "BenchFolder.h"
#include "BenchApp.h"
#include "BenchWindow.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "shell/MainWindow.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 20;

// Two gaps a row, far apart: the pointer walks eleven cells, then starts the next row.
constexpr int kGapCells[] = {3, 14, 18, 29, 33, 44, 48, 59, 63, 74, 78, 89};

const fs::path& programFolder() {
    static const fs::path folder = [] {
        std::vector<ComposedTask> tasks;
        for (int i = 1; i <= kTasks; ++i) {
            ComposedTask t;
            t.format = TaskFormat::Restoration;
            t.question = utf8ToCp1251("Відновіть рівняння " + std::to_string(i) + ".");
            t.cells = "2H2+O2=2H2O    CH4+2O2=CO2+2H2O" + std::string(30, ' ') + "NaOH+HCl=NaCl+H2O";
            for (int cell : kGapCells)
                t.restorationGaps.push_back({cell, 'a', 0});
            t.palette = "a1234HOC";
            tasks.push_back(t);
        }
        return bench::writeProgramFolder(
            "pointer", tasks,
            [](DecorSettings& d) {
                d.transitionEffect = TransitionEffect::None;
                d.pointerSpeed = 1;
                d.onScreenKeyboard = true;
            },
            [](TestSettings& s) {
                s.personification = false;
                s.workMode = static_cast<std::int32_t>(WorkMode::Training);
                s.timeLimit = 90;
            });
    }();
    return folder;
}

void settleBesidesPointer(RunController& run) {
    while (run.presentationTimer().fire() || run.answerTimer().fire() || run.startTimer().fire() ||
           run.gradeTimer().fire()) {
    }
}

void startRun(MainWindow& window) {
    MainModel& m = window.model();
    RunController& run = window.run();
    OpenTestInWindow(m, "Test");
    run.startIdleTransition();
    settleBesidesPointer(run);
    run.okPressed();
    settleBesidesPointer(run);
    run.clockTimer().fire();
}

/// The pointer rests at a gap: its symbol is clicked and the next walk begins (or the next task).
void nextWalk(MainWindow& window) {
    RunController& run = window.run();
    const Session& s = window.model().session;
    if (!s.run.running || s.run.position > kTasks) {
        startRun(window);
        return;
    }
    if (s.run.answerComplete) {
        run.okPressed();
        settleBesidesPointer(run);
        return;
    }
    const SymbolKeyboardLayout& keys = run.restoration().board().keyboard();
    run.answerAreaReleased(keys.keys.front().rect.center());
    settleBesidesPointer(run);
}

void BM_PointerStep(benchmark::State& state) {
    bench::app();
    DesktopShell desktop;
    const QSize screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The title animation stays at its first frame: its steps would run among the measured ones.
    ManualTickSource title;
    MainWindow window(desktop, bench::windowOptions(programFolder(), screen, title));
    window.show();
    QCoreApplication::processEvents();
    RunController& run = window.run();
    RunTimer& pointer = run.restoration().pointerTimer();
    startRun(window);
    QCoreApplication::processEvents();
    int steps = 0;
    for (auto _ : state) {
        while (!pointer.armed()) {
            state.PauseTiming();
            nextWalk(window);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        pointer.fire();
        QCoreApplication::processEvents(); // the changed part of the answer area repainted
        ++steps;
    }
    if (steps == 0) state.SkipWithError("the pointer never moved");
}
BENCHMARK(BM_PointerStep)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

} // namespace
} // namespace znannia
