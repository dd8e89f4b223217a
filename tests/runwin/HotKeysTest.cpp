// The hot keys in the real main window, pressed on the keyboard: each arrives at the window's
// native window, which hands it on to the control with the focus. Every row gives the state
// before, the key, the state after, and whether the focused control got the key too: the pupil's
// comfort keys during a run (colours, styles, plain backgrounds, the pointer's speed) with the
// states that refuse them, the teacher's INS and End on a result under review, F1 and F2 with
// the monitoring window, and the keys that belong to a typed field or the password box.
#include "RunWindowSupport.h"
#include "TypedFormatsSupport.h"

#include "platform/chart/BarChartView.h"
#include "results/ui/MonitoringWindow.h"
#include "run/ModeRules.h"
#include "run/ui/RunColours.h"
#include "shell/HelpWindow.h"
#include "shell/HotKeys.h"
#include "shell/PasswordPrompt.h"
#include "shell/RestorationController.h"

#include <QLineEdit>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace znannia::runwin {
namespace {

/// Counts the presses of each key a widget is given.
class KeyProbe : public QObject {
  public:
    explicit KeyProbe(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~KeyProbe() override { m_widget.removeEventFilter(this); }
    int presses(int key) const { return static_cast<int>(std::count(m_keys.begin(), m_keys.end(), key)); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) m_keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }

  private:
    QWidget& m_widget;
    std::vector<int> m_keys;
};

/// A key pressed on the keyboard.
void press(RunWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w.window->windowHandle(), key, modifiers);
}

/// What a row compares: the pictures of the question window, the answer area, the clock and the
/// diagram, and the values the keys change.
struct Look {
    Image24 question, answers, clock, diagram;
    int answerColour = 0, questionColour = 0;
    bool answerBold = false, questionBold = false;
    int clockTint = 0, diagramTint = 0, slowness = 0;
    TransitionEffect effect = TransitionEffect::None;

    static Look of(RunWindow& w) {
        MainModel& m = w.model();
        auto copy = [&](WindowControl c) { return m.controls[c].copy(m.controls[c].rect()); };
        return {copy(WindowControl::QuestionWindow),
                copy(WindowControl::AnswerArea),
                copy(WindowControl::Clock),
                copy(WindowControl::Diagram),
                m.decor.answerColour,
                m.decor.questionColour,
                m.decor.answerBold,
                m.decor.questionBold,
                m.appearance.clockTint,
                m.runPictures.diagramTextStep,
                m.session.restoration.slowness,
                m.decor.transitionEffect};
    }
};

bool same(const Image24& a, const Image24& b) {
    return a.qimage() == b.qimage();
}

/// Which of the look's parts a key changed.
struct Changed {
    bool question = false, answers = false, clock = false, diagram = false;
};

void expectChanged(const Look& before, const Look& after, Changed changed, const char* what) {
    EXPECT_EQ(!same(before.question, after.question), changed.question) << what << ": question window";
    EXPECT_EQ(!same(before.answers, after.answers), changed.answers) << what << ": answer area";
    EXPECT_EQ(!same(before.clock, after.clock), changed.clock) << what << ": clock";
    EXPECT_EQ(!same(before.diagram, after.diagram), changed.diagram) << what << ": diagram";
}

/// F5 and F6 pick another colour code of the palette, and the text takes its colour.
void newAnswerColour(RunWindow& w, const Look& before, const Look& after) {
    EXPECT_NE(after.answerColour, before.answerColour);
    EXPECT_GE(after.answerColour, 0);
    EXPECT_LE(after.answerColour, kLastTextColourCode);
    EXPECT_EQ(w.model().appearance.answerTextColour, textColourOfCode(after.answerColour));
}
void newQuestionColour(RunWindow& w, const Look& before, const Look& after) {
    EXPECT_NE(after.questionColour, before.questionColour);
    EXPECT_GE(after.questionColour, 0);
    EXPECT_LE(after.questionColour, kLastTextColourCode);
    EXPECT_EQ(w.model().appearance.questionTextColour, textColourOfCode(after.questionColour));
}

/// A typed field of the main window with the focus: the keys that belong to it must reach it.
struct TypedField {
    explicit TypedField(RunWindow& w) : field(new QLineEdit(w.window.get())) {
        field->setGeometry(0, w.window->height() - 20, 60, 20);
        field->setText("abc");
        field->show();
        field->setFocus();
    }
    ~TypedField() { delete field; }
    QLineEdit* field;
};

ComposedTask matchingTask() {
    ComposedTask t;
    t.format = TaskFormat::Matching;
    t.question = cp("Країна і столиця.");
    t.options = {cp("Україна"), cp("Польща"), cp("Франція")};
    t.matches = {cp("Київ"), cp("Варшава"), cp("Париж")};
    t.extraRightItem = cp("Берлін");
    return t;
}

