// znannia-answers-review PROGRAM_FOLDER OUT_FOLDER: takes screenshots of the answer area as a run
// shows it — choice tasks with four and seven options (a mark, then a verdict), a sequence during
// an exchange, a matching task with its list window and letters, direct-entry lines typed,
// judged, hinted and walked through, completion gaps chosen, judged, hinted and walked through
// (and a text with ten gaps), and a restoration task run through the real window (the pointer on
// its way, symbols right and wrong in every mode's inks, the hint blink, a row closed up, the
// finished task and its walk-through step), in the real main window at 800 x 600, 1366 x 768 and
// 1920 x 1080, so that they can be looked at.
#include "ReviewSupport.h"
#include "content/typeset/RenderTaskText.h"

#include "platform/Cp1251.h"
#include "platform/TickSource.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Painter.h"
#include "run/Evaluation.h"
#include "run/OpenTest.h"
#include "run/RunFlow.h"
#include "run/formats/completion/CompletionFormat.h"
#include "run/formats/entry/EntryFormat.h"
#include "run/ui/AnswerPanel.h"
#include "shell/AnswerAreaView.h"
#include "shell/MainWindow.h"
#include "shell/RunController.h"
#include "shell/TestOpening.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoTest = "Географія";
constexpr const char* kTypedDemoTest = "Українська мова"; // a completion task first, an entry task fourth
constexpr int kGeographyEntry = 5;
constexpr int kLanguageCompletion = 1;
constexpr const char* kRestorationTest = "Хімія";

struct Shot {
    MainWindow& window;
    AnswerPanel& panel;
    TypesetState& typeset;
};

/// The question of the task at the current position in the question window.
void drawQuestion(MainModel& m, TypesetState& typeset) {
    const Box& q = m.layout.questionWindow;
    SlotBackdrop back;
    back.question = &m.appearance.questionBackground;
    TaskTextRequest r;
    r.text = m.session.current().question;
    r.width = q.width;
    r.height = q.height;
    r.slot = slot::kQuestion;
    r.colour = m.appearance.questionTextColour;
    RenderTaskText(typeset, back, r);
    ShowOnControl(m, WindowControl::QuestionWindow, typeset.bitmaps.image(slot::kQuestion));
}

void presentAt(Shot& shot, int k, WorkMode mode = WorkMode::Training) {
    MainModel& m = shot.window.model();
    Session& s = m.session;
    s.run.position = k;
    s.run.running = true;
    s.run.clockRunning = true;
    s.run.elapsedSeconds = 5;
    s.run.walkThrough = false;
    s.run.skipArmed = false;
    s.run.registrationPending = false; // the pupil has registered
    s.run.mode = static_cast<int>(mode);
    s.run.done[static_cast<std::size_t>(k)] = false; // served afresh, open to a hint
    s.run.hintsUsed = 0;
    s.answerAreaEnabled = true;
    drawQuestion(m, shot.typeset);
    shot.panel.present(PrepareTaskPresentation(s));
}

