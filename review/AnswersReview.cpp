// znannia-answers-review PROGRAM_FOLDER OUT_FOLDER: takes screenshots of the answer area as a run
// shows it — choice tasks with four and seven options (a mark, then a verdict), a sequence during
// an exchange, a matching task with its list window and letters, direct-entry lines typed,
// judged and walked through, completion gaps chosen, judged, hinted and walked through (and a
// text with ten gaps) — in the real main window at 800 x 600, 1366 x 768 and 1920 x 1080, so
// that they can be looked at.
#include "content/typeset/RenderTaskText.h"

#include "config/DecorSettings.h"
#include "content/TestPackage.h"

#include "platform/Cp1251.h"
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

#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoTest = "Географія";
constexpr const char* kTypedDemoTest = "Українська мова"; // a completion task first, an entry task fourth
constexpr int kGeographyEntry = 5;
constexpr int kLanguageCompletion = 1;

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

int shoot(const fs::path& programFolder, const fs::path& out, QSize screen) {
    DesktopShell desktop;
    MainWindow::Options options;
    options.programFolder = programFolder;
    options.screen = [screen] { return screen; };
    options.endProcess = [] {};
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
    // A copy of the program folder that asks for full screen, so that every screen shows the
    // answer area at its own scale; nothing is written into the original.
    const fs::path programFolder = out / "program";
    fs::remove_all(programFolder);
    fs::copy(fs::absolute(argv[1]), programFolder, fs::copy_options::recursive);
    DecorSettings decor =
        startupDecorSettings(InstallSettings{}, utf8ToCp1251(FindDefaultTestSet(programFolder)));
    ReadDecorSettings(decorFilePath(programFolder), decor, true);
    decor.fullScreen = true;
    WriteDecorSettings(decorFilePath(programFolder), decor);
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)})
        failures += shoot(programFolder, out, screen);
    fs::remove_all(programFolder);
    return failures == 0 ? 0 : 1;
}