ComposedTask restorationTask() {
    ComposedTask t;
    t.format = TaskFormat::Restoration;
    t.question = cp("Відновіть запис.");
    t.baseCount = 1;
    t.cells = "2+2=4";
    t.restorationGaps = {RestorationGap{5, '4', 0}};
    t.palette = "1234";
    return t;
}

/// One row: the state before (set up by `before`, which may do nothing), the key, what it
/// changes (`after` checks the values, `changed` the pictures), and whether the typed field with
/// the focus got the key as well.
struct KeyRow {
    const char* what;
    std::function<void(RunWindow&)> before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<void(RunWindow&, const Look& before, const Look& after)> after;
    Changed changed;
    bool reachesField;
};

void runRows(RunWindow& w, const std::vector<KeyRow>& rows) {
    for (const KeyRow& row : rows) {
        if (row.before) row.before(w);
        TypedField typed(w);
        KeyProbe probe(*typed.field);
        const Look before = Look::of(w);
        press(w, row.key, row.modifiers);
        const Look after = Look::of(w);
        if (row.after) row.after(w, before, after);
        expectChanged(before, after, row.changed, row.what);
        EXPECT_EQ(probe.presses(row.key), row.reachesField ? 1 : 0) << row.what;
        EXPECT_FALSE(w.window->menu().helpWindow().isVisible()) << row.what;
    }
}

/// Nothing the keys change has changed.
void unchanged(RunWindow&, const Look& before, const Look& after) {
    EXPECT_EQ(after.answerColour, before.answerColour);
    EXPECT_EQ(after.questionColour, before.questionColour);
    EXPECT_EQ(after.answerBold, before.answerBold);
    EXPECT_EQ(after.questionBold, before.questionBold);
    EXPECT_EQ(after.clockTint, before.clockTint);
    EXPECT_EQ(after.diagramTint, before.diagramTint);
    EXPECT_EQ(after.slowness, before.slowness);
    EXPECT_EQ(after.effect, before.effect);
}

constexpr Changed kNothing{};
constexpr Changed kQuestion{true, false, false, false};
constexpr Changed kAnswers{false, true, false, false};
constexpr Changed kClock{false, false, true, false};
constexpr Changed kDiagram{false, false, false, true};

/// A point of the question window clear of the text and of the frame's corners.
QPoint questionBlank(RunWindow& w) {
    const Box& q = w.model().layout.questionWindow;
    return QPoint(q.width / 2, q.height - w.model().scale().sy(12));
}

Rgb controlPixel(RunWindow& w, WindowControl c, QPoint at) {
    return w.model().controls[c].pixel(at.x(), at.y());
}

