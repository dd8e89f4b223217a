// znannia-answers-review PROGRAM_FOLDER OUT_FOLDER: takes screenshots of the answer area as a run
// shows it — choice tasks with four and seven options (a mark, then a verdict), a sequence during
// an exchange, a matching task with its list window and letters — in the real main window at
// 800 x 600 and 1920 x 1080, so that they can be looked at.
#include "content/typeset/RenderTaskText.h"

#include "platform/Cp1251.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Painter.h"
#include "run/Evaluation.h"
#include "run/OpenTest.h"
#include "run/RunFlow.h"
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

void presentAt(Shot& shot, int k) {
    MainModel& m = shot.window.model();
    Session& s = m.session;
    s.run.position = k;
    s.run.running = true;
    s.run.clockRunning = true;
    s.run.elapsedSeconds = 5;
    s.run.walkThrough = false;
    s.run.skipArmed = false;
    s.run.registrationPending = false; // the pupil has registered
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

    // The same with the answer background "Прозорий": see-through windows and a plain letter column.
    AnswerLook clear = AnswerLookOf(m);
    clear.answerBackground = nullptr;
    panel.setLook(clear);
    presentAt(shot, 2);
    while (panel.matching().list().opening())
        panel.matching().list().animationTick();
    save(shot, out, size + "-matching-see-through");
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
    const fs::path programFolder = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    int failures = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)})
        failures += shoot(programFolder, out, screen);
    return failures == 0 ? 0 : 1;
}
