// One step of a stored run under review in the main window, as the teacher meets it: a click on
// "=>" to the next served task fully presented with the pupil's answers (the question typeset,
// transition "Нема", the choice, sequence or matching windows drawn, the petal filled) and the
// window painted, on the offscreen platform at 1920 x 1080 and at 3840 x 2160. The stored run is
// a Training run of 48 tasks (single and multiple choice, sequence, matching in turn) taken
// through the same window first. The run's timers are fired at once instead of waiting.
#include "BenchFolder.h"
#include "BenchApp.h"
#include "BenchWindow.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "run/ui/LetterDropDown.h"
#include "run/ui/MatchingListWindow.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "shell/ResultReview.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <QApplication>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace znannia {
namespace {

namespace fs = std::filesystem;

constexpr int kTasks = 48;

using bench::app;

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

ComposedTask taskNumber(int i) {
    ComposedTask t;
    switch (i % 4) {
    case 0:
        t.format = TaskFormat::SingleChoice;
        t.question = cp("Обчисліть {1\\2} + {1\\3} і позначте відповідь.");
        t.options = {cp("{5\\6}"), cp("{2\\5}"), cp("x]2[ + 1"), cp("#2 16# − 1")};
        t.correct = {1};
        break;
    case 1:
        t.format = TaskFormat::MultipleChoice;
        t.question = cp("Які з міст стоять на Дніпрі?");
        t.options = {cp("Київ"), cp("Львів"), cp("Дніпро"), cp("Одеса"), cp("Черкаси")};
        t.correct = {1, 3, 5};
        break;
    case 2:
        t.format = TaskFormat::Sequence;
        t.question = cp("Розташуйте річки за довжиною, від найдовшої до найкоротшої.");
        t.options = {cp("Дніпро"), cp("Дністер"), cp("Південний Буг"), cp("Десна")};
        break;
    default:
        t.format = TaskFormat::Matching;
        t.question = cp("Установіть відповідність між містом і річкою, на якій воно стоїть.");
        t.options = {cp("Київ"), cp("Ужгород"), cp("Вінниця")};
        t.matches = {cp("Дніпро"), cp("Уж"), cp("Південний Буг")};
        t.extraRightItem = cp("Дністер");
        break;
    }
    return t;
}

// A program folder with one Training test of the four formats in turn.
const fs::path& programFolder() {
    static const fs::path folder = [] {
        std::vector<ComposedTask> tasks;
        for (int i = 0; i < kTasks; ++i)
            tasks.push_back(taskNumber(i));
        return bench::writeProgramFolder(
            "review", tasks, [](DecorSettings& d) { d.transitionEffect = TransitionEffect::None; },
            [](TestSettings& s) {
                s.personification = false;
                s.guessProbability = static_cast<std::int32_t>(GuessProbability::Medium);
            });
    }();
    return folder;
}

PictureBox& boxAt(MainWindow& window, const Box& b) {
    for (PictureBox* p : window.findChildren<PictureBox*>())
        if (p->geometry() == toQRect(b)) return *p;
    std::abort();
}

void settle(MainWindow& window) {
    while (window.review().settle() + window.run().settle() > 0) {
    }
}

/// A pupil's run through every task, fixed at the sign: the stored run the review opens.
std::string storedRun(MainWindow& window) {
    MainModel& m = window.model();
    RunController& run = window.run();
    OpenTestInWindow(m, "Test");
    run.startIdleTransition();
    run.settle();
    run.okPressed();
    run.settle();
    run.clockTimer().fire();
    while (m.session.run.running) {
        AnswerPanel& panel = run.answers();
        const auto click = [&](int i) { run.answerAreaReleased(panel.windows().windowRect(i).center()); };
        switch (familyOf(m.session.current().format)) {
        case FormatFamily::Matching:
            for (int c = 1; c <= 3; ++c)
                Q_EMIT panel.matching().dropDown(c).activated(c - 1);
            break;
        case FormatFamily::Sequence:
            click(1);
            click(2);
            break;
        default:
            click(1);
            break;
        }
        run.okPressed();
        run.settle();
    }
    for (int i = 0; i < 80; ++i)
        run.endSignTimer().fire();
    const ScaleFactors& s = m.scale();
    run.diagramPressed(QPoint(s.sx(40), s.sy(135)));
    run.settle();
    return cp1251ToUtf8(m.result.shownName);
}

void BM_ReviewStep(benchmark::State& state) {
    app();
    DesktopShell desktop;
    const QSize screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The title animation stays at its first frame: its steps would run among the measured ones.
    ManualTickSource title;
    MainWindow window(desktop, bench::windowOptions(programFolder(), screen, title));
    window.show();
    QCoreApplication::processEvents();
    const std::string name = storedRun(window);
    const RunState& s = window.model().session.run;
    PictureBox& skip = boxAt(window, window.model().layout.skipButton);
    const auto open = [&] {
        window.review().ResultsCommand(name);
        settle(window);
        QCoreApplication::processEvents();
    };
    open();
    for (auto _ : state) {
        state.PauseTiming();
        if (s.position >= s.tasksReached) open();
        MatchingListWindow& list = window.run().answers().matching().list();
        while (list.opening())
            list.animationTick();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const int before = s.position;
        QTest::mouseClick(&skip, Qt::LeftButton, {}, QPoint(5, 5));
        settle(window);
        QCoreApplication::processEvents(); // the windows painted
        if (s.position != before + 1) state.SkipWithError("the next step was not shown");
    }
}
BENCHMARK(BM_ReviewStep)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(96);

} // namespace
} // namespace znannia
