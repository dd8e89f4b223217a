// The monitoring window at 1920 x 1080 for a test of 50 tasks whose Monitor.dm holds 10 000 runs
// (66 MB, every run still listed in the results, so all of them are charted): from "Моніторинг"
// to the result chart painted, the file read from disk with a cold page cache; and from
// "Аналіз завдань" to its page painted, for the item analysis of 1000 runs of 50 choice tasks.
#include "BenchFolder.h"
#include "BenchApp.h"
#include "BenchWindow.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/chart/BarChartView.h"
#include "platform/gui/DesktopShell.h"
#include "results/ItemAnalysis.h"
#include "results/MonitorFile.h"
#include "results/ui/ItemAnalysisPage.h"
#include "results/ui/MonitoringWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/TestOpening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsView>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 50;
constexpr int kRuns = 10000;
constexpr int kListed = 59; // the results list holds at most this many names

using bench::app;

const fs::path& programFolder() {
    static const fs::path folder = [] {
        std::vector<ComposedTask> tasks;
        for (int i = 1; i <= kTasks; ++i) {
            ComposedTask t;
            t.question = utf8ToCp1251("Завдання " + std::to_string(i));
            for (const char* o : {"a", "b", "c", "d"})
                t.options.push_back(o);
            t.correct = {1};
            tasks.push_back(t);
        }
        const fs::path f = bench::writeProgramFolder("monitoring", tasks);
        const fs::path test = f / "Base_M" / "Set" / "Test";
        std::string bytes;
        for (int r = 0; r < kRuns; ++r) {
            MonitorRun run;
            run.fileName = "K" + std::to_string(100 + r % kListed);
            run.pupilName = utf8ToCp1251("Учень " + std::to_string(r));
            for (int t = 1; t <= kTasks; ++t)
                run.counts.errorPoints[static_cast<std::size_t>(t)] = (r + t) % 5 == 0 ? 1 : 0;
            bytes += encodeMonitorRun(run, kTasks);
        }
        std::ofstream(test / "Monitor.dm", std::ios::binary) << bytes;
        for (int n = 0; n < kListed; ++n)
            std::ofstream(test / ("K" + std::to_string(100 + n) + ".rez")) << "x";
        return f;
    }();
    return folder;
}

/// Drops the monitoring file from the page cache, so that it is read from the disk again.
void dropFromCache(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

/// Notes the first paint of a widget.
class PaintWatch : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void BM_MonitoringToFirstPaintedChart(benchmark::State& state) {
    app();
    DesktopShell desktop;
    const QSize screen(1920, 1080);
    // The title animation stays at its first frame: its steps would run among the measured ones.
    ManualTickSource title;
    MainWindow window(desktop, bench::windowOptions(programFolder(), screen, title));
    window.show();
    QCoreApplication::processEvents();
    OpenTestInWindow(window.model(), "Test");
    const fs::path monitor = programFolder() / "Base_M" / "Set" / "Test" / "Monitor.dm";
    PaintWatch watch;
    for (auto _ : state) {
        window.hideMonitoring();
        QCoreApplication::processEvents();
        dropFromCache(monitor);
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        window.menu().ShowMonitoring(true);
        auto* view = window.monitoring().resultChart().findChild<QGraphicsView*>();
        view->viewport()->installEventFilter(&watch);
        while (!watch.painted && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!watch.painted) state.SkipWithError("the chart was not painted");
        if (window.monitoring().achievementChart().barCount() != kRuns) state.SkipWithError("runs left out");
    }
}
BENCHMARK(BM_MonitoringToFirstPaintedChart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

/// The analysis of 1000 runs of 50 single choices of five options, spread over the plane.
StoredRunsAnalysis thousandRunsAnalysed() {
    constexpr int kAnalysedRuns = 1000;
    ItemAnalysisInput in;
    for (int t = 0; t < kTasks; ++t) {
        ItemTask task;
        for (const char* o : {"перший", "другий", "третій", "четвертий", "п'ятий"})
            task.options.push_back({utf8ToCp1251(o), task.options.empty(), true});
        in.tasks.push_back(task);
    }
    for (int r = 0; r < kAnalysedRuns; ++r) {
        ItemRun run;
        for (int t = 0; t < kTasks; ++t) {
            const bool right = (r * (t + 3) + t * t) % 100 < 20 + t + r % 40;
            run.offered.push_back(1);
            run.gained.push_back(right ? 1 : 0);
            run.chosen.push_back({right ? 0 : 1 + (r + t) % 4});
        }
        in.runs.push_back(run);
    }
    StoredRunsAnalysis out;
    out.analysis = AnalyseItems(in);
    out.captions.assign(kTasks, utf8ToCp1251("Одиничний вибір"));
    return out;
}

void BM_AnalysisPageToFirstPaint(benchmark::State& state) {
    app();
    MonitoringWindow::Options options;
    options.showMessage = [](const QString&) {};
    MonitoringWindow window(nullptr, options);
    MonitoringCharts charts;
    charts.data.taskResults.assign(kTasks, 50);
    charts.items = thousandRunsAnalysed();
    charts.testName = QStringLiteral("Bench");
    const ScaleFactors scale{2.4, 1.8, 1.8};
    PaintWatch watch;
    for (auto _ : state) {
        window.present(charts, scale, QRect(0, 0, 1920, 1080));
        QCoreApplication::processEvents();
        auto* table = window.analysisPage().findChild<QTableWidget*>();
        table->viewport()->installEventFilter(&watch);
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        window.showPage(MonitoringWindow::Page::Analysis);
        while (!watch.painted && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!watch.painted) state.SkipWithError("the page was not painted");
        if (table->rowCount() != kTasks) state.SkipWithError("tasks left out");
    }
}
BENCHMARK(BM_AnalysisPageToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
} // namespace znannia
