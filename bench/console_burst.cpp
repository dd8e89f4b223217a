// The teacher's console when a whole class finishes at once: 30 pupils' machines, their
// connections up already (the program opens the link while the grade animation runs), send their
// messages together; measured from the first byte written to the moment every run is stored in
// the SQLite database on disk (one transaction, synced) and the window at 1366 x 768 has painted
// them. The messages come from the program's own builder, over loopback.
#include "BenchApp.h"

#include "console/ui/ConsoleWindow.h"
#include "platform/Cp1251.h"
#include "results/ResultServerLink.h"

#include <QElapsedTimer>
#include <QTableView>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kClass = 30;
constexpr int kTasks = 12;

std::string messageOf(int pupil, int round) {
    Session s;
    s.install.institution = utf8ToCp1251("Ліцей №7");
    s.package.currentTestName = "Алгебра";
    RunState& run = s.run;
    run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
    run.taskCount = kTasks;
    run.attemptedPoints = kTasks;
    run.errorTotal = pupil % kTasks;
    run.elapsedSeconds = 900 + pupil * 13;
    run.score120 = 120 - pupil * 3;
    run.pupilName = utf8ToCp1251("Учень " + std::to_string(pupil + 1));
    run.pupilClass = utf8ToCp1251("9-Б");
    for (int t = 1; t <= kTasks; ++t) {
        s.tasks[t].points = 1;
        s.tasks[t].answerRecord = std::to_string(t);
        run.errorPoints[t] = t <= run.errorTotal ? 1 : 0;
    }
    ResultState result;
    result.shownName = "k" + std::to_string(100 + pupil);
    result.date = "05.09.24";
    result.time = "09:" + std::to_string(10 + round % 50) + ":00";
    return buildResultMessage(s, result, true);
}

void ClassFinishingAtOnce(benchmark::State& state) {
    bench::app();
    const fs::path folder =
        fs::temp_directory_path() / ("znannia-bench-console-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    console::ConsoleSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    console::ConsoleWindow::Options options;
    options.defaultDatabase = QString::fromStdString((folder / "results.sqlite").string());
    // Thirty machines of a classroom; here they all share the loopback address.
    options.service.listener.maxPerSender = kClass;
    auto window = std::make_unique<console::ConsoleWindow>(settings, options);
    window->resize(1366, 768);
    window->show();
    QCoreApplication::processEvents();

    int round = 0;
    for (auto _ : state) {
        std::vector<std::string> messages;
        for (int p = 0; p < kClass; ++p)
            messages.push_back(messageOf(p, round));
        std::vector<std::unique_ptr<QTcpSocket>> machines;
        for (int p = 0; p < kClass; ++p) {
            machines.push_back(std::make_unique<QTcpSocket>());
            machines.back()->connectToHost(QHostAddress::LocalHost, window->service().port());
            machines.back()->waitForConnected(5000);
        }
        // Every connection accepted before the class sends.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int before = window->model().rowCount();

        QElapsedTimer timer;
        timer.start();
        for (int p = 0; p < kClass; ++p) {
            machines[static_cast<std::size_t>(p)]->write(
                messages[static_cast<std::size_t>(p)].data(),
                static_cast<qint64>(messages[static_cast<std::size_t>(p)].size()));
            machines[static_cast<std::size_t>(p)]->disconnectFromHost();
        }
        while (window->model().rowCount() < before + kClass && timer.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window->repaint();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (window->model().rowCount() != before + kClass || window->service().unstoredCount() != 0)
            state.SkipWithError("not every run was stored and shown");
        state.SetIterationTime(seconds);
        ++round;
        machines.clear();
        QCoreApplication::processEvents();
    }
    state.counters["runs"] = window->model().rowCount();
    window.reset();
    fs::remove_all(folder);
}
BENCHMARK(ClassFinishingAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace znannia
