#pragma once
// Helpers of the run window tests: a scratch program folder with tests composed from plain task
// descriptions, a recording sound player and journal client, and the real main window driven by
// mouse and key events, its run timers fired by the test instead of waiting.
#include "config/DecorSettings.h"
#include "config/TestSettingsFile.h"
#include "content/ContentTestSupport.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "platform/TcpClient.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/SoundPlayer.h"
#include "platform_gui/GuiTestApp.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/MenuWindow.h"
#include "shell/PictureBox.h"
#include "shell/ResultReview.h"
#include "shell/RunController.h"
#include "shell/TitleTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace znannia::runwin {

namespace fs = std::filesystem;

inline std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

/// Remembers the cue files it was asked to play (their names without ".wav").
class RecordingPlayer final : public SoundPlayer {
  public:
    explicit RecordingPlayer(std::vector<std::string>& played) : m_played(played) {}
    bool open(const fs::path& file) override {
        m_open = file.stem().string();
        return fs::exists(file);
    }
    void play() override { m_played.push_back(m_open); }
    void stop() override {}
    bool isPlaying() const override { return false; }

  private:
    std::vector<std::string>& m_played;
    std::string m_open;
};

/// A journal link whose connection comes up at once; it keeps what was sent.
class RecordingClient final : public TcpClient {
  public:
    void setHost(const std::string& h) override { host = h; }
    void setPort(std::uint16_t p) override { port = p; }
    void open() override { ++opens; }
    void send(std::string_view bytes) override { sent.emplace_back(bytes); }
    void close() override { ++closes; }
    bool connected() const override { return true; }
    void fail(const std::string& why) { reportError(why); }

    std::string host;
    std::uint16_t port = 0;
    int opens = 0, closes = 0;
    std::vector<std::string> sent;
};

/// A program folder with the test set "Набір" under the temporary directory; removed with it.
class RunFolder {
  public:
    explicit RunFolder(const std::string& name) : m_folder("runwin-" + name) {
        fs::create_directories(setFolder());
        // Every cue the run plays, so that the recording player hears them.
        fs::create_directories(path() / "Sound");
        for (const char* cue :
             {"Home", "Next", "see", "time", "test", "Break", "Return", "Last", "Dia", "end", "1",
              "2",    "3",    "4",   "5",    "6",    "7",     "8",      "9",    "10",  "11",  "12"})
            std::ofstream(path() / "Sound" / (std::string(cue) + ".wav")) << "RIFF";
        std::ofstream(path() / "Sound" / "Start.Mid") << "MThd";
    }
    const fs::path& path() const { return m_folder.path(); }
    fs::path setFolder() const { return path() / "Base_M" / "Набір"; }
    fs::path testFolder(const std::string& test) const { return setFolder() / test; }

    /// Composes a test folder: test.txt from the tasks and Config.ini from the settings.
    void addTest(const std::string& test, const std::vector<ComposedTask>& tasks,
                 const TestSettings& settings) const {
        const fs::path folder = testFolder(test);
        fs::create_directories(folder);
        InstallSettings install;
        Random random;
        random.seed(7);
        const ComposeResult composed =
            composeTestFile(cp("Тест ") + utf8ToCp1251(test), tasks, install, random);
        ASSERT_TRUE(composed.ok) << composed.error;
        std::ofstream(folder / "test.txt", std::ios::binary) << composed.bytes;
        ASSERT_TRUE(WriteTestSettings(folder, settings, static_cast<int>(tasks.size()), install).ok);
    }

    /// Decor/decorM.ini: window mode, effect "Нема", sound on, the set "Набір", then `edit`.
    void writeDecor(const std::function<void(DecorSettings&)>& edit = {}) const {
        fs::create_directories(path() / "Decor");
        DecorSettings d = startupDecorSettings(InstallSettings{}, cp("Набір"));
        d.fullScreen = false;
        d.transitionEffect = TransitionEffect::None;
        d.sound = true;
        if (edit) edit(d);
        ASSERT_TRUE(WriteDecorSettings(path() / "Decor" / "decorM.ini", d).ok);
    }

