// The Matching input: the list window's place, size, bands, letters and opening, its folding
// commands, the letter drop-downs and panels beside the item windows, the duplicate-letter rule
// and the arrows.
#include "RunUiTestSupport.h"

#include "run/Evaluation.h"
#include "run/RunFlow.h"
#include "run/ui/AnswerPanel.h"
#include "run/ui/RunColours.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

/// Four left items, five right items (one extra), the right list in key order.
TaskRecord matchingTask() {
    // itemCount counts the right list, so it is 5 although there are only four left items. Slot 0
    // of each array stays unused.
    TaskRecord t;
    t.format = TaskFormat::Matching;
    t.itemCount = 5;
    t.points = 4;
    const char* left[] = {"Київ", "Ужгород", "Вінниця", "Чернігів"};
    const char* right[] = {"Дніпро", "Уж", "Південний Буг", "Десна", "Дністер"};
    for (int i = 1; i <= 4; ++i) {
        t.options[at(i)] = cp(left[i - 1]);
        t.optionLetters[at(i)] = static_cast<std::uint8_t>('a' + i - 1);
    }
    for (int i = 1; i <= 5; ++i) {
        t.rightItems[at(i)] = cp(right[i - 1]);
        t.rightLetters[at(i)] = static_cast<std::uint8_t>('A' + i - 1);
        // The key repeats the right list in its own order, so the right answer for left item c is
        // the c-th letter, and the fifth item belongs to nobody.
        t.keyTexts[at(i)] = t.rightItems[at(i)];
    }
    return t;
}

// Gives the letter shown for place s of the right list, counted from 1, as a CP1251 byte; place 2
// is shown as "Б".
std::uint8_t letter(int s) {
    return matchingDisplayLetter(s);
}

// Fixture for the Matching controls, which are real widgets on a shown host window beside the
// canvas picture. present() rebuilds everything for a given scale, task, mode and tile width.
// open() steps the list's opening by hand, so no test waits for a timer, and choose() plays the
// pupil. The recorded effects tell whether OK was armed.
class MatchingTest : public ::testing::Test {
  protected:
    // Calling guiApp() in the body is early enough here, since the widgets sit behind pointers
    // that stay empty until present() runs.
    MatchingTest() { test::guiApp(); }

    void present(double scale, const TaskRecord& task = matchingTask(), WorkMode mode = WorkMode::Training,
                 int tileWidth = 85) {
        m_geometry = geometryAt(scale, scale);
        m_look = std::make_unique<WhiteLook>(m_geometry, tileWidth);
        m_look->look.answerTextColour = Rgb(128, 0, 0);
        m_panel.reset(); // before the widgets it placed its controls on
        m_host = std::make_unique<QWidget>();
        // With the host away from the screen's origin, global and client coordinates differ, so a
        // list placed by the wrong kind fails the position checks.
        m_host->setGeometry(100, 50, m_geometry.window.width(), m_geometry.window.height());
        m_host->show();
        m_session = runningWith(task, mode);
        m_panel = std::make_unique<AnswerPanel>(*m_session, m_typeset, m_canvas, m_host.get(), hooks());
        m_panel->setGeometry(m_geometry);
        m_panel->setLook(m_look->look);
        m_panel->present(PrepareTaskPresentation(*m_session));
    }

    AnswerPanel::Hooks hooks() {
        AnswerPanel::Hooks h;
        h.applyEffects = [this](const RunEffects& fx) { m_effects.push_back(fx); };
        return h;
    }

    MatchingListWindow& list() { return m_panel->matching().list(); }

    /// Runs the opening animation to its end; returns the ticks it took.
    int open() {
        int ticks = 0;
        while (list().opening() && ticks < 1000) {
            list().animationTick();
            ++ticks;
        }
        return ticks;
    }

    /// The pupil picks the s-th letter in item c's open list.
    void choose(int c, int s) {
        LetterDropDown& dropDown = m_panel->matching().dropDown(c);
        // Setting the index from code does not emit activated, which QComboBox keeps for choices
        // made by the user, so the signal is sent by hand. s counts from 1 and the index from 0:
        // choose(1, 2) sets index 1, which is "Б".
        dropDown.setCurrentIndex(s - 1);
        Q_EMIT dropDown.activated(s - 1);
    }
    QString panelLetter(int c) { return m_panel->matching().panel(c).letter(); }

    AnswerGeometry m_geometry;
    std::unique_ptr<WhiteLook> m_look;
    std::unique_ptr<QWidget> m_host;
    Image24 m_canvas;
    TypesetState m_typeset;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<AnswerPanel> m_panel;
    std::vector<RunEffects> m_effects;
};

} // namespace

