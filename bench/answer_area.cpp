// The answer area's share of presenting a task at 1920 x 1080: seven choice windows measured and
// drawn at their common size, a Sequence redraw after an exchange, and a Matching task with its
// list window built (the opening animation is not timed).
#include "BenchApp.h"

#include "platform/Cp1251.h"
#include "run/RunFlow.h"
#include "run/ui/AnswerPanel.h"

#include <benchmark/benchmark.h>

#include <QWidget>

#include <memory>

using namespace znannia;

namespace {

// Design coordinates are for 800 x 600, so this is 2.4 across and the next one 1.8 down; the 800 /
// 600 must stay in step with the design size that the numbers passed to sx and sy assume.
constexpr double kScaleX = 1920.0 / 800;
constexpr double kScaleY = 1080.0 / 600;

const char* const kTexts[] = {"Говерла",
                              "Піп Іван Чорногірський",
                              "Петрос",
                              "Бребенескул, найвище озеро поруч",
                              "Ґутин Томнатик",
                              "H[2]O і CO[2] — не вершини",
                              "Роман-Кош (Кримські гори)"};

using bench::app;

// Everything one panel needs, kept alive together. Members are initialised in declaration order,
// so the application exists before `host`, and destroyed in reverse, so the panel goes before the
// session, canvas and host it was built on. `look` holds the addresses of the images beside it, so
// a copied or moved Area would still point into the old one.
struct Area {
    Area() {
        geometry.scale = ScaleFactors{kScaleX, kScaleY, kScaleY};
        geometry.area = QRect(geometry.sx(15), geometry.sy(25), geometry.sx(385), geometry.sy(545));
        geometry.window = QSize(1920, 1080);
        piece = Image24(geometry.area.size(), Rgb(200, 190, 170));
        answer = Image24(geometry.area.width(), geometry.sy(500), Rgb(250, 240, 210));
        window = Image24(1920, 1080, Rgb(200, 190, 170));
        look.areaPiece = &piece;
        look.answerBackground = &answer;
        look.windowBackground = &window;
        look.answerTileWidth = 85;
    }

    /// A running session at position 1 holding `task`, and a panel on it.
    void start(const TaskRecord& task) {
        // The session has to be filled before the panel is built, because the panel is constructed
        // on it.
        session = std::make_unique<Session>();
        session->tasks[1] = task;
        session->run.taskCount = 1;
        session->run.position = 1;
        session->run.running = true;
        session->run.clockRunning = true;
        session->run.elapsedSeconds = 5;
        panel = std::make_unique<AnswerPanel>(*session, typeset, canvas, &host, AnswerPanel::Hooks{});
        panel->setGeometry(geometry);
        panel->setLook(look);
    }

    bool appReady = (app(), true); // before any widget
    AnswerGeometry geometry;
    Image24 piece, answer, window, canvas;
    AnswerLook look;
    TypesetState typeset;
    QWidget host;
    std::unique_ptr<Session> session;
    std::unique_ptr<AnswerPanel> panel;
};

// Items are numbered from 1 and slot 0 is left as it was, hence kTexts[i - 1]: item 1 gets the
// first text and letter 'A', item 7 the last text and 'G'. The key texts repeat the options in the
// same order.
TaskRecord sevenOptions(TaskFormat format) {
    TaskRecord t;
    t.format = format;
    t.itemCount = 7;
    for (int i = 1; i <= 7; ++i) {
        t.options[static_cast<std::size_t>(i)] = utf8ToCp1251(kTexts[i - 1]);
        t.optionLetters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + i - 1);
        t.keyTexts[static_cast<std::size_t>(i)] = t.options[static_cast<std::size_t>(i)];
    }
    return t;
}

void presentSevenChoiceWindows(benchmark::State& state) {
    Area area;
    area.start(sevenOptions(TaskFormat::SingleChoice));
    for (auto _ : state) {
        // The presentation is prepared inside the loop, so its cost counts in the measured time
        // along with the drawing.
        area.panel->present(PrepareTaskPresentation(*area.session));
        benchmark::DoNotOptimize(area.canvas.scanline(0));
    }
}
BENCHMARK(presentSevenChoiceWindows)->Unit(benchmark::kMillisecond);

// The task is presented once, untimed; an iteration is the two clicks together, on centres taken
// before the loop.
void sequenceExchange(benchmark::State& state) {
    Area area;
    area.start(sevenOptions(TaskFormat::Sequence));
    area.panel->present(PrepareTaskPresentation(*area.session));
    area.session->answerAreaEnabled = true;
    const QPoint one = area.panel->windows().windowRect(1).center();
    const QPoint seven = area.panel->windows().windowRect(7).center();
    for (auto _ : state) {
        area.panel->click(one);
        area.panel->click(seven);
    }
}
BENCHMARK(sequenceExchange)->Unit(benchmark::kMillisecond);

void presentMatchingWithItsList(benchmark::State& state) {
    Area area;
    TaskRecord t;
    t.format = TaskFormat::Matching;
    t.itemCount = 8;
    for (int i = 1; i <= 8; ++i) {
        // There are eight right items but seven texts, so option 8 stays empty.
        if (i <= 7) t.options[static_cast<std::size_t>(i)] = utf8ToCp1251(kTexts[i - 1]);
        // The shift by three keeps a right item from standing beside its equal: item 1 takes
        // kTexts[3], item 5 kTexts[0], and item 8 wraps round to kTexts[3] again.
        t.rightItems[static_cast<std::size_t>(i)] = utf8ToCp1251(kTexts[(i + 2) % 7]);
    }
    area.start(t);
    for (auto _ : state)
        area.panel->present(PrepareTaskPresentation(*area.session));
}
BENCHMARK(presentMatchingWithItsList)->Unit(benchmark::kMillisecond);

} // namespace