TEST(HotKeys, ThePupilsComfortKeysDuringARun) {
    RunFolder folder("hotkeys-comfort");
    // The see-through scheme: the clock and the diagram take the tints.
    folder.writeDecor([](DecorSettings& d) { d.diagramScheme = ColourScheme::Clear; });
    folder.addTest("Зручність",
                   {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
                    choice(TaskFormat::MultipleChoiceCounted, "Два парні?", {"2", "3", "4", "5"}, {1, 3}),
                    matchingTask(), restorationTask()},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Зручність");
    MainModel& m = w.model();
    ASSERT_FALSE(m.appearance.schemeTextured);

    // Before the run: the clock stands, so only F1 acts: the help opens and takes the key.
    runRows(w, {
                   {"F5 before the run", {}, Qt::Key_F5, {}, unchanged, kNothing, true},
                   {"F9 before the run", {}, Qt::Key_F9, {}, unchanged, kNothing, true},
                   {"F3 before the run", {}, Qt::Key_F3, {}, unchanged, kNothing, true},
                   {"left arrow before the run", {}, Qt::Key_Left, {}, unchanged, kNothing, true},
               });
    {
        TypedField typed(w);
        KeyProbe probe(*typed.field);
        press(w, Qt::Key_F1);
        EXPECT_TRUE(w.window->menu().helpWindow().isVisible());
        EXPECT_EQ(probe.presses(Qt::Key_F1), 0);
        w.window->menu().helpWindow().close();
    }

    w.registerPupil();
    ASSERT_EQ(w.session().current().format, TaskFormat::SingleChoice);
    const Rgb parchment = controlPixel(w, WindowControl::QuestionWindow, questionBlank(w));
    const int four = w.windowWith("чотири");
    const QPoint blank = w.blankOfWindow(four);
    const Rgb answerPlain = controlPixel(w, WindowControl::AnswerArea, blank);

    runRows(w,
            {
                // The clock: the tint steps by 25 and wraps past 250 (it starts at 250 here: no clock
                // colour); the diagram: by 25, past 100 back to 0.
                {"F3 at 250",
                 {},
                 Qt::Key_F3,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.clockTint, 0); },
                 kClock,
                 true},
                {"F3 at 0",
                 {},
                 Qt::Key_F3,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.clockTint, 25); },
                 kClock,
                 true},
                {"F4 at 0",
                 {},
                 Qt::Key_F4,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.diagramTint, 25); },
                 kNothing,
                 true},
                {"F4 at 100",
                 [](RunWindow& w) { w.model().runPictures.diagramTextStep = 100; },
                 Qt::Key_F4,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.diagramTint, 0); },
                 kNothing,
                 true},

                // The pointer's speed: left slower, right faster, within 0..3.
                {"left arrow at 1",
                 [](RunWindow& w) { w.session().restoration.slowness = 1; },
                 Qt::Key_Left,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.slowness, 2); },
                 kNothing,
                 true},
                {"left arrow at 3",
                 [](RunWindow& w) { w.session().restoration.slowness = 3; },
                 Qt::Key_Left,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.slowness, 3); },
                 kNothing,
                 true},
                {"right arrow at 1",
                 [](RunWindow& w) { w.session().restoration.slowness = 1; },
                 Qt::Key_Right,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.slowness, 0); },
                 kNothing,
                 true},
                {"right arrow at 0",
                 {},
                 Qt::Key_Right,
                 {},
                 [](RunWindow&, const Look&, const Look& a) { EXPECT_EQ(a.slowness, 0); },
                 kNothing,
                 true},

                // The answers of a single-choice task, while no window is marked.
                {"F5 on unmarked windows", {}, Qt::Key_F5, {}, newAnswerColour, kAnswers, true},
                {"F7 on unmarked windows",
                 {},
                 Qt::Key_F7,
                 {},
                 [](RunWindow&, const Look& b, const Look& a) { EXPECT_EQ(a.answerBold, !b.answerBold); },
                 kAnswers,
                 true},
                {"F10 on",
                 {},
                 Qt::Key_F10,
                 {},
                 [&](RunWindow& w, const Look&, const Look&) {
                     EXPECT_EQ(controlPixel(w, WindowControl::AnswerArea, blank), kPlainAnswerBackground);
                 },
                 kAnswers,
                 true},
                {"F10 off",
                 {},
                 Qt::Key_F10,
                 {},
                 [&](RunWindow& w, const Look&, const Look&) {
                     EXPECT_EQ(controlPixel(w, WindowControl::AnswerArea, blank), answerPlain);
                 },
                 kAnswers,
                 true},

                // The question, redrawn at once.
                {"F6", {}, Qt::Key_F6, {}, newQuestionColour, kQuestion, true},
                {"F8",
                 {},
                 Qt::Key_F8,
                 {},
                 [](RunWindow&, const Look& b, const Look& a) { EXPECT_EQ(a.questionBold, !b.questionBold); },
                 kQuestion,
                 true},
                {"F9 on",
                 {},
                 Qt::Key_F9,
                 {},
                 [&](RunWindow& w, const Look&, const Look& a) {
                     EXPECT_EQ(controlPixel(w, WindowControl::QuestionWindow, questionBlank(w)),
                               kPlainQuestionBackground);
                     EXPECT_EQ(a.effect, TransitionEffect::Appear);
                 },
                 kQuestion,
                 true},
                {"F9 off",
                 {},
                 Qt::Key_F9,
                 {},
                 [&](RunWindow& w, const Look&, const Look& a) {
                     EXPECT_EQ(controlPixel(w, WindowControl::QuestionWindow, questionBlank(w)), parchment);
                     EXPECT_EQ(a.effect, TransitionEffect::Appear); // the effect stays
                 },
                 kQuestion,
                 true},

                // Alt+F4 is swallowed: the field does not get it either.
                {"Alt+F4", {}, Qt::Key_F4, Qt::AltModifier, unchanged, kNothing, false},
                // F1 while the run clock runs: no help.
                {"F1 during the run", {}, Qt::Key_F1, {}, unchanged, kNothing, true},
            });
    EXPECT_EQ(w.ended, 0);

    // A marked window keeps the answers as they are; F10 still changes their background for
    // the windows to come.
    w.clickWindow(four);
    runRows(w, {
                   {"F5 on a marked window", {}, Qt::Key_F5, {}, unchanged, kNothing, true},
                   {"F7 on a marked window", {}, Qt::Key_F7, {}, unchanged, kNothing, true},
                   {"F10 on a marked window",
                    {},
                    Qt::Key_F10,
                    {},
                    [](RunWindow& w, const Look&, const Look&) {
                        EXPECT_TRUE(w.model().appearance.plainAnswerBackground);
                    },
                    kNothing,
                    true},
               });

    // While the next task is being presented no key acts (only Alt+F4 is still swallowed).
    w.pressOk();
    w.run().answerTimer().fire();
    ASSERT_TRUE(w.run().presenting());
    runRows(w, {
                   {"F5 while presenting", {}, Qt::Key_F5, {}, unchanged, kNothing, true},
                   {"F9 while presenting", {}, Qt::Key_F9, {}, unchanged, kNothing, true},
                   {"F3 while presenting", {}, Qt::Key_F3, {}, unchanged, kNothing, true},
                   {"left arrow while presenting", {}, Qt::Key_Left, {}, unchanged, kNothing, true},
                   {"Alt+F4 while presenting", {}, Qt::Key_F4, Qt::AltModifier, unchanged, kNothing, false},
               });
    w.run().settle();

    // The counted choice: F7 takes it, F5 does not; the windows come on the plain background.
    ASSERT_EQ(w.session().current().format, TaskFormat::MultipleChoiceCounted);
    const int c2 = w.windowWith("2");
    EXPECT_EQ(controlPixel(w, WindowControl::AnswerArea, w.blankOfWindow(c2)), kPlainAnswerBackground);
    runRows(w, {
                   {"F5 on a counted choice", {}, Qt::Key_F5, {}, unchanged, kNothing, true},
                   {"F7 on a counted choice",
                    {},
                    Qt::Key_F7,
                    {},
                    [](RunWindow&, const Look& b, const Look& a) { EXPECT_EQ(a.answerBold, !b.answerBold); },
                    kAnswers,
                    true},
               });
    w.pressSkip();
    w.run().settle();

    // Matching, some points lost by now: F4 redraws the figure beside the disc in its tint.
    ASSERT_EQ(w.session().current().format, TaskFormat::Matching);
    ASSERT_GT(w.state().errorTotal, 0);
    ASSERT_LT(w.state().errorTotal, w.state().attemptedPoints);
    runRows(w, {
                   {"F4 with some points lost",
                    {},
                    Qt::Key_F4,
                    {},
                    [](RunWindow&, const Look& b, const Look& a) {
                        EXPECT_EQ(a.diagramTint, b.diagramTint + 25);
                    },
                    kDiagram,
                    true},
               });

    // The windows are redrawn even with a letter given, which stays on its panel.
    Q_EMIT w.run().answers().matching().dropDown(1).activated(0);
    ASSERT_TRUE(w.state().marks[static_cast<std::size_t>(w.state().position)][1]);
    const QString letter = w.run().answers().matching().panel(1).letter();
    ASSERT_FALSE(letter.isEmpty());
    runRows(w, {
                   {"F5 on matching",
                    {},
                    Qt::Key_F5,
                    {},
                    [&](RunWindow& w, const Look& b, const Look& a) {
                        newAnswerColour(w, b, a);
                        EXPECT_EQ(w.run().answers().matching().panel(1).letter(), letter);
                    },
                    kAnswers,
                    true},
                   {"F10 on matching",
                    {},
                    Qt::Key_F10,
                    {},
                    [](RunWindow& w, const Look&, const Look&) {
                        EXPECT_FALSE(w.model().appearance.plainAnswerBackground);
                    },
                    kAnswers,
                    true},
               });
    Q_EMIT w.run().answers().matching().dropDown(2).activated(1);
    Q_EMIT w.run().answers().matching().dropDown(3).activated(2);
    ASSERT_TRUE(w.state().okArmed);
    w.ok();

    // Restoration: F5 and F7 leave it; F10 only while the pointer is at the first gap (the
    // progress set past it stands for a symbol given there), and it sends the pointer back there.
    ASSERT_EQ(w.session().current().format, TaskFormat::Restoration);
    runRows(w, {
                   {"F5 on restoration", {}, Qt::Key_F5, {}, unchanged, kNothing, true},
                   {"F7 on restoration", {}, Qt::Key_F7, {}, unchanged, kNothing, true},
                   {"F10 at the first gap",
                    [](RunWindow& w) {
                        // The pointer comes to rest at the first gap.
                        RunTimer& pointer = w.run().restoration().pointerTimer();
                        for (int tick = 0; tick < 1000 && pointer.armed(); ++tick)
                            pointer.fire();
                        ASSERT_EQ(w.session().restoration.pointer, PointerState::AtRest);
                    },
                    Qt::Key_F10,
                    {},
                    [](RunWindow& w, const Look&, const Look&) {
                        // The text is drawn again on the plain background, and the pointer walks
                        // to the first gap once more.
                        EXPECT_TRUE(w.model().appearance.plainAnswerBackground);
                        EXPECT_EQ(w.session().restoration.currentGap, 1);
                        EXPECT_EQ(w.session().restoration.pointer, PointerState::Moving);
                        EXPECT_TRUE(w.run().restoration().pointerTimer().armed());
                    },
                    kAnswers,
                    false}, // the restoration task takes the keyboard back
                   {"F10 past the first gap",
                    [](RunWindow& w) { w.session().restoration.currentGap = 2; },
                    Qt::Key_F10,
                    {},
                    [](RunWindow& w, const Look&, const Look&) {
                        EXPECT_TRUE(w.model().appearance.plainAnswerBackground); // as F10 left it
                        EXPECT_EQ(w.session().restoration.currentGap, 2);
                    },
                    kNothing,
                    true},
               });
    EXPECT_TRUE(w.messages.empty());
}