TEST_F(MatchingTest, ListWindowPlaceSizeAndOpening) {
    struct Case {
        double scale;
        QPoint offset; // from the main window's client area
        int width, startHeight, openedHeight, minimisedTop, minimisedHeight;
    };
    // The opened heights lie a little above 4/7 of the window because the list grows in whole
    // steps: 272 grows by 80 to 352, past 342.9, and 349 grows by 90 to 439, past 438.9.
    const Case cases[] = {
        {1.0, {430, 25}, 346, 272, 352, 370, 190},  // 4/7 of 600 is 342.9
        {1.28, {550, 32}, 443, 349, 439, 474, 243}, // 4/7 of 768 is 438.9
    };
    for (const Case& c : cases) {
        present(c.scale);
        // The list is a window of its own with a position on the screen, so the client area's
        // origin is taken in global coordinates and subtracted.
        const QPoint main = m_host->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(list().pos() - main, c.offset) << c.scale;
        EXPECT_EQ(list().width(), c.width);
        EXPECT_EQ(list().height(), c.startHeight);
        EXPECT_TRUE(list().opening());
        EXPECT_FALSE(list().isVisible());
        // The last of the kOpeningDelayTicks ticks makes the list appear at its starting height.
        // It is sent separately below, so that the hidden state just before it can be checked and
        // open() counts growing ticks only.
        for (int t = 1; t < kOpeningDelayTicks; ++t)
            list().animationTick();
        EXPECT_FALSE(list().isVisible());
        EXPECT_FALSE(m_panel->matching().panel(1).isVisible());
        list().animationTick();
        EXPECT_TRUE(list().isVisible());
        EXPECT_EQ(list().height(), c.startHeight);
        const int growing = open();
        EXPECT_EQ(growing, (c.openedHeight - c.startHeight) / kOpeningGrowth);
        EXPECT_EQ(list().height(), c.openedHeight);
        EXPECT_EQ(list().scrollPosition(), 0);
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(m_panel->matching().panel(i).isVisible()) << i;
        EXPECT_FALSE(m_panel->matching().panel(5).isVisible());

        // The caption's commands fold the list instead of closing it.
        list().minimise();
        EXPECT_EQ(list().y() - main.y(), c.minimisedTop);
        EXPECT_EQ(list().height(), c.minimisedHeight);
        list().fold();
        // Folded, the list stands 25 below the top of the client area at both scales, although at
        // 1.28 it opened at 32.
        EXPECT_EQ(list().y() - main.y(), 25);
        EXPECT_EQ(list().height(), kListCaptionHeight);
        list().maximise(); // 7/8 of the window, but never more than the list needs
        // The limit is 525 for a height of 600 and 672 for 768. Both are above the opened heights
        // 352 and 439, so the opened height is the smaller value in both cases.
        EXPECT_EQ(list().height(), std::min(c.openedHeight, m_geometry.window.height() * 7 / 8));
        EXPECT_EQ(list().width(), c.width);
        list().close();
        EXPECT_TRUE(list().isVisible());
        EXPECT_EQ(list().height(), kListCaptionHeight);
    }
}

TEST_F(MatchingTest, BandsLettersAndSeparators) {
    present(1.0);
    const Image24& area = list().textArea();
    EXPECT_EQ(list().itemCount(), 5);
    EXPECT_EQ(list().letterColumnWidth(), 346 / 12);
    // The band height comes from the final height of 352 although no tick has been sent: bands and
    // letters are laid out before the list opens.
    EXPECT_EQ(list().bandHeight(), (352 - kListCaptionHeight) / 5);
    EXPECT_EQ(list().letterFontSize(), 346 / 16);
    const Rgb frame{96, 96, 96};
    const int band = list().bandHeight();
    for (int r = 1; r < 5; ++r)
        for (int y = r * band - 2; y < r * band + 2; ++y)
            EXPECT_EQ(area.pixel(area.width() / 2, y), frame) << r << " " << y;
    for (int r = 1; r <= 5; ++r) {
        EXPECT_GT(inkCount(area, list().itemBox(r)), 0) << r;
        EXPECT_TRUE(anyPixel(area, list().letterBox(r), Rgb(128, 0, 0))) << r; // the tile fills the column
    }
    // An item given to a left item is underlined: more of its letter's colour in its box.
    auto letterInk = [&](int r) { return countPixels(area, list().letterBox(r), Rgb(128, 0, 0)); };
    const int plain = letterInk(2);
    LettersInUse inUse{};
    inUse[2] = true;
    list().setLettersInUse(inUse);
    EXPECT_GT(letterInk(2), plain);
}