void save(Shot& shot, const fs::path& out, const std::string& name) {
    QImage frame = shot.window.grab().toImage();
    MatchingListWindow& list = shot.panel.matching().list();
    if (list.isVisible()) {
        QPainter p(&frame);
        p.drawImage(list.pos() - shot.window.mapToGlobal(QPoint(0, 0)), list.grab().toImage());
    }
    const fs::path file = out / (name + ".png");
    if (!frame.save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::printf("%s\n", file.c_str());
}

/// Judges the task on show as OK does, and shows the verdict.
void judge(Shot& shot) {
    Session& s = shot.window.model().session;
    s.answerAreaEnabled = false;
    s.run.holdForOk = false;
    const int k = s.run.position;
    const Verdict verdict = EvaluateAnswer(s);
    shot.panel.applyVerdict(verdict);
    s.run.position = k;
}

/// The walk-through step of position k as the finished run shows it.
void walkThrough(Shot& shot, int k) {
    Session& s = shot.window.model().session;
    s.run.position = k;
    drawQuestion(shot.window.model(), shot.typeset);
    shot.panel.ShowWalkThroughStep(s.tasks[k], s.run.answerCodes[static_cast<std::size_t>(k)]);
}

/// Types text (UTF-8) into entry field `field` as the pupil's keys leave it.
void type(Shot& shot, int field, const char* text) {
    EntryField& f = shot.panel.entries().field(field);
    f.setText(QString::fromUtf8(text));
    TypeEntryText(shot.window.model().session, field, f.bytes());
}

/// Picks option (UTF-8) in gap g's list as the pupil's click does.
void choose(Shot& shot, int g, const char* option) {
    GapDropDown& list = shot.panel.gaps().list(g);
    const int index = list.findText(QString::fromUtf8(option));
    if (index < 0) {
        std::fprintf(stderr, "gap %d has no option %s\n", g, option);
        return;
    }
    Q_EMIT list.activated(index);
}

/// A completion task with ten gaps of options of different lengths in a longer text.
TaskRecord tenGaps(const TaskRecord& from) {
    TaskRecord t = from;
    t.options[1] = utf8ToCp1251("Україна ‹ на сході Європи. Її столиця ‹ стоїть на ‹. Найвища гора ‹, "
                                "найдовша річка ‹, найбільше озеро ‹. На півдні ‹ море, на сході ‹, "
                                "на заході ‹, а на півночі ‹.");
    const char* options[10][3] = {{"лежить", "стоїть", "є"},         {"Київ", "Львів", "Харків"},
                                  {"Дніпрі", "Дністрі", "Бузі"},     {"Говерла", "Петрос", "Піп Іван"},
                                  {"Дніпро", "Дунай", "Десна"},      {"Ялпуг", "Світязь", "Синевир"},
                                  {"Чорне", "Азовське", "Біле"},     {"Росія", "Польща", "Словаччина"},
                                  {"Польща", "Угорщина", "Румунія"}, {"Білорусь", "Литва", "Латвія"}};
    t.gapCount = 10;
    t.gapOptionCount = 3;
    t.itemCount = 10;
    for (int g = 1; g <= 10; ++g) {
        const auto at = static_cast<std::size_t>(g);
        for (int j = 1; j <= 3; ++j) {
            t.variants[static_cast<std::size_t>(j)][at] = utf8ToCp1251(options[g - 1][j - 1]);
            t.variantLetters[static_cast<std::size_t>(j)][at] = static_cast<std::uint8_t>('A' + j - 1);
        }
        for (int j = 4; j <= kMaxGapOptions; ++j)
            t.variants[static_cast<std::size_t>(j)][at].clear();
        t.keyTexts[at] = t.variants[1][at];
        t.rightItems[at].clear();
    }
    return t;
}

/// A single-choice task with seven options of different lengths, some with markup.
TaskRecord sevenOptions(const TaskRecord& from) {
    TaskRecord t = from;
    t.format = TaskFormat::SingleChoice;
    t.itemCount = 7;
    const char* texts[] = {"Говерла",
                           "Піп Іван Чорногірський",
                           "Петрос",
                           "Бребенескул, найвище озеро поруч",
                           "Ґутин Томнатик",
                           "H[2]O і CO[2] — не вершини",
                           "Роман-Кош (Кримські гори)"};
    for (int i = 1; i <= 7; ++i) {
        t.options[static_cast<std::size_t>(i)] = utf8ToCp1251(texts[i - 1]);
        t.optionLetters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + i - 1);
        t.keyTexts[static_cast<std::size_t>(i)].clear();
    }
    t.keyTexts[1] = t.options[1];
    return t;
}

/// A copy of the demo base whose appearance file asks for the full screen, so that a shot named
/// after a screen size is taken at that size (the demo base runs in a window). A copy, not links:
/// the runs leave their journals and results in the test folders, and the demo base stays clean.
fs::path fullScreenFolder(const fs::path& demo, const fs::path& out) {
    const fs::path folder = out / "full-screen-program";
    fs::remove_all(folder);
    fs::create_directories(folder / "Decor");
    for (const char* entry : {"Base_M", "Sound"})
        if (fs::exists(demo / entry)) fs::copy(demo / entry, folder / entry, fs::copy_options::recursive);
    std::ofstream(folder / "Decor" / "decorM.ini", std::ios::binary)
        << utf8ToCp1251("[На весь екран]\r\nCheckBox3=1\r\n");
    return folder;
}