TEST(HotKeys, RedrawnWindowsKeepTheVerdictsTints) {
    RunFolder folder("hotkeys-verdict");
    folder.writeDecor();
    folder.addTest("Вердикт", {matchingTask()}, settingsFor(WorkMode::Hint));
    RunWindow w(folder);
    w.openTest("Вердикт");
    w.registerPupil();
    ASSERT_EQ(w.session().current().format, TaskFormat::Matching);
    std::vector<Rgb> plain;
    for (int c = 1; c <= 3; ++c)
        plain.push_back(controlPixel(w, WindowControl::AnswerArea, w.blankOfWindow(c)));
    // Each item the letter of the next item's match: all wrong; Hint shows them and holds for OK.
    const TaskRecord& task = w.session().current();
    auto letterOf = [&](int c) { // the list position of item c's match
        for (int s = 1; s <= task.itemCount; ++s)
            if (task.rightItems[static_cast<std::size_t>(s)] == task.keyTexts[static_cast<std::size_t>(c)])
                return s;
        return 0;
    };
    for (int c = 1; c <= 3; ++c)
        Q_EMIT w.run().answers().matching().dropDown(c).activated(letterOf(c % 3 + 1) - 1);
    w.pressOk();
    w.run().answerTimer().fire();
    ASSERT_TRUE(w.state().holdForOk);
    std::vector<Rgb> judged;
    for (int c = 1; c <= 3; ++c) {
        judged.push_back(controlPixel(w, WindowControl::AnswerArea, w.blankOfWindow(c)));
        ASSERT_NE(judged.back(), plain[static_cast<std::size_t>(c - 1)]) << c;
    }
    // The tint each window took (the verdict's AND over what the window showed).
    auto andOf = [](Rgb a, Rgb b) { return Rgb(a.r & b.r, a.g & b.g, a.b & b.b); };
    std::vector<Rgb> tints;
    for (std::size_t i = 0; i < 3; ++i)
        tints.push_back(andOf(plain[i], kRightWindowColour) == judged[i] ? kRightWindowColour
                                                                         : kWrongPlaceColour);
    // Redrawn, each window shows its tint over what lies under it.
    auto tintedOver = [&](std::vector<Rgb> under) {
        return [&, under](RunWindow& w, const Look&, const Look&) {
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(
                    controlPixel(w, WindowControl::AnswerArea, w.blankOfWindow(static_cast<int>(i) + 1)),
                    andOf(under[i], tints[i]))
                    << "window " << i + 1;
        };
    };
    const std::vector<Rgb> plainYellow(3, kPlainAnswerBackground);
    runRows(w, {
                   {"F5 on judged windows", {}, Qt::Key_F5, {}, newAnswerColour, kAnswers, true},
                   {"F7 on judged windows", {}, Qt::Key_F7, {}, tintedOver(plain), kAnswers, true},
                   {"F10 on judged windows", {}, Qt::Key_F10, {}, tintedOver(plainYellow), kAnswers, true},
                   {"F10 back on judged windows", {}, Qt::Key_F10, {}, tintedOver(plain), kAnswers, true},
               });
}

