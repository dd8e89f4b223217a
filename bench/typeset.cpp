// The typesetter's costs: fitting a long marked-up question into the question window at the design
// size, full screen at 1920 x 1080 and at 3840 x 2160, and the measure-only calls with which the
// answer layout finds a common size for seven option rows.
#include "BenchApp.h"

#include "content/typeset/RenderTaskText.h"

#include "platform/Cp1251.h"
#include "platform/Scaling.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace znannia;

namespace {

// About 400 characters with fractions, scripts, a root, escapes and style toggles.
std::string question() {
    const std::string q = utf8ToCp1251(
        "Обчисліть ¤значення виразу {3x+1\\x-2} при x = 4, якщо відомо, що #3x+4# більше за "
        "H[2]SO[4], а кут `a дорівнює `p/6. Знайдіть також {a+b\\2}, де a]2[+b]2[ = c]2[ і c>=5. "
        "Відповідь запишіть у вигляді десяткового дробу з точністю до сотих; врахуйте, що функція "
        "y = x]2[ - 4x + 3 має два корені, а система {x+y=7^x-y=1} має єдиний розв'язок. "
        "Чому дорівнює сума коренів рівняння та скільки розв'язків має нерівність?");
    return q;
}

const std::array<std::string, 7> kOptions = {
    utf8ToCp1251("{1\\2}"),         utf8ToCp1251("x]2[ + 1"),           utf8ToCp1251("#3x#"),
    utf8ToCp1251("`a + `b = `p"),   utf8ToCp1251("Жодна з відповідей"), utf8ToCp1251("H[2]O + CO[2]"),
    utf8ToCp1251("¤Правильно все"),
};

// The question window of the design grid (352 x 192) on a screen, scaled as the main window
// scales it: by the screen's width and height over 800 x 600.
struct Screen {
    int width;
    int height;
    int slotWidth() const { return ScaleFactors{width / double(kDesignWidth), 1, 1}.sx(352); }
    int slotHeight() const { return ScaleFactors{1, height / double(kDesignHeight), 1}.sy(192); }
};
constexpr Screen kDesign{800, 600};
constexpr Screen kFullHd{1920, 1080};
constexpr Screen kUhd{3840, 2160};

// `cold`: the glyph cache emptied before every fit, as on the first render at a new size.
void fitQuestion(benchmark::State& state, Screen screen, bool cold = false) {
    bench::app();
    const int width = screen.slotWidth();
    const int height = screen.slotHeight();
    Image24 background(width, height, Rgb(250, 240, 210));
    SlotBackdrop backdrop;
    backdrop.question = &background;
    TypesetState typeset;
    const std::string text = question();
    TaskTextRequest r;
    r.text = text;
    r.width = width;
    r.height = height;
    r.startSize = kTextStartSize;
    int unit = 0;
    for (auto _ : state) {
        if (cold) typeset.glyphs.clear();
        unit = RenderTaskText(typeset, backdrop, r).unit;
        benchmark::DoNotOptimize(unit);
    }
    state.counters["u"] = unit;
    state.counters["chars"] = static_cast<double>(text.size());
    state.counters["w"] = width;
    state.counters["h"] = height;
}

// The first fit at a size the program has not drawn text at yet: the glyph cache empty and Qt's own
// fonts at that size not made either. Qt keeps its fonts per thread, so every fit runs on a thread
// of its own; only the fit is timed.
void fitQuestionAtNewSize(benchmark::State& state, Screen screen) {
    bench::app();
    const int width = screen.slotWidth();
    const int height = screen.slotHeight();
    Image24 background(width, height, Rgb(250, 240, 210));
    SlotBackdrop backdrop;
    backdrop.question = &background;
    const std::string text = question();
    TaskTextRequest r;
    r.text = text;
    r.width = width;
    r.height = height;
    r.startSize = kTextStartSize;
    int unit = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::thread fit([&] {
            TypesetState typeset;
            typeset.bitmaps.create(r.slot, width, height);
            const auto start = std::chrono::steady_clock::now();
            unit = RenderTaskText(typeset, backdrop, r).unit;
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        fit.join();
        state.SetIterationTime(seconds);
    }
    state.counters["u"] = unit;
}

// The fitting loop alone (both passes, no painting).
void layoutQuestion(benchmark::State& state, Screen screen) {
    const PreparedText text = prepareTaskText(question(), nullptr);
    int unit = 0;
    for (auto _ : state) {
        unit = fitTaskText(text, screen.slotWidth(), screen.slotHeight(), kTextStartSize, false).unit;
        benchmark::DoNotOptimize(unit);
    }
    state.counters["u"] = unit;
}

void BM_MeasureSevenOptionRows(benchmark::State& state) {
    bench::app();
    TypesetState typeset;
    SlotBackdrop backdrop;
    TaskTextRequest r;
    r.width = 315; // the answer windows of a seven-option task on the design base
    r.height = 75;
    r.draw = false;
    r.rowCount = 7;
    int smallest = 0;
    for (auto _ : state) {
        smallest = 1 << 20;
        for (int i = 0; i < 7; ++i) {
            r.text = kOptions[static_cast<std::size_t>(i)];
            r.slot = slot::kFirstOption + i;
            smallest = std::min(smallest, RenderTaskText(typeset, backdrop, r).unit);
        }
        benchmark::DoNotOptimize(smallest);
    }
    state.counters["u"] = smallest;
}

} // namespace

// The question benchmarks at each screen size, named BM_<what><width>x<height>[Cold|NewSize]
// (the fitting loop alone is timed at the two smaller sizes).
const bool kQuestionBenchmarks = [] {
    for (const Screen screen : {kDesign, kFullHd, kUhd}) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        if (screen.width < kUhd.width)
            benchmark::RegisterBenchmark(("BM_LayoutQuestion" + size).c_str(), layoutQuestion, screen)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FitQuestion" + size).c_str(), fitQuestion, screen, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FitQuestion" + size + "Cold").c_str(), fitQuestion, screen, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FitQuestion" + size + "NewSize").c_str(), fitQuestionAtNewSize, screen)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
BENCHMARK(BM_MeasureSevenOptionRows)->Unit(benchmark::kMicrosecond);
