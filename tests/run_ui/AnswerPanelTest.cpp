// The answer area driven through the run engine: presenting tasks and walk-through steps, clicks
// on choice and sequence windows with their pictures, and verdicts and hints read back from the
// pixels at the windows' centres.
#include "RunUiTestSupport.h"

#include "content/ContentTestSupport.h"

#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/ui/AnswerPanel.h"
#include "run/ui/RunColours.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <fstream>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

// Drives an AnswerPanel with a real Session and judges it by the pixels it leaves on the fixture's
// canvas. present() builds a session and a panel for one task; the test then clicks window
// centres, asks the run engine for a verdict, hint or walk-through step, and hands the result back
// to the panel. The hooks only record, so effects and errors can be read afterwards. Windows,
// options and task positions count from 1. The panel gets its geometry and look before it presents
// anything.
class AnswerPanelTest : public ::testing::Test {
  protected:
    // The comma expression in the extra parentheses runs guiApp() before anything else in the
    // fixture, because m_geometry is the first member. m_host is a QWidget and cannot be
    // constructed without an application object, so a call in the constructor body would come too
    // late.
    AnswerPanelTest() : m_geometry((test::guiApp(), geometryAt(1.0, 1.0))), m_look(m_geometry) {}

    /// A session with `task` at position 1 and a panel presenting it.
    void present(const TaskRecord& task, WorkMode mode = WorkMode::Training) {
        m_session = runningWith(task, mode);
        m_panel = std::make_unique<AnswerPanel>(*m_session, m_typeset, m_canvas, &m_host, hooks());
        m_panel->setGeometry(m_geometry);
        m_panel->setLook(m_look.look);
        const Presentation p = PrepareTaskPresentation(*m_session);
        ASSERT_EQ(p.kind, PresentationKind::Task);
        m_panel->present(p);
    }

    AnswerPanel::Hooks hooks() {
        AnswerPanel::Hooks h;
        h.areaChanged = [this] { ++m_redraws; };
        h.applyEffects = [this](const RunEffects& fx) { m_effects.push_back(fx); };
        h.reportError = [this](const std::string& e) { m_errors.push_back(e); };
        return h;
    }

    QPoint centre(int i) const { return m_panel->windows().windowRect(i).center(); }
    /// The colour of window i where no text reaches: low in the middle.
    Rgb colourAt(int i) const {
        const QRect r = m_panel->windows().windowRect(i);
        return m_canvas.pixel(r.center().x(), r.bottom() - 4);
    }
    InputChange click(int i) { return m_panel->click(centre(i)); }
    Image24 window(int i) const { return m_canvas.copy(m_panel->windows().windowRect(i)); }

    AnswerGeometry m_geometry;
    WhiteLook m_look;
    QWidget m_host;
    Image24 m_canvas;
    TypesetState m_typeset;
    std::unique_ptr<Session> m_session;
    // Members are destroyed in reverse order, so the panel goes before the session, typeset state,
    // canvas and host widget it was built with. Keep it declared after them.
    std::unique_ptr<AnswerPanel> m_panel;
    int m_redraws = 0;
    std::vector<RunEffects> m_effects;
    std::vector<std::string> m_errors;
};

} // namespace

TEST_F(AnswerPanelTest, SingleChoiceMarksOneWindowAndArmsOk) {
    present(choiceTask(TaskFormat::SingleChoice, 3, {2}));
    // Copied before the first click, so the later comparison proves that unmarking restores every
    // pixel and not just the window's colour.
    const Image24 plain = m_canvas.copy(m_canvas.rect());
    EXPECT_EQ(m_panel->windows().windowCount(), 3);

    ASSERT_TRUE(click(2).accepted);
    EXPECT_EQ(colourAt(2), kMarkedWindowColour);
    ASSERT_FALSE(m_effects.empty());
    EXPECT_EQ(m_effects.back().ok, OkPicture::Armed);

    click(3); // a second window cannot be marked while one is
    EXPECT_EQ(colourAt(3), kWhite);
    EXPECT_FALSE(m_session->run.marks[1][3]);

    click(2);
    EXPECT_TRUE(samePixels(m_canvas, plain));
    EXPECT_EQ(m_effects.back().ok, OkPicture::Unarmed);

    EXPECT_FALSE(m_panel->click(QPoint(5, 5)).accepted); // beside every window
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AnswerPanelTest, ClicksBeforeTheFirstClockTickChangeNothing) {
    present(choiceTask(TaskFormat::MultipleChoice, 3, {2}));
    // A zero clock is what sets this test apart from those whose clicks are accepted. The refused
    // click must not send effects either.
    m_session->run.elapsedSeconds = 0;
    const Image24 plain = m_canvas.copy(m_canvas.rect());
    EXPECT_FALSE(click(1).accepted);
    EXPECT_TRUE(samePixels(m_canvas, plain));
    EXPECT_TRUE(m_effects.empty());
}

