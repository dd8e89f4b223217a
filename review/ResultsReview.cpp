// znannia-results-review OUT_FOLDER: screenshots of stored runs under review in the real main
// window, at 800 x 600 and at 1920 x 1080 in full screen. For every work mode a pupil's run is
// taken through the window (choice, sequence and matching tasks), then the teacher opens it again
// from the Results list: the list with the pupils' names, the redisplayed run, each step of
// "=>" with the pupil's answers, a petal click; a stored Monitoring run before and after the
// password; "Очистка " and what it tells the teacher.
#include "ReviewSupport.h"

#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "run/ui/LetterDropDown.h"
#include "run/ui/MatchingListWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/MenuWindow.h"
#include "shell/PasswordPrompt.h"
#include "shell/ResultReview.h"
#include "shell/RunController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QtTest/QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSet = "Огляд";
constexpr int kTeacherPassword = 31415;

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

/// Types text key by key, letters of any alphabet included.
void typeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &release);
    }
}

ComposedTask choiceTask(TaskFormat format, const char* question, std::vector<const char*> options,
                        std::vector<int> right) {
    ComposedTask t;
    t.format = format;
    t.question = cp(question);
    for (const char* o : options)
        t.options.push_back(cp(o));
    t.correct = std::move(right);
    return t;
}

std::vector<ComposedTask> reviewTasks() {
    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.question = cp("Розташуйте річки за довжиною, від найдовшої до найкоротшої.");
    sequence.options = {cp("Дніпро"), cp("Дністер"), cp("Південний Буг"), cp("Десна")};
    ComposedTask matching;
    matching.format = TaskFormat::Matching;
    matching.question = cp("Установіть відповідність між містом і річкою, на якій воно стоїть.");
    matching.options = {cp("Київ"), cp("Ужгород"), cp("Вінниця")};
    matching.matches = {cp("Дніпро"), cp("Уж"), cp("Південний Буг")};
    matching.extraRightItem = cp("Дністер");
    return {choiceTask(TaskFormat::SingleChoice, "Визначте найвищу вершину України.",
                       {"Петрос", "Говерла", "Бребенескул", "Піп Іван Чорногірський"}, {2}),
            choiceTask(TaskFormat::MultipleChoice, "Які з міст стоять на Дніпрі?",
                       {"Київ", "Львів", "Дніпро", "Одеса", "Черкаси"}, {1, 3, 5}),
            sequence, matching};
}

struct ModeTest {
    WorkMode mode;
    const char* name; // the test's folder
};

const ModeTest kModes[] = {
    {WorkMode::Hint, "Підказка"}, {WorkMode::Training, "Тренування"},   {WorkMode::ControlWork, "Контрольна"},
    {WorkMode::Credit, "Залік"},  {WorkMode::Monitoring, "Моніторинг"},
};

/// A program folder with one test per mode (a password on the Monitoring one), asking for full
/// screen so that 1920 x 1080 shows the window at the screen's scale.
bool makeProgramFolder(const fs::path& folder) {
    fs::remove_all(folder);
    const InstallSettings install;
    for (const ModeTest& t : kModes) {
        const fs::path test = folder / kTestBaseFolder / kSet / t.name;
        fs::create_directories(test);
        Random random;
        random.seed(7);
        const std::vector<ComposedTask> tasks = reviewTasks();
        const ComposeResult composed = composeTestFile(cp(t.name), tasks, install, random);
        if (!composed.ok) return false;
        std::ofstream(test / "test.txt", std::ios::binary) << composed.bytes;
        TestSettings settings = defaultTestSettings(0, install);
        settings.workMode = static_cast<std::int32_t>(t.mode);
        settings.personification = true;
        settings.guessProbability = static_cast<std::int32_t>(GuessProbability::Medium);
        if (t.mode == WorkMode::Monitoring) settings.password = kTeacherPassword;
        if (t.mode == WorkMode::ControlWork) settings.sorting = true;
        if (!WriteTestSettings(test, settings, static_cast<int>(tasks.size()), install).ok) return false;
    }
    fs::create_directories(folder / "Decor");
    DecorSettings decor = startupDecorSettings(install, cp(kSet));
    decor.fullScreen = true;
    decor.transitionEffect = TransitionEffect::None;
    return WriteDecorSettings(folder / "Decor" / "decorM.ini", decor).ok;
}