TEST_F(MatchingTest, NarrowTileLeavesTheLetterColumnInTheListColour) {
    present(1.0, matchingTask(), WorkMode::Training, 20);
    const Image24& area = list().textArea();
    // The letter column is 346 / 12 = 28 pixels wide, so a 20-pixel tile cannot cover it while the
    // default 85 can. The column then keeps the list's own colour, and the letters are black
    // instead of taking answerTextColour.
    EXPECT_EQ(list().letterColour(), kBlack);
    EXPECT_EQ(area.pixel(1, list().letterBox(1).top() + 1), kMatchingListColour);
    EXPECT_FALSE(anyPixel(area, list().letterBox(1), Rgb(128, 0, 0)));
}

TEST_F(MatchingTest, NoExtraItemListsOneItemLess) {
    TaskRecord task = matchingTask();
    task.noExtraRightItem = true;
    task.rightItems[5] = "--";
    present(1.0, task);
    EXPECT_EQ(list().itemCount(), 4);
    EXPECT_EQ(m_panel->matching().dropDown(1).count(), 4);
}

TEST_F(MatchingTest, LetterBoxesStandBesideTheItemWindows) {
    present(1.28);
    open();
    const WindowLayout& l = m_panel->windows().layout();
    for (int c = 1; c <= 4; ++c) {
        const QRect box = m_panel->matching().panel(c).geometry();
        EXPECT_EQ(box.left(), 13);  // 10 x 1.28
        EXPECT_EQ(box.width(), 46); // 36 x 1.28
        // The layout is measured from the top of the answer area but the boxes from the host
        // window, so the area's top is added.
        EXPECT_EQ(box.top(), m_geometry.area.top() + l.top + (c - 1) * l.step);
        EXPECT_EQ(m_panel->matching().dropDown(c).geometry(), box);
        EXPECT_EQ(m_panel->matching().dropDown(c).count(), 5);
    }
}

TEST_F(MatchingTest, DuplicateLetterEmptiesTheSecondItem) {
    present(1.0);
    open();
    choose(1, 2); // "Б"
    EXPECT_EQ(panelLetter(1), QString::fromUtf8("Б"));
    EXPECT_TRUE(m_panel->matching().panel(1).lowered());
    EXPECT_TRUE(list().lettersInUse()[2]);

    choose(2, 3); // "В"
    EXPECT_EQ(panelLetter(2), QString::fromUtf8("В"));
    choose(2, 2); // "Б" again: item 2 loses its letter
    EXPECT_TRUE(panelLetter(2).isEmpty());
    // The refused letter also costs item 2 the "В" it had before. The earlier choice is not
    // restored, so "В" is free again while "Б" stays with item 1.
    EXPECT_FALSE(list().lettersInUse()[3]);
    EXPECT_TRUE(list().lettersInUse()[2]);
    EXPECT_FALSE(m_panel->matching().panel(2).lowered());
    EXPECT_EQ(m_panel->matching().dropDown(2).currentIndex(), -1);
    ASSERT_FALSE(m_effects.empty());
    EXPECT_EQ(m_effects.back().ok, OkPicture::Unarmed);
    EXPECT_FALSE(m_session->run.awaitingOk);
    EXPECT_EQ(panelLetter(1), QString::fromUtf8("Б"));
}

TEST_F(MatchingTest, OkIsArmedWhenTheLastItemHasALetter) {
    present(1.0);
    open();
    for (int c = 1; c <= 3; ++c) {
        choose(c, c);
        EXPECT_NE(m_effects.back().ok, OkPicture::Armed) << c;
    }
    // The fifth letter is wrong for item 4, yet OK is armed: what counts is that each left item
    // has a letter, not that it is right.
    choose(4, 5);
    EXPECT_EQ(m_effects.back().ok, OkPicture::Armed);
    EXPECT_TRUE(m_session->run.answerComplete);

    // Item 4 is wrong (Дністер is nobody's match): tinted in the wrong-place colour in Training.
    m_session->answerAreaEnabled = false;
    m_panel->applyVerdict(EvaluateAnswer(*m_session));
    const QRect one = m_panel->windows().windowRect(1);
    const QRect four = m_panel->windows().windowRect(4);
    EXPECT_EQ(m_canvas.pixel(one.center().x(), one.bottom() - 5), kRightWindowColour);
    EXPECT_EQ(m_canvas.pixel(four.center().x(), four.bottom() - 5), kWrongPlaceColour);
}