TEST_F(AnswerPanelTest, VerdictTintsReadBackFromTheWindows) {
    // markedColour is expected in the clicked window, rightColour in window 2 when another one was
    // clicked, and otherColour in window 3.
    struct Case {
        WorkMode mode;
        int marked;
        Rgb markedColour, rightColour, otherColour;
    };
    // Window 2 is right.
    const Case cases[] = {
        {WorkMode::Hint, 1, kWrongPickColour, kShownWindowColour, kWhite},
        {WorkMode::Training, 1, kWrongPickColour, kWhite, kWhite},
        {WorkMode::Training, 2, kRightWindowColour, kRightWindowColour, kWhite},
        {WorkMode::ControlWork, 1, kWhite, kWhite,
         kWhite}, // no colours: the mark is taken off by the next task
    };
    for (const Case& c : cases) {
        present(choiceTask(TaskFormat::SingleChoice, 3, {2}), c.mode);
        click(c.marked);
        ASSERT_EQ(colourAt(c.marked), kMarkedWindowColour);
        m_session->answerAreaEnabled = false;
        const Verdict v = EvaluateAnswer(*m_session);
        m_panel->applyVerdict(v);
        // In ControlWork the verdict leaves the yellow mark standing, so that colour replaces the
        // one in the table. When window 2 itself was clicked, it is both marked and right, and the
        // check after next uses the marked colour for it.
        const Rgb marked = c.mode == WorkMode::ControlWork ? kMarkedWindowColour : c.markedColour;
        EXPECT_EQ(colourAt(c.marked), marked) << int(c.mode);
        EXPECT_EQ(colourAt(2), c.marked == 2 ? marked : c.rightColour) << int(c.mode);
        EXPECT_EQ(colourAt(3), c.otherColour) << int(c.mode);
    }
}

TEST_F(AnswerPanelTest, SequenceExchangeSwapsTextsAndLettersInThePictures) {
    TaskRecord task = choiceTask(TaskFormat::Sequence, 3, {});
    task.options = {"", cp("Дніпро"), cp("Десна"), cp("Дністер")};
    task.keyTexts = {"", cp("Дніпро"), cp("Дністер"), cp("Десна")};
    // Each letter tells the option's place in the key: "Десна" stands second but is third in
    // keyTexts, so it carries C. An exchange has to move the letters together with the texts.
    task.optionLetters = {0, 'A', 'C', 'B'};
    present(task);
    EXPECT_TRUE(m_session->run.answerComplete); // the starting order may be confirmed as it is
    const Image24 one = window(1), two = window(2), three = window(3);

    ASSERT_TRUE(click(3).accepted);
    EXPECT_EQ(colourAt(3), kMarkedWindowColour);
    ASSERT_TRUE(click(1).accepted);
    // The saved pictures were taken without a mark, so equality here also proves that the exchange
    // removed the yellow from window 3.
    EXPECT_TRUE(samePixels(window(1), three));
    EXPECT_TRUE(samePixels(window(3), one));
    EXPECT_TRUE(samePixels(window(2), two));
    EXPECT_EQ(m_session->tasks[1].options[1], cp("Дністер"));
    EXPECT_EQ(m_session->tasks[1].optionLetters[1], 'B');
    EXPECT_EQ(m_session->tasks[1].optionLetters[3], 'A');
    // The order is now Дністер, Десна, Дніпро, which is not the key order. So done tells that the
    // order was changed, not that it is right, and exchanging back clears it.
    EXPECT_TRUE(m_session->run.done[1]);
    EXPECT_TRUE(anyPixel(m_canvas, QRect(0, 0, 30, 545), kSequenceNumberColour)); // numbers drawn again

    click(1);
    click(3); // back again
    EXPECT_TRUE(samePixels(window(1), one));
    EXPECT_FALSE(m_session->run.done[1]);
}

