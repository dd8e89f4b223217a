// The typed formats in the main window at 1920 x 1080 (and the completion task at 3840 x 2160
// too) on the offscreen platform:
// - a completion task with ten gaps presented: from the answer of the task before it to the
//   completion task fully presented and painted (its gap lists filled, the text typeset around
//   them, the lists placed; transition "Нема" with its steps included);
// - a key typed into a direct-entry field to its echo: the key event through the entry filter to
//   the field painted with the new letter.
// The run's timers are fired at once, so the figures are the program's work, not the timers'.
#include "BenchFolder.h"
#include "BenchApp.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/gui/DesktopShell.h"
#include "run/formats/entry/TypedAnswer.h"
#include "shell/MainWindow.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 50;
constexpr int kGaps = 10;

using bench::app;

ComposedTask completionWithTenGaps(int n) {
    ComposedTask t;
    t.format = TaskFormat::Completion;
    t.question = utf8ToCp1251("Доповніть текст " + std::to_string(n) + ".");
    std::string text;
    for (int g = 1; g <= kGaps; ++g) {
        text += "Речення " + std::to_string(g) + " має пропуск ‹ посередині. ";
        t.gaps.push_back(
            ComposedGap{{utf8ToCp1251("слово"), utf8ToCp1251("довше слово"), utf8ToCp1251("так")}, 1});
    }
    t.gappedText = utf8ToCp1251(text);
    return t;
}

ComposedTask entryWithOneField() {
    ComposedTask t;
    t.format = TaskFormat::DirectEntry;
    t.question = utf8ToCp1251("Напишіть слово.");
    t.options = {utf8ToCp1251("Слово")};
    t.accepted = {{utf8ToCp1251("слово")}};
    return t;
}

/// A program folder with the Training test "Test" of the given tasks, full screen, no card.
fs::path programFolder(const std::string& name, const std::vector<ComposedTask>& tasks) {
    return bench::writeProgramFolder(
        name, tasks, [](DecorSettings& d) { d.transitionEffect = TransitionEffect::None; },
        [](TestSettings& s) { s.personification = false; });
}

/// The main window over a program folder on a screen of the given height (16:9), its run's
/// timers fired by the caller.
struct Window {
    explicit Window(const fs::path& folder, int screenHeight = 1080) {
        app();
        MainWindow::Options options;
        options.programFolder = folder;
        options.screen = [screenHeight] { return QSize(screenHeight * 16 / 9, screenHeight); };
        options.endProcess = [] {};
        options.showMessage = [](const QString&) {};
        options.manualRunTimers = true;
        window = std::make_unique<MainWindow>(desktop, options);
        window->show();
        QCoreApplication::processEvents();
    }
    void startRun() {
        MainModel& m = window->model();
        RunController& run = window->run();
        OpenTestInWindow(m, "Test");
        run.startIdleTransition();
        run.settle();
        run.okPressed();
        run.settle();
        run.clockTimer().fire();
        QCoreApplication::processEvents();
    }
    DesktopShell desktop;
    std::unique_ptr<MainWindow> window;
};

void BM_CompletionWithTenGapsPresented(benchmark::State& state) {
    std::vector<ComposedTask> tasks;
    for (int n = 1; n <= kTasks; ++n)
        tasks.push_back(completionWithTenGaps(n));
    static const fs::path folder = programFolder("completion", tasks);
    Window w(folder, static_cast<int>(state.range(0)));
    RunController& run = w.window->run();
    Session& s = w.window->model().session;
    w.startRun();
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.run.running || s.run.position > kTasks) w.startRun();
        // The pupil fills every gap and confirms; the answer is judged.
        const int before = s.run.position;
        for (int g = 1; g <= kGaps; ++g)
            Q_EMIT run.answers().gaps().list(g).activated(0);
        run.okPressed();
        run.answerTimer().fire();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        run.settle();
        QCoreApplication::processEvents(); // the window and its lists painted
        if (s.run.position == before || !run.answers().gaps().placed(kGaps) ||
            !run.answers().gaps().list(1).shownText().isEmpty()) {
            state.SkipWithError("the next completion task was not presented");
            break;
        }
    }
}
BENCHMARK(BM_CompletionWithTenGapsPresented)
    ->Arg(1080)
    ->Arg(2160)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_KeyTypedToItsEcho(benchmark::State& state) {
    static const fs::path folder = programFolder("entry", {entryWithOneField()});
    Window w(folder);
    w.startRun();
    EntryField& field = w.window->run().answers().entries().field(1);
    if (!field.isVisible()) {
        state.SkipWithError("no entry field");
        return;
    }
    field.setFocus();
    const QString letters = QString::fromUtf8("слово");
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (field.text().size() >= kMaxEntryLength - 1) {
            field.clear();
            QCoreApplication::processEvents();
        }
        const QString key = letters.mid(typed++ % letters.size(), 1);
        state.ResumeTiming();

        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(&field, &release);
        field.repaint(); // the echo on screen
        QCoreApplication::processEvents();
    }
    if (w.window->model().session.current().rightItems[1].empty()) state.SkipWithError("nothing was typed");
}
BENCHMARK(BM_KeyTypedToItsEcho)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
} // namespace znannia
