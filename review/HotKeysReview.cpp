// znannia-hotkeys-review PROGRAM_FOLDER OUT_FOLDER: screenshots of the main window as the pupil's
// hot keys change it during a run of a demo test — the answer colour (F5), the question colour
// (F6), the bold answers and question (F7, F8), the plain question and answer backgrounds (F9,
// F10), the clock's tint (F3) and, once some points are lost, the diagram figure's tint (F4) and
// the matching windows redrawn (F5) — at 800 x 600 and 1920 x 1080, with the demo's colour scheme
// and with "Прозорий" (the tints of F4 need a scheme without texture).
#include "ReviewSupport.h"
#include "config/DecorSettings.h"
#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "run/formats/matching/MatchingFormat.h"
#include "shell/CaptionRules.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/RestorationController.h"
#include "shell/RunController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoTest = "Географія";
constexpr const char* kRestorationTest = "Хімія";

/// The window as it shows, with the matching list over it unless `underList` (what the list covers).
void save(MainWindow& window, const fs::path& file, bool underList = false) {
    QImage frame = window.grab().toImage();
    MatchingListWindow& list = window.run().answers().matching().list();
    if (list.isVisible() && !underList) {
        QPainter p(&frame);
        p.drawImage(list.pos() - window.mapToGlobal(QPoint(0, 0)), list.grab().toImage());
    }
    if (!frame.save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::printf("%s\n", file.c_str());
}

/// Lets the window's own timers (the menu's) tick until `done`, for at most two seconds.
template <class F> bool waitFor(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

/// Opens `test` as the dispatcher does after the Test list, and starts its run as the pupil does
/// (OK, the card's name, OK); the clock ticks once.
bool startRun(MainWindow& window, const char* test) {
    MainModel& m = window.model();
    RunController& run = window.run();
    run.settle();
    m.captions[MenuCaption::Test].colour = CaptionColour::Blue;
    m.menu.chosenEntry = test;
    window.menu().Dispatch();
    if (!waitFor([&] { return m.session.testLoaded && !window.menu().openFollowUpArmed(); })) {
        std::fprintf(stderr, "cannot open the demo test %s\n", test);
        return false;
    }
    run.settle();
    run.okPressed();
    run.settle();
    if (run.card().shown()) {
        run.card().nameBox().setText(QString::fromUtf8("Петренко Іван"));
        run.okPressed();
        run.settle();
    }
    run.clockTimer().fire();
    if (!m.session.run.clockRunning) std::fprintf(stderr, "the run of %s did not start\n", test);
    return m.session.run.clockRunning;
}

struct Window {
    explicit Window(const fs::path& programFolder, QSize screen) {
        MainWindow::Options options = review::shotWindowOptions(programFolder, screen);
        options.manualRunTimers = true;
        // The title plays on its own Timer9 at once up to the menu, as a pupil meets it.
        options.titleTicks = &title;
        options.titleFadeMs = 0;
        options.showMessage = [](const QString& text) {
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        };
        window = std::make_unique<MainWindow>(desktop, options);
        MainModel& m = window->model();
        window->resize(m.layout.window.width, m.layout.window.height);
        window->show();
        m.session.random.pin(1); // the same draws on every run, to compare shots
        review::playTitleToMenus(*window, title);
    }
    DesktopShell desktop;
    ManualTickSource title;
    std::unique_ptr<MainWindow> window;
};

int shoot(const fs::path& programFolder, const fs::path& out, QSize screen, const std::string& scheme) {
    Window w(programFolder, screen);
    MainWindow& window = *w.window;
    MainModel& m = window.model();
    RunController& run = window.run();
    if (!startRun(window, kDemoTest)) return 1;

    const std::string prefix =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "-" + scheme + "-";
    const auto shot = [&](const std::string& name, bool underList = false) {
        save(window, out / (prefix + name + ".png"), underList);
    };
    const auto key = [&](Qt::Key k) { window.FormKeyDown(k, Qt::NoModifier); };

    shot("01-task");
    const struct {
        Qt::Key key;
        const char* name;
    } steps[] = {{Qt::Key_F5, "02-F5-answer-colour"},  {Qt::Key_F6, "03-F6-question-colour"},
                 {Qt::Key_F7, "04-F7-answers-bold"},   {Qt::Key_F8, "05-F8-question-bold"},
                 {Qt::Key_F9, "06-F9-plain-question"}, {Qt::Key_F10, "07-F10-plain-answers"},
                 {Qt::Key_F3, "08-F3-clock-tint"}};
    for (const auto& step : steps) {
        key(step.key);
        shot(step.name);
    }
    key(Qt::Key_F9);
    key(Qt::Key_F10);
    shot("09-F9-F10-back");

    // The first task answered, then the matching task with every item given a letter in list
    // order: some of the points are lost, and the figure beside the disc shows the rest.
    run.answerAreaReleased(run.answers().windows().windowRect(1).center());
    run.okPressed();
    run.settle();
    if (m.session.run.holdForOk) { // Hint showed the right window: OK moves on
        run.okPressed();
        run.settle();
    }
    if (m.session.current().format == TaskFormat::Matching) {
        MatchingListWindow& list = run.answers().matching().list();
        while (list.opening())
            list.animationTick();
        for (int c = 1; c < m.session.current().itemCount; ++c)
            run.answers().chooseLetter(c, matchingDisplayLetter(c));
        run.okPressed();
        run.settle();
    }
    shot("10-matching-judged");
    shot("10-matching-judged-diagram", true);
    key(Qt::Key_F4);
    key(Qt::Key_F4);
    shot("11-F4-diagram-tint-50", true);
    key(Qt::Key_F5);
    shot("12-F5-matching");
    window.hide();
    return 0;
}

/// The restoration task of the chemistry test, reached by its petal: at rest at its first gap,
/// then F10 draws it again on the plain background and the pointer walks to the gap once more.
int shootRestoration(const fs::path& programFolder, const fs::path& out, QSize screen,
                     const std::string& scheme) {
    Window w(programFolder, screen);
    MainWindow& window = *w.window;
    MainModel& m = window.model();
    RunController& run = window.run();
    if (!startRun(window, kRestorationTest)) return 1;
    const std::string prefix =
        std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "-" + scheme + "-";
    const auto shot = [&](const std::string& name) { save(window, out / (prefix + name + ".png")); };
    const auto rest = [&] {
        RunTimer& pointer = run.restoration().pointerTimer();
        for (int tick = 0; tick < 10000 && pointer.armed(); ++tick)
            pointer.fire();
    };
    int k = 0;
    for (int t = 1; t <= m.session.run.taskCount && k == 0; ++t)
        if (m.session.tasks[static_cast<std::size_t>(t)].format == TaskFormat::Restoration) k = t;
    if (k == 0) {
        std::fprintf(stderr, "the demo test %s has no restoration task\n", kRestorationTest);
        return 1;
    }
    if (k != m.session.run.position) {
        const QPoint seed = m.runPictures.diagram.geometry().seeds.at(static_cast<std::size_t>(k - 1));
        run.diagramPressed(QPoint(seed.x() / kThreeTimes, seed.y() / kThreeTimes));
        run.settle();
    }
    rest();
    shot("13-restoration");
    window.FormKeyDown(Qt::Key_F10, Qt::NoModifier);
    shot("14-F10-restoration");
    rest();
    shot("15-F10-restoration-at-rest");
    window.hide();
    return 0;
}

/// A copy of the program folder in full screen with the colour scheme `scheme` (cp1251; empty:
/// the demo's own).
fs::path programCopy(const fs::path& from, const fs::path& to, const std::string& scheme) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    DecorSettings decor = startupDecorSettings(InstallSettings{}, utf8ToCp1251(FindDefaultTestSet(to)));
    ReadDecorSettings(to / "Decor" / "decorM.ini", decor, true);
    decor.fullScreen = true;
    if (const auto named = colourSchemeNamed(scheme)) decor.diagramScheme = *named;
    WriteDecorSettings(to / "Decor" / "decorM.ini", decor);
    return to;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: znannia-hotkeys-review PROGRAM_FOLDER OUT_FOLDER\n");
        return 2;
    }
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    int failures = 0;
    const std::pair<const char*, std::string> schemes[] = {{"demo", ""}, {"clear", utf8ToCp1251("Прозорий")}};
    for (const auto& [label, scheme] : schemes) {
        // Every window starts in a fresh copy: a run left unfinished by one would be offered to the next.
        const auto fresh = [&] { return programCopy(fs::absolute(argv[1]), out / "program", scheme); };
        for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
            failures += shoot(fresh(), out, screen, label);
            failures += shootRestoration(fresh(), out, screen, label);
        }
        fs::remove_all(out / "program");
    }
    return failures == 0 ? 0 : 1;
}
