// The run in the main window at 1920 x 1080: from a click on OK with an answer marked to the next
// task fully presented and painted (transition "Нема", its 15 steps included), on the offscreen
// platform. The run's timers are fired at once instead of waiting for their milliseconds, so the
// figure is the work the program does for one answer, not the timers' own 200 + 15 ms.
// Then the question window's transitions as the user meets them, at 1920 x 1080 and 3840 x 2160:
// one tick of each effect with the window's repaint, one frame of "Проявлення" (the keyed
// cross-fade shown in the window and repainted), and the whole "Проявлення" by the clock; last,
// the window's peak memory through its first screen and a run with transitions.
#include "BenchFolder.h"
#include "BenchMemory.h"
#include "BenchApp.h"
#include "BenchWindow.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/ImageOps.h"
#include "platform/gui/Painter.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "shell/Appearance.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <malloc.h>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 50;

using bench::app;

// A program folder with one Training test of 50 single-choice tasks with typeset options, and the
// given transition effect; a run left unfinished in one folder would be offered to the next window
// over it, so each window that starts runs gets a folder of its own (`owner`).
const fs::path& programFolder(TransitionEffect effect = TransitionEffect::None, const std::string& owner = "") {
    static std::map<std::pair<TransitionEffect, std::string>, fs::path> folders;
    fs::path& folder = folders[{effect, owner}];
    if (folder.empty()) folder = [effect, &owner] {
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
        return bench::writeProgramFolder(
            "run-" + std::to_string(int(effect)) + owner, tasks, [effect](DecorSettings& d) { d.transitionEffect = effect; },
            [](TestSettings& s) { s.personification = false; });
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
    // The title animation stays at its first frame: its steps would run among the measured ones.
    ManualTickSource title;
    MainWindow window(desktop, bench::windowOptions(programFolder(), screen, title));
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

// The main window shown at a screen size, with the given transition effect, before the run; the
// pictures it draws once its first frame is up are drawn before the run, as a pupil's run starts
// seconds after the program, not within its first turns of the event loop.
struct ShownWindow {
    DesktopShell desktop;
    ManualTickSource title; // the title animation stays at its first frame
    std::unique_ptr<MainWindow> window;

    ShownWindow(QSize screen, TransitionEffect effect, const std::string& owner = "") {
        window = std::make_unique<MainWindow>(desktop,
                                              bench::windowOptions(programFolder(effect, owner), screen, title));
        window->show();
        QCoreApplication::processEvents();
        for (int turn = 0; turn < 1000 && !window->model().startCard.built(); ++turn)
            QCoreApplication::processEvents();
    }
};

void screens(benchmark::internal::Benchmark* b, const std::vector<int>& effects) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
        for (const int e : effects) b->Args({w, h, e});
    b->ArgNames({"w", "h", "effect"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

// One tick of the presentation timer while the idle picture arrives, with the window's repaint:
// the mean over whole transitions (each restarted when it ends), the worst tick of the effect
// (worst_ms) and the worst closing tick, which also presents what comes next (closing_ms).
void BM_TransitionTickRepainted(benchmark::State& state) {
    app();
    ShownWindow shown(QSize(int(state.range(0)), int(state.range(1))), TransitionEffect(state.range(2)));
    RunController& run = shown.window->run();
    const QuestionTransition& t = shown.window->model().runPictures.transition;
    double worst = 0, closing = 0;
    for (auto _ : state) {
        if (!t.transitionActive()) {
            run.startIdleTransition();
            QCoreApplication::processEvents();
        }
        QElapsedTimer clock;
        clock.start();
        run.presentationTimer().fire();
        QCoreApplication::processEvents(); // the window painted
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        double& worstOfKind = t.transitionActive() ? worst : closing;
        worstOfKind = std::max(worstOfKind, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["closing_ms"] = closing * 1000;
}
BENCHMARK(BM_TransitionTickRepainted)->Apply([](benchmark::internal::Benchmark* b) {
    screens(b, {int(TransitionEffect::Tear), int(TransitionEffect::Dissolve), int(TransitionEffect::Blinds),
                int(TransitionEffect::None), int(TransitionEffect::DriveIn), int(TransitionEffect::Fall),
                int(TransitionEffect::Appear)});
});

// Every frame of a run's answer at a screen size, with the window's repaint, for one effect: the
// OK click, then each tick of the run's timers in the order they come (evaluation, the new task's
// transition step by step, the closing tick that presents it), each as a frame of its own. The
// mean frame and the worst (worst_ms), the worst step of the effect (effect_ms) and the worst
// closing tick (closing_ms). "Проявлення" is left out: its frames run in one blocking loop,
// measured by BM_FadeFrameRepainted.
void BM_TransitionWorstFrame(benchmark::State& state) {
    app();
    const QSize screen(int(state.range(0)), int(state.range(1)));
    ShownWindow shown(screen, TransitionEffect(state.range(2)),
                      "-frames-" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    MainWindow& window = *shown.window;
    RunController& run = window.run();
    const RunState& s = window.model().session.run;
    const QuestionTransition& t = window.model().runPictures.transition;
    PictureBox& ok = boxAt(window, window.model().layout.okButton);
    startRun(window);
    double worst = 0, effect = 0, closing = 0, total = 0;
    long long frames = 0;
    const auto frame = [&](const auto& work) {
        QElapsedTimer clock;
        clock.start();
        const bool stepped = work();
        QCoreApplication::processEvents(); // the window painted
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        if (stepped) {
            double& kind = t.transitionActive() ? effect : closing;
            kind = std::max(kind, seconds);
        }
        total += seconds;
        ++frames;
        return seconds;
    };
    for (auto _ : state) {
        if (!s.running || s.position > kTasks) startRun(window);
        run.answerAreaReleased(run.answers().windows().windowRect(1).center());
        QCoreApplication::processEvents();
        double answer = frame([&] {
            QTest::mouseClick(&ok, Qt::LeftButton, {}, QPoint(10, 10));
            return false;
        });
        for (;;) {
            RunTimer* next = nullptr;
            for (RunTimer* timer : {&run.presentationTimer(), &run.answerTimer(), &run.startTimer(), &run.gradeTimer()})
                if (timer->armed()) {
                    next = timer;
                    break;
                }
            if (!next) break;
            const bool stepping = next == &run.presentationTimer();
            answer += frame([&] {
                next->fire();
                return stepping;
            });
        }
        state.SetIterationTime(answer);
    }
    state.counters["frame_ms"] = frames ? total / double(frames) * 1000 : 0;
    state.counters["worst_ms"] = worst * 1000;
    state.counters["effect_ms"] = effect * 1000;
    state.counters["closing_ms"] = closing * 1000;
}
BENCHMARK(BM_TransitionWorstFrame)->Apply([](benchmark::internal::Benchmark* b) {
    screens(b, {int(TransitionEffect::Tear), int(TransitionEffect::Dissolve), int(TransitionEffect::Blinds),
                int(TransitionEffect::None), int(TransitionEffect::DriveIn), int(TransitionEffect::Fall),
                int(TransitionEffect::Appear)});
    b->Iterations(12);
});

// One frame of "Проявлення" as the window shows it: the keyed cross-fade of the question window
// between two pictures, handed to the window and repainted. The mean and the worst frame.
void BM_FadeFrameRepainted(benchmark::State& state) {
    app();
    ShownWindow shown(QSize(int(state.range(0)), int(state.range(1))), TransitionEffect::FadeIn);
    MainModel& m = shown.window->model();
    QuestionTransition& t = m.runPictures.transition;
    // The pictures of a fade: what the window shows and the next idle picture with its frame.
    Random random;
    random.seed(3);
    const Image24 before = m.controls[WindowControl::QuestionWindow];
    Image24 next(before.size(), kWhite);
    {
        Painter p(next);
        p.fillRect(QRect(QPoint(0, 0), before.size() / 2), Rgb{40, 90, 160});
    }
    t.StartTransition(before, next, random);
    const Image24 from = before, to = t.newPicture();
    const Rgb key = to.transparentColour();
    Image24 frame;
    double worst = 0;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        crossFade(from, to, ++i % QuestionTransition::kFadeFrames + 1, frame, key);
        ShowOnControl(m, WindowControl::QuestionWindow, frame);
        m.controls[WindowControl::QuestionWindow].setTransparent(true);
        QCoreApplication::processEvents(); // the window painted
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_FadeFrameRepainted)->Apply([](benchmark::internal::Benchmark* b) {
    screens(b, {int(TransitionEffect::FadeIn)});
    b->Args({800, 600, int(TransitionEffect::FadeIn)});
});

// The whole "Проявлення" of the idle picture, from the tick that starts it to its last frame
// shown: what the user waits, to be about a second at every screen size.
void BM_FadeWhole(benchmark::State& state) {
    app();
    ShownWindow shown(QSize(int(state.range(0)), int(state.range(1))), TransitionEffect::FadeIn);
    RunController& run = shown.window->run();
    for (auto _ : state) {
        run.startIdleTransition();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        run.presentationTimer().fire();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_FadeWhole)
    ->Args({800, 600})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->ArgNames({"w", "h"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The memory the main window takes at its peak, as the user meets it: from before the window is
// made, through its first screen and a run through the first tasks of the test, each answered
// and the next one brought by the transition, painted. Counted above what the process held
// before (the libraries and the application object).
void BM_RunPeakMemory(benchmark::State& state) {
    app();
    const QSize screen(int(state.range(0)), int(state.range(1)));
    const TransitionEffect effect = TransitionEffect(state.range(2));
    const std::string folder = "peak-" + std::to_string(screen.width());
    programFolder(effect, folder);
    constexpr int kAnswered = 8;
    for (auto _ : state) {
        ::malloc_trim(0); // what an earlier window freed is not counted as held
        const long before = bench::statusKb("VmRSS");
        bench::resetPeakMemory();
        {
            ShownWindow shown(screen, effect, folder);
            MainWindow& window = *shown.window;
            RunController& run = window.run();
            PictureBox& ok = boxAt(window, window.model().layout.okButton);
            startRun(window);
            QCoreApplication::processEvents();
            for (int k = 0; k < kAnswered; ++k) {
                run.answerAreaReleased(run.answers().windows().windowRect(1).center());
                QCoreApplication::processEvents();
                QTest::mouseClick(&ok, Qt::LeftButton, {}, QPoint(10, 10));
                while (run.settle(1) > 0)
                    QCoreApplication::processEvents(); // every step of the transition painted
            }
            state.counters["peak_MB"] = double(bench::statusKb("VmHWM") - before) / 1024.0;
        }
    }
}
BENCHMARK(BM_RunPeakMemory)
    ->Args({1920, 1080, int(TransitionEffect::Tear)})
    ->Args({3840, 2160, int(TransitionEffect::Tear)})
    ->Args({3840, 2160, int(TransitionEffect::FadeIn)})
    ->ArgNames({"w", "h", "effect"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace znannia