  private:
    testsupport::TempFolder m_folder;
};

/// Settings of a test: the mode, personification on, guessing medium (the skip is offered).
inline TestSettings settingsFor(WorkMode mode, int minutes = 30) {
    TestSettings s = defaultTestSettings(0, InstallSettings{});
    s.workMode = static_cast<std::int32_t>(mode);
    s.timeLimit = minutes;
    s.personification = true;
    s.guessProbability = static_cast<std::int32_t>(GuessProbability::Medium);
    return s;
}

inline ComposedTask single(const char* question, std::vector<const char*> options, int right) {
    ComposedTask t;
    t.format = TaskFormat::SingleChoice;
    t.question = cp(question);
    for (const char* o : options)
        t.options.push_back(cp(o));
    t.correct = {right};
    return t;
}

inline ComposedTask choice(TaskFormat format, const char* question, std::vector<const char*> options,
                           std::vector<int> right) {
    ComposedTask t;
    t.format = format;
    t.question = cp(question);
    for (const char* o : options)
        t.options.push_back(cp(o));
    t.correct = std::move(right);
    return t;
}

/// Types text into a widget key by key (any letters, not only the ones of the ASCII keys).
inline void typeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &release);
    }
}

/// Pumps the event loop until `done` holds or five seconds pass.
template <class F> bool pumpUntil(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
    return true;
}

/// The main window over a run folder, with the run's timers fired by the test.
class RunWindow {
  public:
    enum class Timers { Manual, Running };

    /// `adjust` changes the window's options before it is made.
    RunWindow(const RunFolder& folder, QSize screen = QSize(1024, 768), Timers timers = Timers::Manual,
              const std::function<void(MainWindow::Options&)>& adjust = {})
        : RunWindow(folder.path(), screen, timers, adjust) {}
    /// The window over a program folder that exists already (one a parent process made).
    RunWindow(const fs::path& programFolder, QSize screen = QSize(1024, 768), Timers timers = Timers::Manual,
              const std::function<void(MainWindow::Options&)>& adjust = {})
        : m_screen(screen), m_clock(today()) {
        test::guiApp();
        MainWindow::Options options;
        options.programFolder = programFolder;
        options.screen = [this] { return m_screen; };
        options.endProcess = [this] { ++ended; };
        options.showMessage = [this](const QString& text) { messages.push_back(text.toStdString()); };
        options.manualRunTimers = timers == Timers::Manual;
        options.clock = &m_clock;
        options.resultClient = &client;
        options.soundPlayer = [this] { return std::make_unique<RecordingPlayer>(cues); };
        options.titleTicks = &titleTicks;
        options.titleFadeMs = 0;
        if (adjust) adjust(options);
        window = std::make_unique<MainWindow>(m_desktop, options);
        window->show();
        // As the program's own start does: the window is active, so its fields take the focus.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A run this machine did not finish is offered a tick after the window shows; resumed, it
        // takes the window at once.
        QCoreApplication::processEvents();
        if (session().testLoaded) {
            if (timers == Timers::Manual)
                run().settle();
            else
                EXPECT_TRUE(pumpUntil([&] { return !run().presenting(); }));
            return;
        }
        // The announcement's transition, at whose end the title starts; the title then makes the
        // menu available.
        if (timers == Timers::Manual)
            run().settle();
        else
            EXPECT_TRUE(pumpUntil([&] { return !run().presenting(); }));
        EXPECT_TRUE(test::playTitleToMenus(model(), titleTicks));
        EXPECT_NE(model().captions[MenuCaption::Test].colour, CaptionColour::Grey);
    }

    static LocalTime today() { return LocalTime{2026, 12, 21, 9, 30, 0}; }

    MainModel& model() { return window->model(); }
    DesktopShell& desktop() { return m_desktop; }
    Session& session() { return model().session; }
    RunState& state() { return session().run; }
    RunController& run() { return window->run(); }