TEST(HotKeys, TheTintsWaitForASchemeWithoutTexture) {
    RunFolder folder("hotkeys-textured");
    folder.writeDecor([](DecorSettings& d) {
        d.diagramScheme = ColourScheme::Fir;
        d.clockBackground = true;
    });
    folder.addTest("Текстура", {single("Два плюс два?", {"три", "чотири"}, 2)},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Текстура");
    w.registerPupil();
    ASSERT_TRUE(w.model().appearance.schemeTextured);
    runRows(w, {
                   {"F3 on a textured clock background", {}, Qt::Key_F3, {}, unchanged, kNothing, true},
                   {"F4 on a textured scheme", {}, Qt::Key_F4, {}, unchanged, kNothing, true},
                   {"F3 without the clock background",
                    [](RunWindow& w) { w.model().decor.clockBackground = false; },
                    Qt::Key_F3,
                    {},
                    [](RunWindow&, const Look& b, const Look& a) {
                        EXPECT_EQ(a.clockTint, nextClockTint(b.clockTint));
                    },
                    kClock,
                    true},
               });
}

/// A Training test run to its end by a named pupil, then its result opened from the "Результат"
/// list for review.
class ResultUnderReview : public testing::Test {
  protected:
    ResultUnderReview() : m_folder("hotkeys-review") {
        m_folder.writeDecor([](DecorSettings& d) {
            d.sendToServer = true;
            d.serverAddress = {"127", "0", "0", "1"};
        });
        TestSettings settings = settingsFor(WorkMode::Training);
        settings.password = kTestPassword;
        m_folder.addTest(
            "Огляд",
            {single("Два плюс два?", {"три", "чотири"}, 2), single("Столиця України?", {"Київ", "Львів"}, 1)},
            settings);
        w = std::make_unique<RunWindow>(m_folder);
        w->openTest("Огляд");
        w->registerPupil();
        w->clickWindow(w->windowWith("чотири"));
        w->ok();
        w->clickWindow(w->windowWith("Львів"));
        w->ok();
        w->finishAtTheSign();
        name = w->model().result.shownName;
        w->openTest("Огляд");
        w->openStoredRun(cp1251ToUtf8(name));
        sentAfterRun = static_cast<int>(w->client.sent.size());
    }
    ~ResultUnderReview() override {
        if (w) w->window->menu().helpWindow().close();
    }

    /// `check` on the state that `before` makes, which is then undone.
    void inState(const std::function<void()>& before, const std::function<void()>& check) {
        const RunState run = w->state();
        const TestSettings settings = w->session().settings;
        const DecorSettings decor = w->model().decor;
        const ResultState result = w->model().result;
        const std::string entry = w->model().shell.chosenResultsEntry;
        if (before) before();
        check();
        w->state() = run;
        w->session().settings = settings;
        w->model().decor = decor;
        w->model().result = result;
        w->model().shell.chosenResultsEntry = entry;
    }

    MonitoringWindow& charts() { return w->window->monitoring(); }
    bool chartsShown() { return charts().isVisible(); }
    void factoryPassword() { w->session().settings.password = w->session().install.factoryPassword; }

    static constexpr int kTestPassword = 31415;
    RunFolder m_folder;
    std::unique_ptr<RunWindow> w;
    std::string name;
    int sentAfterRun = 0;
};

TEST_F(ResultUnderReview, InsertShowsItsChartAfterThePassword) {
    struct Row {
        const char* what;
        std::function<void()> before;
        bool chart;  // the chart of the run shows
        bool prompt; // the password prompt shows
    };
    const Row rows[] = {
        {"a Hint run", [&] { w->state().mode = static_cast<int>(WorkMode::Hint); }, false, false},
        {"a Credit run", [&] { w->state().mode = static_cast<int>(WorkMode::Credit); }, false, false},
        {"the clock running", [&] { w->state().clockRunning = true; }, false, false},
        {"no result chosen", [&] { w->model().shell.chosenResultsEntry.clear(); }, false, false},
        {"no stored run on display", [&] { w->model().result.storedRunShown = false; }, false, false},
        {"the monitoring waiting", [&] { w->model().shell.chosenResultsEntry = "-"; }, false, false},
        {"another password", {}, false, true},
        {"the factory password", [&] { factoryPassword(); }, true, false},
    };
    for (const Row& row : rows) {
        inState(row.before, [&] {
            press(*w, Qt::Key_Insert);
            EXPECT_EQ(chartsShown(), row.chart) << row.what;
            EXPECT_EQ(w->window->menu().passwordPrompt().isShown(), row.prompt) << row.what;
            charts().hide();
            w->window->menu().passwordPrompt().hide();
        });
    }

    // The prompt has the focus: the digits typed reach it, and the right ones show the chart of
    // this run alone. It acts for the Results list, whatever "Установки" showed before.
    w->model().captions[MenuCaption::Settings].colour = CaptionColour::Navy;
    press(*w, Qt::Key_Insert);
    EXPECT_EQ(w->model().captions[MenuCaption::Settings].colour, CaptionColour::Grey);
    QLineEdit& box = w->window->menu().passwordPrompt().box();
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(w->window->focusWidget(), &box);
    KeyProbe probe(box);
    for (const char digit : std::to_string(kTestPassword))
        QTest::keyClick(w->window->windowHandle(), digit);
    EXPECT_EQ(probe.presses(Qt::Key_1), 2);
    EXPECT_FALSE(box.isVisible());
    ASSERT_TRUE(chartsShown());
    EXPECT_FALSE(charts().charts().allRuns);
    EXPECT_EQ(charts().charts().runName.toStdString(), cp1251ToUtf8(name));
    EXPECT_TRUE(w->model().shell.resultsUnlocked);

    // Given once, the password lets INS through at once for the rest of the review.
    charts().hide();
    press(*w, Qt::Key_Insert);
    EXPECT_TRUE(chartsShown());
    EXPECT_FALSE(w->window->menu().passwordPrompt().isShown());
    EXPECT_TRUE(w->messages.empty());
}

TEST_F(ResultUnderReview, EndSendsItAfterTwentyTicksOfTheSignTimer) {
    factoryPassword();
    struct Row {
        const char* what;
        std::function<void()> before;
    };
    const Row refused[] = {
        {"sending off", [&] { w->model().decor.sendToServer = false; }},
        {"no pupil's name", [&] { w->state().pupilName.clear(); }},
        {"a Credit run", [&] { w->state().mode = static_cast<int>(WorkMode::Credit); }},
        {"the clock running", [&] { w->state().clockRunning = true; }},
        {"no result chosen", [&] { w->model().shell.chosenResultsEntry.clear(); }},
        {"no stored run on display", [&] { w->model().result.storedRunShown = false; }},
    };
    for (const Row& row : refused) {
        const int opens = w->client.opens;
        inState(row.before, [&] {
            press(*w, Qt::Key_End);
            EXPECT_EQ(w->client.opens, opens) << row.what;
            EXPECT_FALSE(w->run().endSignTimer().armed()) << row.what;
        });
    }

    // Sent: the link opens at once, the message goes 20 ticks later (line 7 "0": a re-send), and
    // the link closes; the sign is not drawn meanwhile.
    const int opens = w->client.opens, closes = w->client.closes;
    const Image24 diagram = w->model().controls[WindowControl::Diagram];
    press(*w, Qt::Key_End);
    EXPECT_EQ(w->client.opens, opens + 1);
    EXPECT_EQ(w->client.port, 62);
    EXPECT_EQ(w->client.host, "127.0.0.1");
    ASSERT_TRUE(w->run().endSignTimer().armed());
    for (int tick = 1; tick < 20; ++tick)
        w->run().endSignTimer().fire();
    EXPECT_EQ(static_cast<int>(w->client.sent.size()), sentAfterRun);
    EXPECT_EQ(w->model().controls[WindowControl::Diagram].qimage(), diagram.qimage());
    w->run().endSignTimer().fire();
    EXPECT_FALSE(w->run().endSignTimer().armed());
    ASSERT_EQ(static_cast<int>(w->client.sent.size()), sentAfterRun + 1);
    EXPECT_EQ(w->client.closes, closes + 1);
    const QStringList lines = QString::fromStdString(w->client.sent.back()).split("\r\n");
    ASSERT_GT(lines.size(), 8);
    EXPECT_EQ(lines[0].toStdString(), name);
    EXPECT_EQ(lines[6], "0");
    EXPECT_FALSE(w->run().okPrompt().isVisible());

    // While the run-end sign turns (the end of a walk-through), End stops its drawing at once; 20
    // ticks later the result goes, the timer stops and the sign stays as last drawn.
    w->run().endSignTimer().arm();
    for (int tick = 1; tick <= 12; ++tick) // it turns from the eleventh tick on
        w->run().endSignTimer().fire();
    const Image24 turned = w->model().controls[WindowControl::Diagram];
    ASSERT_NE(turned.qimage(), diagram.qimage());
    press(*w, Qt::Key_End);
    for (int tick = 1; tick <= 20; ++tick)
        w->run().endSignTimer().fire();
    EXPECT_FALSE(w->run().endSignTimer().armed());
    EXPECT_EQ(static_cast<int>(w->client.sent.size()), sentAfterRun + 2);
    EXPECT_EQ(w->model().controls[WindowControl::Diagram].qimage(), turned.qimage());
}

TEST_F(ResultUnderReview, F1AndF2GoToTheChartsWhileTheyShow) {
    factoryPassword();
    press(*w, Qt::Key_Insert);
    ASSERT_TRUE(chartsShown());
    const int bars = charts().resultChart().barsPerPage();
    TypedField typed(*w);
    KeyProbe probe(*typed.field);
    press(*w, Qt::Key_F2);
    EXPECT_EQ(charts().resultChart().barsPerPage(), bars - 1);
    press(*w, Qt::Key_F1);
    EXPECT_EQ(charts().resultChart().barsPerPage(), bars);
    EXPECT_FALSE(w->window->menu().helpWindow().isVisible());
    // The charts' keys are theirs alone.
    EXPECT_EQ(probe.presses(Qt::Key_F1) + probe.presses(Qt::Key_F2), 0);

    // Gone, F1 opens the help again and F2 does nothing.
    charts().hide();
    press(*w, Qt::Key_F2);
    EXPECT_EQ(charts().resultChart().barsPerPage(), bars);
    press(*w, Qt::Key_F1);
    EXPECT_TRUE(w->window->menu().helpWindow().isVisible());
}

TEST(HotKeys, TypedAnswersKeepTheirTextsAndChoices) {
    RunFolder folder("hotkeys-typed");
    folder.writeDecor();
    folder.addTest("Введення",
                   {entryTask("Столиця і число.", {{"Місто", {"Київ"}}, {"Число", {"2"}}}),
                    completionTask("Доповніть.", "Київ — столиця ‹.", {{{"України", "Польщі"}, 1}})},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Введення");
    w.registerPupil();
    w.run().clockTimer().fire();
    ASSERT_TRUE(w.state().clockRunning);
    ASSERT_EQ(w.session().current().format, TaskFormat::DirectEntry);
    EntryField& city = w.run().answers().entries().field(1);
    ASSERT_EQ(focused(), &city);
    typeIntoFocus(QString::fromUtf8("Київ"));

    // Direct entry: its caption rows are redrawn in the new look, the typed text stays in its
    // field, which keeps the focus and stands over the redrawn rows.
    struct Row {
        const char* what;
        Qt::Key key;
        bool answersRedrawn;
    };
    const Row rows[] = {{"F5", Qt::Key_F5, true},      {"F7", Qt::Key_F7, true},
                        {"F10 on", Qt::Key_F10, true}, {"F10 off", Qt::Key_F10, true},
                        {"F6", Qt::Key_F6, false},     {"F9", Qt::Key_F9, false}};
    for (const Row& row : rows) {
        const Look before = Look::of(w);
        press(w, row.key);
        const Look after = Look::of(w);
        EXPECT_EQ(!same(before.answers, after.answers), row.answersRedrawn) << row.what;
        EXPECT_EQ(city.text(), QString::fromUtf8("Київ")) << row.what;
        EXPECT_TRUE(city.isVisible()) << row.what;
        EXPECT_EQ(focused(), &city) << row.what;
        EXPECT_EQ(fieldColour(w, city), kEntryNeutralColour) << row.what;
    }
    // The arrows and End move the cursor in the field; the arrows set the pointer's speed too.
    const int slowness = w.session().restoration.slowness;
    press(w, Qt::Key_Left);
    EXPECT_EQ(city.cursorPosition(), 3);
    EXPECT_EQ(w.session().restoration.slowness, std::min(slowness + 1, 3));
    press(w, Qt::Key_End);
    EXPECT_EQ(city.cursorPosition(), 4);
    EXPECT_EQ(w.session().current().rightItems[1], cp("Київ"));

    QTest::mouseClick(&w.run().answers().entries().field(2), Qt::LeftButton);
    typeIntoFocus(QStringLiteral("2"));
    w.pressOk();
    w.run().answerTimer().fire();
    w.run().settle();

    // Completion: F5 and F7 leave its text and lists alone; the option chosen stays chosen.
    ASSERT_EQ(w.session().current().format, TaskFormat::Completion);
    GapDropDown& gap = w.run().answers().gaps().list(1);
    chooseGapOption(gap, "України");
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F7}) {
        const Look before = Look::of(w);
        press(w, key);
        EXPECT_TRUE(same(before.answers, Look::of(w).answers)) << key;
        EXPECT_EQ(gap.currentText(), QString::fromUtf8("України")) << key;
        EXPECT_TRUE(gap.isVisible()) << key;
    }
    EXPECT_TRUE(w.messages.empty());
}

