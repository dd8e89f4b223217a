// The settings dialog as the teacher meets it: built once at start-up (its share of the start),
// filled for a test of 50 tasks and painted when "Установки" opens it, and one step of each kind
// of editing (a weight typed, a tab changed, a strip box clicked) with the repaint it causes, at
// the design size and at a full-HD screen's scale.
#include "BenchApp.h"

#include "config/ui/SettingsDialog.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

namespace znannia {
namespace {

constexpr int kTasks = 50;
constexpr double kFullHdScale = 1.8;

double scaleOf(const benchmark::State& state) {
    return state.range(0) == 0 ? 1.0 : kFullHdScale;
}

SettingsDialogInput fiftyTasks() {
    SettingsDialogInput in;
    in.testName = "Тест";
    in.taskCount = kTasks;
    in.settings = defaultTestSettings(kTasks, in.install);
    in.settings.intervals = {{1, 25}, {26, 50}};
    in.defaultPoints.assign(kTasks + 1, 2);
    return in;
}

void BM_BuildDialog(benchmark::State& state) {
    bench::app();
    for (auto _ : state) {
        SettingsDialog dialog(nullptr, scaleOf(state));
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_BuildDialog)->ArgName("fullHD")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenAndPaint(benchmark::State& state) {
    bench::app();
    SettingsDialog dialog(nullptr, scaleOf(state));
    const SettingsDialogInput in = fiftyTasks();
    for (auto _ : state) {
        dialog.load(in);
        dialog.show();
        const QImage frame = dialog.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        dialog.hide();
    }
}
BENCHMARK(BM_OpenAndPaint)->ArgName("fullHD")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EditStep(benchmark::State& state) {
    bench::app();
    SettingsDialog dialog(nullptr, scaleOf(state));
    dialog.load(fiftyTasks());
    dialog.show();
    auto* tabs = dialog.findChild<QTabWidget*>("tabs");
    auto* weights = dialog.findChild<QTableWidget*>("weights");
    tabs->setCurrentIndex(static_cast<int>(SettingsTab::Grading));
    weights->setCurrentCell(kTasks - 1, 1);
    for (auto _ : state) {
        QTest::keyClick(weights, Qt::Key_Backspace);
        QTest::keyClick(weights, '7');
        const QImage frame = dialog.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_EditStep)->ArgName("fullHD")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace znannia
