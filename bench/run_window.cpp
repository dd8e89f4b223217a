// The run in the main window at 1920 x 1080: from a click on OK with an answer marked to the next
// task fully presented and painted (transition "Нема", its 15 steps included), on the offscreen
// platform. The run's timers are fired at once instead of waiting for their milliseconds, so the
// figure is the work the program does for one answer, not the timers' own 200 + 15 ms.
#include "BenchApp.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/Fonts.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <QApplication>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 50;

using bench::app;

// A program folder with one Training test of 50 single-choice tasks with typeset options.
const fs::path& programFolder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("znannia-bench-run-" + std::to_string(::getpid()));
        fs::remove_all(f);
        const fs::path test = f / "Base_M" / "Set" / "Test";
        fs::create_directories(test);
        fs::create_directories(f / "Decor");
        DecorSettings d = startupDecorSettings(InstallSettings{}, "Set");
        d.fullScreen = true;
        d.transitionEffect = TransitionEffect::None;
        WriteDecorSettings(f / "Decor" / "decorM.ini", d);
        std::vector<ComposedTask> tasks;
        for (int i = 1; i <= kTasks; ++i) {
            ComposedTask t;
            t.question =
                utf8ToCp1251("Обчисліть {1\\" + std::to_string(i + 1) + "} + {1\\3} і позначте відповідь.");
            for (const char* o : {"{5\\6}", "{2\\5}", "x]2[ + 1", "#2 16# − 1"})
                t.options.push_back(utf8ToCp1251(o));
            t.correct = {1};
            tasks.push_back(t);
        }
        Random random;
        random.seed(1);
        const InstallSettings install;
        std::ofstream(test / "test.txt", std::ios::binary)
            << composeTestFile("Bench", tasks, install, random).bytes;
        TestSettings settings = defaultTestSettings(kTasks, install);
        settings.personification = false;
        WriteTestSettings(test, settings, kTasks, install);
        return f;
    }();
    return folder;
}

PictureBox& boxAt(MainWindow& window, const Box& b) {
    for (PictureBox* p : window.findChildren<PictureBox*>())
        if (p->geometry() == toQRect(b)) return *p;
    std::abort();
}

void startRun(MainWindow& window) {
    MainModel& m = window.model();
    RunController& run = window.run();
    OpenTestInWindow(m, "Test");
    run.startIdleTransition();
    run.settle();
    run.okPressed();
    run.settle();
    run.clockTimer().fire(); // answers are taken from the first second on
}

void BM_OkToNextTaskPresented(benchmark::State& state) {
    app();
    DesktopShell desktop;
    const QSize screen(1920, 1080);
    MainWindow::Options options;
    // The title animation stays at its first frame: its steps would run among the measured ones.
    ManualTickSource title;
    options.titleTicks = &title;
    options.programFolder = programFolder();
    options.screen = [screen] { return screen; };
    options.endProcess = [] {};
    options.showMessage = [](const QString&) {};
    options.manualRunTimers = true;
    MainWindow window(desktop, options);
    window.show();
    QCoreApplication::processEvents();
    RunController& run = window.run();
    const RunState& s = window.model().session.run;
    PictureBox& ok = boxAt(window, window.model().layout.okButton);
    startRun(window);
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.running || s.position > kTasks) startRun(window);
        run.answerAreaReleased(run.answers().windows().windowRect(1).center());
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const int before = s.position;
        QTest::mouseClick(&ok, Qt::LeftButton, {}, QPoint(10, 10));
        run.settle();
        QCoreApplication::processEvents(); // the windows painted
        if (s.position == before && s.running) state.SkipWithError("the next task was not presented");
    }
}
BENCHMARK(BM_OkToNextTaskPresented)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace znannia