TEST(HotKeys, TheRegistrationCardsNameBoxKeepsItsKeys) {
    RunFolder folder("hotkeys-card");
    folder.writeDecor();
    folder.addTest("Картка", {single("Два плюс два?", {"три", "чотири"}, 2)},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Картка");
    w.ok();
    QLineEdit& name = w.run().card().nameBox();
    ASSERT_TRUE(name.isVisible());
    name.setFocus();
    ASSERT_EQ(w.window->focusWidget(), &name);
    for (const char c : std::string("abc"))
        QTest::keyClick(w.window->windowHandle(), c);
    EXPECT_EQ(name.text().toLower(), "abc");
    // The arrows are the box's while the clock stands: the cursor moves, the pointer does not.
    const int slowness = w.session().restoration.slowness;
    press(w, Qt::Key_Left);
    EXPECT_EQ(name.cursorPosition(), 2);
    EXPECT_EQ(w.session().restoration.slowness, slowness);
    press(w, Qt::Key_End);
    EXPECT_EQ(name.cursorPosition(), 3);
    // Alt+F4 goes nowhere; F1 opens the help over the card.
    KeyProbe probe(name);
    press(w, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(probe.presses(Qt::Key_F4), 0);
    EXPECT_EQ(w.ended, 0);
    press(w, Qt::Key_F1);
    EXPECT_TRUE(w.window->menu().helpWindow().isVisible());
    w.window->menu().helpWindow().close();
}

} // namespace
} // namespace znannia::runwin