int shoot(const fs::path& programFolder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(programFolder, screen);
    // The title animation is held at its first frame: it would draw on the window while the
    // shots are taken.
    ManualTickSource title;
    options.titleTicks = &title;
    MainWindow window(desktop, options);
    MainModel& m = window.model();
    window.resize(m.layout.window.width, m.layout.window.height);
    m.session.random.pin(1); // the same option order and backgrounds on every run, to compare shots
    const OpenTestEffects opened = OpenTest(m.session, kDemoTest);
    if (!opened.loaded) {
        std::fprintf(stderr, "cannot open the demo test %s\n", kDemoTest);
        return 1;
    }
    Session& s = m.session;
    s.run.taskCount = opened.count;
    s.run.mode = static_cast<int>(WorkMode::Training);
    s.testLoaded = true;

    TypesetState typeset;
    AnswerPanel::Hooks hooks;
    hooks.areaChanged = [&] { window.controlChanged(WindowControl::AnswerArea); };
    hooks.reportError = [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); };
    AnswerPanel panel(s, typeset, m.controls[WindowControl::AnswerArea], &window, hooks);
    panel.setGeometry(AnswerGeometryOf(m));
    panel.setLook(AnswerLookOf(m));
    Shot shot{window, panel, typeset};
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());

    // Task 1: single choice with four options; one marked, then judged wrong in Training.
    presentAt(shot, 1);
    panel.click(panel.windows().windowRect(3).center());
    save(shot, out, size + "-choice4-marked");
    s.answerAreaEnabled = false;
    s.run.holdForOk = false;
    panel.applyVerdict(EvaluateAnswer(s));
    save(shot, out, size + "-choice4-judged");

    // Seven options in the slot of task 1.
    s.tasks[1] = sevenOptions(s.tasks[1]);
    presentAt(shot, 1);
    panel.click(panel.windows().windowRect(5).center());
    save(shot, out, size + "-choice7");

    // Task 3: the sequence, with window 2 picked for an exchange.
    presentAt(shot, 3);
    panel.click(panel.windows().windowRect(2).center());
    save(shot, out, size + "-sequence");

    // Task 2: the matching task, its list opened and two letters given.
    presentAt(shot, 2);
    while (panel.matching().list().opening())
        panel.matching().list().animationTick();
    panel.chooseLetter(1, matchingDisplayLetter(2));
    panel.chooseLetter(3, matchingDisplayLetter(4));
    save(shot, out, size + "-matching");

    // Task 5: direct entry, typed, judged wrong in Training, then in the walk-through.
    presentAt(shot, kGeographyEntry);
    type(shot, 1, "Азовське");
    save(shot, out, size + "-entry-typed");
    judge(shot);
    save(shot, out, size + "-entry-judged");
    walkThrough(shot, kGeographyEntry);
    save(shot, out, size + "-entry-walkthrough");
    // The same in Hint mode after a wrong line: the line shows the answer.
    presentAt(shot, kGeographyEntry, WorkMode::Hint);
    type(shot, 1, "Азовське");
    judge(shot);
    save(shot, out, size + "-entry-hint");

    // The same with the answer background "Прозорий": see-through windows and a plain letter column.
    AnswerLook clear = AnswerLookOf(m);
    clear.answerBackground = nullptr;
    panel.setLook(clear);
    presentAt(shot, 2);
    while (panel.matching().list().opening())
        panel.matching().list().animationTick();
    save(shot, out, size + "-matching-see-through");
    panel.setLook(AnswerLookOf(m));

    // The language test: its completion task with three gaps.
    const OpenTestEffects typed = OpenTest(s, kTypedDemoTest);
    if (!typed.loaded) {
        std::fprintf(stderr, "cannot open the demo test %s\n", kTypedDemoTest);
        return 1;
    }
    s.run.taskCount = typed.count;
    presentAt(shot, kLanguageCompletion);
    save(shot, out, size + "-completion-presented");
    choose(shot, 1, "м’яч");
    choose(shot, 2, "солов’ей");
    save(shot, out, size + "-completion-chosen");
    choose(shot, 3, "м’ясом");
    judge(shot);
    save(shot, out, size + "-completion-judged");
    walkThrough(shot, kLanguageCompletion);
    save(shot, out, size + "-completion-walkthrough");
    presentAt(shot, kLanguageCompletion, WorkMode::Hint);
    choose(shot, 1, "мяч");
    panel.applyHint(RequestHint(s));
    save(shot, out, size + "-completion-hint");

    // Ten gaps in a long text.
    s.tasks[kLanguageCompletion] = tenGaps(s.tasks[kLanguageCompletion]);
    presentAt(shot, kLanguageCompletion);
    for (int g = 1; g <= 10; g += 3)
        Q_EMIT panel.gaps().list(g).activated(g % 3);
    save(shot, out, size + "-completion-ten-gaps");
    return 0;
}

