// The petal diagram, the clock and the transition effects at the design size (800 x 600) and at
// full HD (1920 x 1080: scales 2.4 and 1.8): one refresh of the diagram after a drawing operation
// (a petal fill, then the composition over the background and the 3 x 3 reduction), the turning
// sign's frame, a second of the clock, and one step of each transition effect.
#include "BenchApp.h"

#include "platform/Random.h"
#include "platform/gui/ImageOps.h"
#include "results/ui/FlowerDiagram.h"
#include "results/ui/QuestionTransition.h"
#include "results/ui/ResultDisplays.h"
#include "run/ui/RunClock.h"

#include <benchmark/benchmark.h>

#include <numbers>

using namespace znannia;

namespace {

using bench::app;

ScaleFactors scaleFor(const benchmark::State& state) {
    return state.range(0) == 0 ? ScaleFactors{} : ScaleFactors{2.4, 1.8, 1.8};
}

void screens(benchmark::internal::Benchmark* b) {
    b->ArgName("fullHD")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

// A textured background: a pattern with detail in every pixel, so no block is skipped cheaply.
Image24 noisyPattern(QSize size) {
    Image24 pattern(size);
    Random random;
    random.pin(1);
    for (int y = 0; y < size.height(); ++y) {
        Image24::Pixel* row = pattern.scanline(y);
        for (int x = 0; x < size.width(); ++x)
            row[x] = Rgb(255, 128 + random.uniform(0, 60), y * 255 / size.height()).pixel();
    }
    return pattern;
}

void prepare(FlowerDiagram& d, const ScaleFactors& s, int tasks) {
    app();
    const QSize box(s.sx(227), s.sy(165));
    d.setLayout(box, s);
    const Image24 pattern = noisyPattern(box * 3);
    d.setBackground(Image24(box, Rgb(90, 90, 90)), &pattern);
    FlowerDiagram::RefreshBatch batch(d);
    d.DrawFlower(tasks, tasks / 2, false);
    d.DrawModeSign(WorkMode::Training, 0);
    ShowRunningResult(d, 20, 7, false, 0);
}

void BM_DiagramRefreshAfterPetalFill(benchmark::State& state) {
    FlowerDiagram d;
    prepare(d, scaleFor(state), 20);
    int k = 0;
    for (auto _ : state) {
        d.MarkPetal(k % 20 + 1, k % 2 ? kPetalAnsweredColour : kPetalChosenColour); // fill and refresh
        ++k;
        benchmark::DoNotOptimize(d.picture().scanline(0));
    }
}
BENCHMARK(BM_DiagramRefreshAfterPetalFill)->Apply(screens);

void BM_DiagramRunningResult(benchmark::State& state) {
    FlowerDiagram d;
    prepare(d, scaleFor(state), 20);
    int k = 0;
    for (auto _ : state)
        ShowRunningResult(d, 20, ++k % 19 + 1, false, 0);
}
BENCHMARK(BM_DiagramRunningResult)->Apply(screens);

void BM_DiagramWholeFlower(benchmark::State& state) {
    FlowerDiagram d;
    prepare(d, scaleFor(state), 50);
    for (auto _ : state)
        d.DrawFlower(50, 25, false);
}
BENCHMARK(BM_DiagramWholeFlower)->Apply(screens);

void BM_TurningSignFrame(benchmark::State& state) {
    FlowerDiagram d;
    prepare(d, scaleFor(state), 20);
    double angle = 2 * std::numbers::pi;
    for (auto _ : state) {
        angle += std::numbers::pi / 16;
        d.TurnModeSign(WorkMode::ControlWork, 0, angle, {Rgb(128, 100, 255), kNavy});
    }
}
BENCHMARK(BM_TurningSignFrame)->Apply(screens);

RunClock preparedClock(const ScaleFactors& s) {
    app();
    RunClock clock;
    clock.setLayout(QSize(s.sx(100), s.sy(100)), s);
    clock.setBackground(Image24(s.sx(100), s.sy(100), Rgb(90, 90, 90)));
    clock.setTimeLimit(30);
    return clock;
}

void BM_ClockSecond(benchmark::State& state) {
    RunClock clock = preparedClock(scaleFor(state));
    clock.DrawClock(0, true);
    int second = 1;
    for (auto _ : state) {
        clock.DrawClock(second, true);
        second = second % 59 + 1; // never a full minute
    }
}
BENCHMARK(BM_ClockSecond)->Apply(screens);

void BM_ClockFullMinute(benchmark::State& state) {
    RunClock clock = preparedClock(scaleFor(state));
    int minute = 0;
    for (auto _ : state)
        clock.DrawClock(60 * (++minute % 30), true);
}
BENCHMARK(BM_ClockFullMinute)->Apply(screens);

// One tick of an effect, averaged over whole transitions (each restarted when it ends).
void BM_TransitionStep(benchmark::State& state) {
    app();
    const ScaleFactors s = scaleFor(state);
    const auto effect = TransitionEffect(state.range(1));
    const QSize size(s.sx(352), s.sy(192));
    Random random;
    random.pin(2);
    QuestionTransition t;
    t.setSettings({effect, s, {}});
    Image24 area = noisyPattern(size);
    const Image24 next = noisyPattern(size);
    for (auto _ : state) {
        if (!t.transitionActive()) {
            state.PauseTiming();
            t.StartTransition(area, next, random);
            state.ResumeTiming();
        }
        t.TransitionStep(area);
    }
    static const char* const kNames[] = {"tear", "dissolve", "blinds", "none", "drive-in", "fall", "appear"};
    state.SetLabel(kNames[state.range(1)]);
}
BENCHMARK(BM_TransitionStep)
    ->ArgNames({"fullHD", "effect"})
    ->ArgsProduct({{0, 1},
                   {int(TransitionEffect::Tear), int(TransitionEffect::Dissolve),
                    int(TransitionEffect::Blinds), int(TransitionEffect::None),
                    int(TransitionEffect::DriveIn), int(TransitionEffect::Fall),
                    int(TransitionEffect::Appear)}})
    ->Unit(benchmark::kMicrosecond);

// "Проявлення" blocks for its second; what a frame costs is its cross-fade, the keyed one the
// question window shows (its corner frame's colour stays the key through the fade).
void BM_FadeFrame(benchmark::State& state) {
    const ScaleFactors s = scaleFor(state);
    const QSize size(s.sx(352), s.sy(192));
    const Image24 from = noisyPattern(size), to = noisyPattern(size);
    const Rgb key = to.transparentColour();
    Image24 out;
    int i = 0;
    for (auto _ : state)
        crossFade(from, to, ++i % 99 + 1, out, key);
}
BENCHMARK(BM_FadeFrame)->ArgName("fullHD")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
