// The typesetter's costs: fitting a long marked-up question into the question window at two screen
// scales, and the measure-only calls with which the answer layout finds a common size for seven
// option rows.
#include "BenchApp.h"

#include "content/typeset/RenderTaskText.h"

#include "platform/Cp1251.h"
#include "platform/Rounding.h"

#include <benchmark/benchmark.h>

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

// `cold`: every character drawn afresh, as on the first render of a new size.
void fitQuestion(benchmark::State& state, double scale, bool cold = false) {
    bench::app();
    const int width = nearest(352 * scale);
    const int height = nearest(192 * scale);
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
}

// The fitting loop alone (both passes, no painting).
void layoutQuestion(benchmark::State& state, double scale) {
    const PreparedText text = prepareTaskText(question(), nullptr);
    int unit = 0;
    for (auto _ : state) {
        unit = fitTaskText(text, nearest(352 * scale), nearest(192 * scale), kTextStartSize, false).unit;
        benchmark::DoNotOptimize(unit);
    }
    state.counters["u"] = unit;
}

void BM_LayoutQuestionScale1(benchmark::State& state) {
    layoutQuestion(state, 1.0);
}
void BM_LayoutQuestionScale2_4(benchmark::State& state) {
    layoutQuestion(state, 2.4);
}
void BM_FitQuestionScale1(benchmark::State& state) {
    fitQuestion(state, 1.0);
}
void BM_FitQuestionScale2_4(benchmark::State& state) {
    fitQuestion(state, 2.4);
}
void BM_FitQuestionScale1Cold(benchmark::State& state) {
    fitQuestion(state, 1.0, true);
}
void BM_FitQuestionScale2_4Cold(benchmark::State& state) {
    fitQuestion(state, 2.4, true);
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

BENCHMARK(BM_LayoutQuestionScale1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutQuestionScale2_4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitQuestionScale1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitQuestionScale2_4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitQuestionScale1Cold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitQuestionScale2_4Cold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureSevenOptionRows)->Unit(benchmark::kMicrosecond);