class Shooter {
  public:
    Shooter(MainWindow& window, fs::path out, std::string size)
        : m_window(window), m_out(std::move(out)), m_size(std::move(size)) {}

    MainModel& model() { return m_window.model(); }
    RunController& run() { return m_window.run(); }

    void shot(const std::string& name) {
        QImage frame = m_window.grab().toImage();
        {
            QPainter p(&frame);
            const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
            MatchingListWindow& list = run().answers().matching().list();
            if (list.isVisible()) p.drawImage(list.pos() - origin, list.grab().toImage());
            MenuWindow& menu = m_window.menu().dropDownWindow();
            if (menu.isVisible()) p.drawImage(menu.pos() - origin, menu.grab().toImage());
            MonitoringWindow& charts = m_window.monitoring();
            if (charts.isVisible()) p.drawImage(charts.pos() - origin, charts.grab().toImage());
        }
        const fs::path file = m_out / (m_size + "-" + name + ".png");
        if (!frame.save(QString::fromStdString(file.string())))
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::printf("%s\n", file.c_str());
    }

    /// Every tick the run and the review have armed.
    void settle() {
        while (m_window.review().settle() + run().settle() > 0) {
        }
        QCoreApplication::processEvents();
    }

    /// A click on the entry of the open drop-down that shows `text`, and the dispatcher's tick.
    bool choose(const std::string& text) {
        const DropDownMenu& menu = model().menu.dropDown;
        for (int n = 1; n <= kDropDownLabels; ++n) {
            if (!menu[n].shown || menu[n].text != text) continue;
            m_window.menu().clickEntry(n);
            m_window.menu().Dispatch();
            settle();
            return true;
        }
        std::fprintf(stderr, "no entry %s\n", text.c_str());
        return false;
    }

    void openMenu(MenuCaption caption) {
        m_window.menu().pointerOverCaption(caption);
        m_window.menu().clickCaption(caption);
    }

    bool openTest(const char* name) {
        openMenu(MenuCaption::Test);
        if (!choose(name)) return false;
        for (int i = 0; i < 100 && m_window.menu().openFollowUpArmed(); ++i)
            QTest::qWait(2);
        settle();
        return model().session.testLoaded;
    }

    void ok() {
        run().okPressed();
        settle();
    }

    /// Answers the task on show rightly: the right windows, the sequence sorted by exchanges, every
    /// item its own letter.
    void answerRight() {
        const TaskRecord& task = model().session.current();
        AnswerPanel& panel = run().answers();
        const auto click = [&](int i) { run().answerAreaReleased(panel.windows().windowRect(i).center()); };
        const int n = task.itemCount;
        switch (familyOf(task.format)) {
        case FormatFamily::Choice:
            for (int i = 1; i <= n; ++i)
                for (int k = 1; k <= n; ++k)
                    if (!task.keyTexts[k].empty() && task.options[i] == task.keyTexts[k]) click(i);
            break;
        case FormatFamily::Sequence:
            for (int i = 1; i <= n; ++i) {
                const TaskRecord& now = model().session.current();
                for (int j = i + 1; j <= n; ++j)
                    if (now.options[j] == now.keyTexts[i]) {
                        click(i);
                        click(j);
                        break;
                    }
            }
            break;
        case FormatFamily::Matching:
            for (int c = 1; c < n; ++c)
                for (int k = 1; k <= n; ++k)
                    if (task.rightItems[k] == task.keyTexts[c])
                        Q_EMIT panel.matching().dropDown(c).activated(k - 1);
            break;
        default:
            break;
        }
    }

    /// Answers the task on show as a pupil who slips: the first window (and the third of a
    /// multiple choice), one exchange, two letters swapped.
    void answerMixed() {
        const TaskRecord& task = model().session.current();
        AnswerPanel& panel = run().answers();
        const auto click = [&](int i) { run().answerAreaReleased(panel.windows().windowRect(i).center()); };
        switch (familyOf(task.format)) {
        case FormatFamily::Choice:
            click(1);
            if (task.format == TaskFormat::MultipleChoice) click(3);
            break;
        case FormatFamily::Sequence:
            click(1);
            click(2);
            break;
        case FormatFamily::Matching:
            for (int c = 1; c <= 3; ++c)
                Q_EMIT panel.matching().dropDown(c).activated(c == 1 ? 1 : c == 2 ? 0 : 2);
            break;
        default:
            break;
        }
    }