// --- restoration, through the real run window ----------------------------------------------

/// A grid with a letter to erase (the row closes up), a space and a letter to restore: "Зимаа_пр_йшла."
/// becomes "Зима прийшла.".
void eraseAndSpaceTask(TaskRecord& t) {
    std::string body = utf8ToCp1251("Зимаа_пр_йшла.");
    body.resize(kRestorationCells, ' ');
    body += std::string(kRestorationCells, '0');
    body += '-'; // closing up on
    for (const auto& [cell, symbol] : {std::pair<int, char>{5, '\xBB'}, {6, ' '}, {9, '\xE8'}}) {
        body += static_cast<char>(cell + kRestorationCellOffset);
        body += symbol;
        body += '0';
    }
    t.options[1].clear();
    t.options[2] = body;
    t.rightItems[1] = utf8ToCp1251("иіує") + std::string(14, '_');
    t.points = 3;
}

class RestorationShots {
  public:
    RestorationShots(MainWindow& window, const fs::path& out, std::string size)
        : m_window(window), m_m(window.model()), m_s(m_m.session), m_run(window.run()), m_out(out),
          m_size(std::move(size)) {}

    /// The test's restoration task at the current position, presented as the run does it.
    bool jumpToRestoration() {
        for (int k = 1; k <= m_s.run.taskCount; ++k)
            if (m_s.tasks[k].format == TaskFormat::Restoration) m_k = k;
        if (m_k == 0) return false;
        const auto jump = JumpToTask(m_s, m_k, 0, false);
        if (!jump) return false;
        m_run.applyEffects(*jump);
        while (m_run.presentationTimer().fire()) {
        }
        return true;
    }
    /// Presents it again in another mode (the question window keeps its text).
    void presentIn(WorkMode mode) {
        m_run.restoration().stop();
        RunState& run = m_s.run;
        run.mode = static_cast<int>(mode);
        run.errorTotal = 0; // a Credit attempt with errors presents nothing more
        run.position = m_k;
        run.done[static_cast<std::size_t>(m_k)] = false;
        run.windowFlags.fill(false);
        run.holdForOk = run.answerComplete = run.awaitingOk = false;
        m_s.tasks[m_k].keyTexts[1].clear();
        m_s.tasks[m_k].answerRecord.clear();
        const Presentation p = PrepareTaskPresentation(m_s);
        m_run.answers().present(p);
        m_run.restoration().presented(p, m_s.current());
        m_run.applyEffects(p.effects);
    }
    void arrive() {
        while (m_run.restoration().pointerTimer().fire()) {
        }
    }
    /// A click on the key of `symbol` (the space and erase keys by ' ' and backspace); the
    /// pointer then goes on to the next gap unless told to stay.
    void give(std::uint8_t symbol, bool settle = true) {
        const SymbolKeyboardLayout& keys = m_run.restoration().board().keyboard();
        const int key = keys.keyFor(symbol);
        if (key == 0) {
            std::fprintf(stderr, "no key for %d\n", symbol);
            return;
        }
        m_run.answerAreaReleased(keys.keys[static_cast<std::size_t>(key - 1)].rect.center());
        if (settle) m_run.settle();
    }
    std::uint8_t expected() const {
        return m_s.restoration.gaps[static_cast<std::size_t>(m_s.restoration.currentGap)].symbol;
    }
    void shot(const std::string& name) {
        QCoreApplication::processEvents();
        const QImage frame = m_window.grab().toImage();
        const fs::path file = m_out / (m_size + "-restoration-" + name + ".png");
        if (!frame.save(QString::fromStdString(file.string())))
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::printf("%s\n", file.c_str());
    }
    TaskRecord& task() { return m_s.tasks[m_k]; }
    RunController& run() { return m_run; }

