// The title animation in the real main window, as the pupil sees it: every step of Timer9 with
// the repaint it causes (the worst step is the figure, not the mean: the target is 16 ms at
// 1920 x 1080), and every frame of the start card's cross-fade with its repaint. The first pass
// runs with cold caches (the fonts of the arch at their size, the first pictures); the worst step
// of all passes is reported, and the worst of the passes after the first beside it. Each time is
// taken twice: on the wall clock, and as the processor time of the window's thread, which other
// programs on a busy machine do not inflate (the reported time is the latter).
#include "BenchApp.h"

#include "config/DecorSettings.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "shell/MainWindow.h"
#include "shell/RunController.h"
#include "shell/TitleAnimation.h"
#include "shell/TitleScreen.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The time something took, on the wall and on the thread (milliseconds).
struct Took {
    double wall = 0, cpu = 0;
};

template <class F> Took timed(F&& f) {
    const auto start = Clock::now();
    const double cpu = threadMs();
    f();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), threadMs() - cpu};
}

// The worst of many times, and where it was.
struct Worst {
    void add(const Took& t, int at, bool warm) {
        if (t.cpu > cpu) cpu = t.cpu, cpuAt = at;
        wall = std::max(wall, t.wall);
        if (warm) warmCpu = std::max(warmCpu, t.cpu);
        total += t.cpu;
        ++count;
    }
    void report(benchmark::State& state, const char* where) const {
        state.counters["worst_cpu_ms"] = cpu;
        state.counters[where] = cpuAt;
        state.counters["worst_wall_ms"] = wall;
        state.counters["worst_warm_cpu_ms"] = warmCpu;
        state.counters["mean_cpu_ms"] = total / std::max(count, 1);
    }
    double cpu = 0, wall = 0, warmCpu = 0, total = 0;
    int cpuAt = 0, count = 0;
};

// A program folder with one test set, full screen, the given transition effect.
fs::path programFolder(TransitionEffect effect) {
    const fs::path f = fs::temp_directory_path() / ("znannia-bench-title-" + std::to_string(::getpid()) +
                                                    "-" + std::to_string(static_cast<int>(effect)));
    fs::remove_all(f);
    fs::create_directories(f / "Base_M" / "Set" / "Test");
    fs::create_directories(f / "Decor");
    DecorSettings d = startupDecorSettings(InstallSettings{}, "Set");
    d.fullScreen = true;
    d.transitionEffect = effect;
    WriteDecorSettings(f / "Decor" / "decorM.ini", d);
    return f;
}

// 800 x 600, full HD and 4K; each pass's worst time is the time of that pass.
void onEveryScreen(benchmark::internal::Benchmark* b) {
    b->Args({800, 600})->Args({1920, 1080})->Args({3840, 2160});
    b->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}

struct TitleBench {
    explicit TitleBench(QSize screen, TransitionEffect effect) : folder(programFolder(effect)) {
        bench::app();
        MainWindow::Options options;
        options.programFolder = folder;
        options.screen = [screen] { return screen; };
        options.endProcess = [] {};
        options.showMessage = [](const QString&) {};
        options.manualRunTimers = true;
        options.titleTicks = &ticks;
        options.titleFadeMs = 0;
        window = std::make_unique<MainWindow>(desktop, options);
        window->show();
        QCoreApplication::processEvents();
        window->run().settle(); // the announcement's transition, whose end starts the title
    }
    ~TitleBench() {
        window.reset();
        fs::remove_all(folder);
    }

    MainModel& model() { return window->model(); }

    // The title as the first screen leaves it, waiting for the first transition's end.
    void restart() {
        MainModel& m = model();
        m.title = TitleState();
        m.shell.titleStep = kTitleArmed;
        BuildZoomFrames(m);
        QCoreApplication::processEvents();
        window->title().transitionEnded();
    }

    // One tick of Timer9 and the repaint it causes.
    Took step() {
        return timed([this] {
            ticks.advance(ticks.intervalMs());
            QCoreApplication::processEvents();
        });
    }

    fs::path folder;
    DesktopShell desktop;
    ManualTickSource ticks;
    std::unique_ptr<MainWindow> window;
};

// Every step from 1 to 57 and the waving once more round (50 to 57). The start card is shown at
// once ("Нема"): its cross-fade is a loop of its own, measured frame by frame below.
void BM_TitleStep(benchmark::State& state) {
    TitleBench b(QSize(int(state.range(0)), int(state.range(1))), TransitionEffect::None);
    Worst worst;
    bool warm = false;
    for (auto _ : state) {
        b.restart();
        double iterationWorst = 0;
        for (int tick = 0; tick < kTitleLastStep + 8; ++tick) {
            const int number = b.model().shell.titleStep;
            const Took t = b.step();
            worst.add(t, number, warm);
            iterationWorst = std::max(iterationWorst, t.cpu);
        }
        if (b.model().shell.titleStep < kTitleFirstWave)
            state.SkipWithError("the title did not reach its waving");
        state.SetIterationTime(iterationWorst / 1000);
        warm = true;
    }
    worst.report(state, "worst_step");
}
BENCHMARK(BM_TitleStep)->Apply(onEveryScreen);

// The start card's cross-fade: every one of its 99 frames with its repaint.
void BM_StartCardFadeFrame(benchmark::State& state) {
    TitleBench b(QSize(int(state.range(0)), int(state.range(1))), TransitionEffect::None);
    b.restart();
    for (int tick = 0; tick < 4; ++tick)
        b.step(); // the start card is built at step 3
    Worst worst;
    bool warm = false;
    for (auto _ : state) {
        StartCardFade fade(b.model());
        double iterationWorst = 0;
        for (int i = 1; i <= kStartCardFadeFrames; ++i) {
            const Took t = timed([&] {
                fade.frame(i);
                QCoreApplication::processEvents();
            });
            worst.add(t, i, warm);
            iterationWorst = std::max(iterationWorst, t.cpu);
        }
        state.SetIterationTime(iterationWorst / 1000);
        warm = true;
    }
    worst.report(state, "worst_frame");
}
BENCHMARK(BM_StartCardFadeFrame)->Apply(onEveryScreen);

// The title's share of building the first screen: the first zoom frame of the logo.
void BM_BuildZoomFrames(benchmark::State& state) {
    TitleBench b(QSize(int(state.range(0)), int(state.range(1))), TransitionEffect::None);
    for (auto _ : state) {
        BuildZoomFrames(b.model());
        benchmark::DoNotOptimize(b.model().title.zoomFrames.back().picture.scanline(0));
    }
}
BENCHMARK(BM_BuildZoomFrames)
    ->Args({800, 600})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace znannia