TEST_F(MatchingTest, HintShowsTheRightLettersAndDisablesTheArrows) {
    present(1.0, matchingTask(), WorkMode::Hint);
    open();
    m_panel->applyHint(RequestHint(*m_session));
    for (int c = 1; c <= 4; ++c) {
        // letter() returns a CP1251 byte, so it is converted to UTF-8 before the comparison.
        // Nothing was chosen beforehand, so all four letters come from the hint.
        EXPECT_EQ(panelLetter(c).toStdString(), cp1251ToUtf8(std::string(1, char(letter(c))))) << c;
        EXPECT_EQ(m_panel->matching().panel(c).background(), kShownEntryColour);
        EXPECT_FALSE(m_panel->matching().panel(c).arrowEnabled());
    }
}

TEST_F(MatchingTest, ArrowOpensTheListAndFollowsThePointer) {
    present(1.0);
    open();
    LetterPanel& panel = m_panel->matching().panel(1);
    const QPoint arrow = panel.arrowRect().center();
    QMouseEvent over(QEvent::MouseMove, arrow, panel.mapToGlobal(arrow), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &over);
    EXPECT_EQ(panel.arrowColour(), kArrowHoverColour);
    const QPoint body(3, panel.height() / 2);
    QMouseEvent elsewhere(QEvent::MouseMove, body, panel.mapToGlobal(body), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &elsewhere);
    EXPECT_EQ(panel.arrowColour(), kArrowColour);

    QMouseEvent press(QEvent::MouseButtonPress, arrow, panel.mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &press);
    LetterDropDown& dropDown = m_panel->matching().dropDown(1);
    EXPECT_TRUE(dropDown.isVisible());
    EXPECT_TRUE(dropDown.view()->isVisible());
    // Closing the popup hides the drop-down box itself as well, so it does not stay on top of the
    // letter panel that shares its rectangle.
    dropDown.hidePopup();
    EXPECT_FALSE(dropDown.isVisible());

    // Keys choose nothing.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // A plain QComboBox would move to its first entry on this key. Here the index stays at -1, and
    // the empty effects show that opening and closing the list chose nothing either.
    QCoreApplication::sendEvent(&dropDown, &down);
    EXPECT_EQ(dropDown.currentIndex(), -1);
    EXPECT_TRUE(m_effects.empty());
}

TEST_F(MatchingTest, WalkThroughShowsTheChosenLettersWithArrowsDisabled) {
    present(1.0);
    m_session->run.running = false;
    m_session->run.clockRunning = false;
    m_session->run.walkThrough = true;
    m_session->run.tasksReached = 2;
    // After the unused slot 0, 13 + s stands for the s-th letter and 13 alone for an item left
    // without one. So 13 + 3 shows "В" for item 1, item 2 is empty, 13 + 1 gives "А" and 13 + 5
    // gives "Д".
    m_session->run.answerCodes[1] = {0, 13 + 3, 13, 13 + 1, 13 + 5};
    const Presentation p = PrepareTaskPresentation(*m_session);
    m_panel->present(p);
    m_panel->ShowWalkThroughStep(m_session->tasks[p.position], m_session->run.answerCodes[at(p.position)]);
    open();
    EXPECT_EQ(panelLetter(1), QString::fromUtf8("В"));
    EXPECT_TRUE(panelLetter(2).isEmpty()); // skipped
    EXPECT_EQ(panelLetter(3), QString::fromUtf8("А"));
    EXPECT_EQ(panelLetter(4), QString::fromUtf8("Д"));
    for (int c = 1; c <= 4; ++c)
        EXPECT_FALSE(m_panel->matching().panel(c).arrowEnabled());
    EXPECT_TRUE(list().lettersInUse()[3]);
    EXPECT_FALSE(list().lettersInUse()[2]);
    EXPECT_TRUE(list().isVisible());
}

TEST_F(MatchingTest, PresentingTheNextTaskHidesTheList) {
    present(1.0);
    open();
    ASSERT_TRUE(list().isVisible());
    // The task is replaced at the same position and presented by the same panel while the list is
    // still open, so it is present() that has to hide the Matching controls.
    m_session->tasks[1] = choiceTask(TaskFormat::SingleChoice, 2, {1});
    m_panel->present(PrepareTaskPresentation(*m_session));
    EXPECT_FALSE(list().isVisible());
    EXPECT_FALSE(m_panel->matching().panel(1).isVisible());
}