  private:
    MainWindow& m_window;
    MainModel& m_m;
    Session& m_s;
    RunController& m_run;
    fs::path m_out;
    std::string m_size;
    int m_k = 0;
};

int shootRestoration(const fs::path& programFolder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(programFolder, screen);
    options.showMessage = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    options.manualRunTimers = true;
    MainWindow window(desktop, options);
    MainModel& m = window.model();
    window.resize(m.layout.window.width, m.layout.window.height);
    window.show();
    m.session.random.pin(1);
    m.session.restoration.slowness = 1;
    m.decor.onScreenKeyboard = true;
    if (!OpenTestInWindow(m, kRestorationTest).loaded) {
        std::fprintf(stderr, "cannot open the demo test %s\n", kRestorationTest);
        return 1;
    }
    RunController& run = window.run();
    run.startIdleTransition();
    run.settle();
    run.okPressed();
    run.settle();
    run.clockTimer().fire();
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    RestorationShots shots(window, out, size);
    if (!shots.jumpToRestoration()) {
        std::fprintf(stderr, "no restoration task in %s\n", kRestorationTest);
        return 1;
    }
    // Training: the pointer on its way in, then a right and a wrong symbol.
    for (int i = 0; i < 3; ++i)
        run.restoration().pointerTimer().fire();
    shots.shot("moving");
    shots.arrive();
    shots.give(shots.expected());
    shots.give('H');
    shots.shot("training");
    while (shots.task().keyTexts[1].size() < static_cast<std::size_t>(shots.task().points))
        shots.give(shots.expected());
    shots.shot("finished");
    run.restoration().presentWalkThroughStep(shots.task());
    shots.shot("walk-through");

    // The other modes' pointers and inks: a right symbol and a wrong one.
    for (const auto& [mode, name] :
         {std::pair{WorkMode::ControlWork, "control"}, {WorkMode::Credit, "credit"}}) {
        shots.presentIn(mode);
        shots.arrive();
        shots.give(shots.expected());
        shots.give('H', mode == WorkMode::ControlWork);
        shots.shot(name);
    }
    // Hint: a wrong symbol blinks the right one in.
    shots.presentIn(WorkMode::Hint);
    shots.arrive();
    shots.give(shots.expected());
    shots.give('H', false);
    run.restoration().pointerTimer().fire();
    run.restoration().pointerTimer().fire();
    shots.shot("hint-blink");

    // A row closed up by the erase key, with the space and erase keys.
    eraseAndSpaceTask(shots.task());
    shots.presentIn(WorkMode::Training);
    shots.arrive();
    shots.shot("special-keys");
    shots.give(kBackspaceCode);
    shots.shot("closed-up");
    shots.give(' ');
    shots.give(shots.expected());
    shots.shot("closed-up-finished");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: znannia-answers-review PROGRAM_FOLDER OUT_FOLDER\n");
        return 2;
    }
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    // Every window starts in a fresh copy: a run left unfinished by one would be offered to the next.
    const fs::path demo = fs::absolute(argv[1]);
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)})
        failures += shoot(fullScreenFolder(demo, out), out, screen);
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)})
        failures += shootRestoration(fullScreenFolder(demo, out), out, screen);
    return failures == 0 ? 0 : 1;
}