TEST_F(AnswerPanelTest, SequenceHintShowsTheKeyOrderTinted) {
    TaskRecord task = choiceTask(TaskFormat::Sequence, 3, {});
    task.options = {"", "b", "c", "a"};
    task.keyTexts = {"", "a", "b", "c"};
    present(task, WorkMode::Hint);
    // The pictures of the key order, drawn by a second panel on its own.
    TaskRecord keyed = task;
    // With its options already in key order, the reference panel draws what the hint should show
    // without going through any hint. It has its own canvas, so the picture under test is not
    // touched.
    keyed.options = task.keyTexts;
    Image24 keyCanvas;
    auto session = runningWith(keyed, WorkMode::Hint);
    AnswerPanel reference(*session, m_typeset, keyCanvas, &m_host, {});
    reference.setGeometry(m_geometry);
    reference.setLook(m_look.look);
    reference.present(PrepareTaskPresentation(*session));

    const HintShow hint = RequestHint(*m_session);
    ASSERT_TRUE(hint.accepted);
    m_panel->applyHint(hint);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(colourAt(i), kShownWindowColour) << i;
        reference.windows().tint(i, kShownWindowColour);
        EXPECT_TRUE(samePixels(window(i), keyCanvas.copy(reference.windows().windowRect(i)))) << i;
    }
}

TEST_F(AnswerPanelTest, WalkThroughShowsRecordedMarksInYellow) {
    present(choiceTask(TaskFormat::MultipleChoice, 4, {1, 2}));
    // Turns the running session into a walk-through by hand. PrepareTaskPresentation then returns
    // a WalkThroughStep for the same task instead of a Task.
    m_session->run.running = false;
    m_session->run.clockRunning = false;
    m_session->run.walkThrough = true;
    m_session->run.tasksReached = 2;
    // After the unused slot 0 there is one character per window, '1' for a marked one. Windows 2
    // and 4 were marked while 1 and 2 are right, so white in window 1 and yellow in window 4 show
    // that the record is displayed and not the key.
    m_session->run.answerCodes[1] = {0, '0', '1', '0', '1'};
    const Presentation p = PrepareTaskPresentation(*m_session);
    ASSERT_EQ(p.kind, PresentationKind::WalkThroughStep);
    m_panel->present(p);
    m_panel->ShowWalkThroughStep(m_session->tasks[p.position], m_session->run.answerCodes[at(p.position)]);
    EXPECT_EQ(colourAt(1), kWhite);
    EXPECT_EQ(colourAt(2), kMarkedWindowColour);
    EXPECT_EQ(colourAt(3), kWhite);
    EXPECT_EQ(colourAt(4), kMarkedWindowColour);
    EXPECT_FALSE(click(1).accepted); // nothing is answered in the walk-through
}

TEST_F(AnswerPanelTest, RestorationGetsAPlainAreaHere) {
    const TaskFormat formats[] = {TaskFormat::Restoration};
    for (const TaskFormat f : formats) {
        TaskRecord task = choiceTask(f, 2, {1});
        task.options[2] = std::string(300, 'x');
        present(task);
        EXPECT_TRUE(samePixels(m_canvas, m_look.area)) << int(f);
        EXPECT_EQ(m_panel->windows().windowCount(), 0);
        EXPECT_FALSE(click(1).accepted);
    }
}

TEST_F(AnswerPanelTest, AnUnreadableWindowPictureIsReported) {
    const testsupport::TempFolder scratch("run-ui-picture");
    const std::filesystem::path& folder = scratch.path();
    { std::ofstream(folder / "broken.bmp") << "not a picture"; }
    TaskRecord task = choiceTask(TaskFormat::SingleChoice, 2, {1});
    task.options[2] = "broken.bmp";
    // present() is not used here, because currentFolder must be set after the session is created
    // but before the panel presents the task and looks for the picture named in option 2.
    m_session = runningWith(task);
    m_session->package.currentFolder = folder.string() + "/";
    m_panel = std::make_unique<AnswerPanel>(*m_session, m_typeset, m_canvas, &m_host, hooks());
    m_panel->setGeometry(m_geometry);
    m_panel->setLook(m_look.look);
    m_panel->present(PrepareTaskPresentation(*m_session));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("broken.bmp"), std::string::npos);
    EXPECT_EQ(m_panel->windows().windowCount(), 2); // the other window is drawn all the same
}