    /// The pupil's run: the card, each task answered, the click on the turning sign and the grade
    /// animation. A Credit run is answered rightly (a slip would only start the next attempt).
    void pupilRun(bool right) {
        ok();
        typeText(run().card().nameBox(), QString::fromUtf8("коваленко оксана"));
        run().card().classNumberList().setCurrentIndex(8);
        ok();
        run().clockTimer().fire();
        for (int guard = 0; guard < 12 && model().session.run.running; ++guard) {
            if (right)
                answerRight();
            else
                answerMixed();
            ok();
            // Hint mode holds after a wrong answer until OK.
            if (model().session.run.holdForOk) ok();
            run().clockTimer().fire();
        }
        for (int i = 0; i < 80; ++i)
            run().endSignTimer().fire();
        const ScaleFactors& s = model().scale();
        run().diagramPressed(QPoint(s.sx(40), s.sy(135)));
        settle();
    }

    void openStoredRun(const std::string& name) {
        openMenu(MenuCaption::Results);
        choose(name);
        // The matching list of a step opens with its own animation.
        MatchingListWindow& list = run().answers().matching().list();
        while (list.opening())
            list.animationTick();
    }

    void step() {
        run().skipPressed();
        settle();
        MatchingListWindow& list = run().answers().matching().list();
        while (list.opening())
            list.animationTick();
    }

  private:
    MainWindow& m_window;
    fs::path m_out;
    std::string m_size;
};

int shoot(const fs::path& programFolder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(programFolder, screen);
    options.manualRunTimers = true;
    std::vector<std::string> told;
    options.showMessage = [&told](const QString& text) {
        told.push_back(text.toStdString());
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    ManualTickSource title;
    options.titleTicks = &title;
    options.titleFadeMs = 0;
    MainWindow window(desktop, options);
    MainModel& m = window.model();
    window.resize(m.layout.window.width, m.layout.window.height);
    m.session.random.pin(3);
    Shooter s(window, out, std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    s.settle();
    review::playTitleToMenus(window, title);

    for (const ModeTest& t : kModes) {
        const std::string mode = std::to_string(static_cast<int>(t.mode)) + "-" + t.name;
        if (!s.openTest(t.name)) {
            std::fprintf(stderr, "cannot open %s\n", t.name);
            return 1;
        }
        s.pupilRun(t.mode == WorkMode::Credit);
        const std::string name = cp1251ToUtf8(m.result.shownName);
        s.openMenu(MenuCaption::Results);
        s.shot(mode + "-0-results-list");
        s.choose(name);
        s.shot(mode + "-1-redisplayed");
        if (t.mode == WorkMode::Monitoring) {
            window.menu().StoredRunChart();
            QLineEdit& box = window.menu().passwordPrompt().box();
            QTest::keyClicks(&box, "314");
            s.shot(mode + "-2-password");
            QTest::keyClicks(&box, "15");
            s.settle();
            s.shot(mode + "-3-unlocked");
            window.hideMonitoring();
        }
        if (!storedRunSteps(m.session.mode())) continue;
        for (int k = 1; k <= m.session.run.taskCount; ++k) {
            s.step();
            s.shot(mode + "-4-step" + std::to_string(k));
        }
        window.run().diagramPressed(QPoint(m.runPictures.diagram.geometry().seeds[1].x() / 3,
                                           m.runPictures.diagram.geometry().seeds[1].y() / 3));
        s.settle();
        s.shot(mode + "-5-petal2");
    }

    // "Очистка " on the last test, after its password: the runs go into a dated folder, and the
    // teacher is told where.
    s.openMenu(MenuCaption::Results);
    s.choose(kClearEntry);
    QTest::keyClicks(&window.menu().passwordPrompt().box(), std::to_string(kTeacherPassword).c_str());
    s.settle();
    s.shot("6-cleared");
    for (const std::string& text : told)
        std::printf("told: %s\n", text.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: znannia-results-review OUT_FOLDER\n");
        return 2;
    }
    // Under a display (xvfb-run) the windows are real; otherwise they draw offscreen.
    if (display::missingDisplayMessage(argv[0])) display::useOffscreenPlatform();
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        const fs::path folder = out / "program";
        if (!makeProgramFolder(folder)) {
            std::fprintf(stderr, "cannot compose the review's tests\n");
            return 1;
        }
        failures += shoot(folder, out, screen);
        fs::remove_all(folder);
    }
    return failures == 0 ? 0 : 1;
}