    PictureBox& box(WindowControl c) {
        const Box& b = boxOf(c);
        for (PictureBox* p : window->findChildren<PictureBox*>())
            if (p->geometry() == toQRect(b)) return *p;
        ADD_FAILURE() << "no box";
        return *window->findChildren<PictureBox*>().front();
    }
    const Box& boxOf(WindowControl c) { return controlBox(model().layout, c); }

    QLabel& caption(const char* text) {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->text().startsWith(QString::fromUtf8(text))) return *l;
        ADD_FAILURE() << "no caption " << text;
        return *window->findChildren<QLabel*>().front();
    }

    /// The pointer over a menu caption (arming it when it is available), then a click on it.
    void clickCaption(const char* text) {
        QLabel& label = caption(text);
        QTest::mouseMove(&label, QPoint(5, 5));
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    }

    /// "Тест", then the test's entry in the drop-down; waits for the opening and its transition.
    void openTest(const std::string& name) {
        QLabel& test = caption("Тест");
        QTest::mouseMove(window.get(), QPoint(window->width() / 2, window->height() / 2));
        QTest::mouseMove(&test, QPoint(5, 5));
        ASSERT_EQ(model().captions[MenuCaption::Test].colour, CaptionColour::Blue);
        QTest::mouseClick(&test, Qt::LeftButton, {}, QPoint(5, 5));
        MenuWindow& list = window->menu().dropDownWindow();
        ASSERT_TRUE(list.isVisible());
        const DropDownMenu& menu = model().menu.dropDown;
        int entry = 0;
        for (int n = 1; n <= kListEntries; ++n)
            if (menu[n].shown && menu[n].text == name) entry = n;
        ASSERT_NE(entry, 0) << name;
        const Box b = dropDownLabelBox(menu, entry);
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(b.left + 3, b.top + 3));
        ASSERT_TRUE(pumpUntil([&] {
            return !window->menu().dispatcherArmed() && session().testLoaded &&
                   !window->menu().openFollowUpArmed();
        }));
        run().settle();
        ASSERT_TRUE(state().okArmed);
    }

    /// The pointer over "Результат" and a click on it: the Results list opens.
    void openResults() {
        QTest::mouseMove(window.get(), QPoint(window->width() / 2, window->height() / 2));
        clickCaption("Результат");
        ASSERT_TRUE(window->menu().dropDownWindow().isVisible());
    }

    /// The Results list's label that shows this entry (UTF-8); 0 when none does.
    int resultsEntry(const std::string& text) {
        const DropDownMenu& menu = model().menu.dropDown;
        for (int n = 1; n <= kDropDownLabels; ++n)
            if (menu[n].shown && menu[n].enabled && menu[n].text == text) return n;
        return 0;
    }

    /// A click on an entry of the open drop-down; waits for the dispatcher's tick.
    void chooseEntry(const std::string& text) {
        const int entry = resultsEntry(text);
        ASSERT_NE(entry, 0) << text;
        const Box b = dropDownLabelBox(model().menu.dropDown, entry);
        QTest::mouseClick(&window->menu().dropDownWindow(), Qt::LeftButton, {},
                          QPoint(b.left + 3, b.top + 3));
        ASSERT_TRUE(pumpUntil([&] { return !window->menu().dispatcherArmed(); }));
    }

    /// The Results list, then the stored run `name` in it; its redisplay and the question window's
    /// transition run to their end.
    void openStoredRun(const std::string& name) {
        openResults();
        chooseEntry(name);
        settleReview();
    }

    /// Every tick of the review's redisplay and of the run's timers it leads to.
    void settleReview() {
        while (window->review().settle() + run().settle() > 0) {
        }
    }

    void pressOk() { QTest::mouseClick(&box(WindowControl::OkButton), Qt::LeftButton, {}, QPoint(10, 10)); }
    void pressSkip() { QTest::mouseClick(&box(WindowControl::SkipButton), Qt::LeftButton, {}, QPoint(5, 5)); }
    /// OK, then every tick it leads to.
    void ok() {
        pressOk();
        run().settle();
    }

    /// The registration: OK shows the card, the name is typed, OK starts the run.
    void registerPupil(const char* name = "петренко іван", int classIndex = 9, int letterIndex = 1) {
        ok();
        ASSERT_TRUE(run().card().shown());
        typeText(run().card().nameBox(), QString::fromUtf8(name));
        run().card().classNumberList().setCurrentIndex(classIndex);
        run().card().classLetterList().setCurrentIndex(letterIndex);
        ok();
        seconds(1); // answers are taken from the clock's first second on
    }

    /// n ticks of the run clock.
    void seconds(int n) {
        for (int i = 0; i < n; ++i)
            run().clockTimer().fire();
    }

    /// The answer window of the current task that shows this option (UTF-8); 0 when none does.
    int windowWith(const char* option) {
        const TaskRecord& task = session().current();
        for (int i = 1; i <= task.itemCount; ++i)
            if (task.options[static_cast<std::size_t>(i)] == cp(option)) return i;
        ADD_FAILURE() << "no window shows " << option;
        return 0;
    }

    /// The rectangle of answer window i in the answer area.
    QRect windowRect(int i) { return run().answers().windows().windowRect(i); }
    void clickWindow(int i) {
        QTest::mouseClick(&box(WindowControl::AnswerArea), Qt::LeftButton, {}, windowRect(i).center());
    }
    /// A point inside window i clear of its text: near its right edge, at mid height.
    QPoint blankOfWindow(int i) {
        const QRect r = windowRect(i);
        return QPoint(r.right() - 12, r.center().y());
    }

    /// The window as it shows now, and a pixel of a control from it.
    QImage frame() { return window->grab().toImage(); }
    Rgb pixel(WindowControl c, QPoint at) {
        const Box& b = boxOf(c);
        const QRgb p = frame().pixel(b.left + at.x(), b.top + at.y());
        return Rgb(qRed(p), qGreen(p), qBlue(p));
    }
    /// The colour of petal k as the diagram box shows it (at its fill seed).
    Rgb petal(int k) {
        const QPoint seed = model().runPictures.diagram.geometry().seeds.at(static_cast<std::size_t>(k - 1));
        return pixel(WindowControl::Diagram, QPoint(seed.x() / 3, seed.y() / 3));
    }

    /// A click on the mode sign in the diagram's centre.
    void clickModeSign() {
        const ScaleFactors& s = model().scale();
        QTest::mouseClick(&box(WindowControl::Diagram), Qt::LeftButton, {}, QPoint(s.sx(40), s.sy(135)));
    }
    /// A click on petal k.
    void clickPetal(int k) {
        const QPoint seed = model().runPictures.diagram.geometry().seeds.at(static_cast<std::size_t>(k - 1));
        QTest::mouseClick(&box(WindowControl::Diagram), Qt::LeftButton, {},
                          QPoint(seed.x() / 3, seed.y() / 3));
    }

    /// The run-end sign turns: its ticks until the prompt shows, then the pupil's click on it,
    /// and the grade animation to its end.
    void finishAtTheSign() {
        ASSERT_TRUE(run().endSignTurning());
        for (int i = 0; i < 80; ++i)
            run().endSignTimer().fire();
        EXPECT_TRUE(run().okPrompt().isVisible());
        clickModeSign();
        EXPECT_FALSE(run().endSignTurning());
        EXPECT_FALSE(run().okPrompt().isVisible());
        run().settle();
    }

    /// Whether the run played the cue (its name without ".wav").
    bool cuePlayed(const std::string& cue) const {
        return std::find(cues.begin(), cues.end(), cue) != cues.end();
    }

    std::vector<std::string> cues;
    std::vector<std::string> messages;
    RecordingClient client;
    int ended = 0;
    ManualTickSource titleTicks; // Timer9, outliving the window
    std::unique_ptr<MainWindow> window;

  private:
    QSize m_screen;
    DesktopShell m_desktop;
    FixedClock m_clock;
};

} // namespace znannia::runwin
