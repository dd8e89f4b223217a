// Restoration tasks in the real main window, driven with mouse and key events: symbols clicked on
// the symbol keyboard and typed on the computer keyboard, judged gap by gap and drawn in the mode's
// inks, the pointer walking from gap to gap tick by tick at the pupil's speed, the hint blink and
// the free hint of Hint mode, Credit's first error, "=>", closing up a row with the erase key, the
// typed symbols in the result file and the grade, and the walk-through step. Pixels are read back
// from the window.
#include "RunWindowSupport.h"

#include "results/Grading.h"
#include "results/InteractiveResultFile.h"
#include "results/MonitorFile.h"
#include "run/ui/RestorationBoard.h"
#include "run/ui/RunColours.h"

namespace znannia::runwin {
namespace {

/// "a_c_e" on the first row and "f_" on the second: gaps at cells 2 ('b'), 4 ('d') and 17 ('g').
ComposedTask lettersTask(const char* question) {
    ComposedTask t;
    t.format = TaskFormat::Restoration;
    t.question = cp(question);
    t.cells = std::string("a_c_e") + std::string(10, ' ') + "f_";
    t.restorationGaps = {{2, 'b', 0}, {4, 'd', 0}, {17, 'g', 0}};
    t.palette = "bdgxyz";
    return t;
}

TestSettings restorationSettings(WorkMode mode) {
    TestSettings s = settingsFor(mode);
    s.personification = false;
    return s;
}

/// Pixels of exactly `colour` inside `area` of a picture.
int countColour(const QImage& image, const QRect& area, Rgb colour) {
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += Rgb(qRed(p), qGreen(p), qBlue(p)) == colour;
        }
    return n;
}

/// The window of a restoration run and what its answer area shows.
class RestorationRun {
  public:
    RestorationRun(const RunFolder& folder, const std::string& test, QSize screen = QSize(1024, 768))
        : w(folder, screen) {
        w.openTest(test);
        w.pressOk();
        settleBesidesPointer();
        w.seconds(1);
        if (board().answering()) noteEllipsis();
    }
    /// Counts the blue of gap 1's ellipsis while it is open (symbolIn compares with it).
    void noteEllipsis() { m_ellipsis = inkIn(w.session().restoration.gaps[1].cell, kSymbolBlue); }

    RestorationController& restoration() { return w.run().restoration(); }
    RestorationBoard& board() { return restoration().board(); }
    RestorationState& st() { return w.session().restoration; }
    RunTimer& pointer() { return restoration().pointerTimer(); }

    /// The run's ticks but the pointer's: the pointer stays where the script puts it.
    void settleBesidesPointer() {
        RunController& r = w.run();
        while (r.presentationTimer().fire() || r.answerTimer().fire() || r.startTimer().fire() ||
               r.gradeTimer().fire()) {
        }
    }
    /// The pointer's ticks until it rests (or the blink ends).
    int arrive() {
        int ticks = 0;
        while (pointer().fire())
            ++ticks;
        return ticks;
    }

    /// A click on the key that gives `symbol` (' ' the space key, backspace the erase key).
    void click(std::uint8_t symbol) {
        const SymbolKeyboardLayout& keys = board().keyboard();
        const int key = keys.keyFor(symbol);
        ASSERT_NE(key, 0) << int{symbol};
        QTest::mouseClick(&w.box(WindowControl::AnswerArea), Qt::LeftButton, {},
                          keys.keys[static_cast<std::size_t>(key - 1)].rect.center());
    }
    void type(const char* utf8) { typeText(*w.window, QString::fromUtf8(utf8)); }
    /// The answer timer's step and the pointer's walk to the next gap.
    void next() {
        settleBesidesPointer();
        arrive();
    }

    /// The gap box of the cell in the window's pixels.
    QRect gapBox(int cell) {
        const Box& area = w.boxOf(WindowControl::AnswerArea);
        return restorationGapBox(board().place(), cell).translated(area.left, area.top);
    }
    int inkIn(int cell, Rgb colour) { return countColour(w.frame(), gapBox(cell), colour); }
    /// Whether the gap shows a symbol in that colour (the ellipsis of an open gap is blue too).
    bool symbolIn(int cell, Rgb colour) {
        return inkIn(cell, colour) > (colour == kSymbolBlue ? m_ellipsis : 0) + 10;
    }
    QRect pointerOnWindow() {
        const Box& area = w.boxOf(WindowControl::AnswerArea);
        return QRect(board().pointer().at, pointerSize(w.model().scale().min))
            .translated(area.left, area.top);
    }

    RunWindow w;

  private:
    int m_ellipsis = 0; // blue pixels of a gap's ellipsis
};

struct InkCase {
    WorkMode mode;
    SymbolInk right;
    SymbolInk wrong;
};

class RestorationInks : public ::testing::TestWithParam<InkCase> {};

TEST_P(RestorationInks, RightWrongAndPartlyRightTasksShowTheirInksAndStoreTheSymbolsAndTheGrade) {
    const InkCase c = GetParam();
    RunFolder folder("restoration-inks");
    folder.writeDecor([](DecorSettings& d) { d.onScreenKeyboard = true; });
    folder.addTest("Букви",
                   {lettersTask("Усе правильно."), lettersTask("Усе хибно."), lettersTask("Частково.")},
                   restorationSettings(c.mode));
    RestorationRun r(folder, "Букви");
    ASSERT_EQ(r.w.model().testSetCaption.text, "Відновлення");
    const Rgb right = symbolInkColour(c.right), wrong = symbolInkColour(c.wrong);

    // Task 1, every gap right: clicked, clicked, typed.
    r.arrive();
    r.click('b');
    r.next();
    r.click('d');
    r.next();
    r.type("g");
    EXPECT_TRUE(r.w.state().okArmed) << "after the last gap OK finishes the task";
    for (int cell : {2, 4, 17}) {
        EXPECT_GT(r.inkIn(cell, right), 10) << "cell " << cell;
        if (!(right == wrong)) {
            EXPECT_EQ(r.inkIn(cell, wrong), 0) << "cell " << cell;
        }
    }
    r.w.ok();
    ASSERT_EQ(r.w.state().position, 2);

    // Task 2, every gap wrong; task 3 partly right, typed and clicked.
    r.arrive();
    for (const char* symbol : {"x", "y", "z"}) {
        r.type(symbol);
        r.next();
    }
    for (int cell : {2, 4, 17}) {
        EXPECT_GT(r.inkIn(cell, wrong), 10) << "cell " << cell;
        if (!(right == wrong)) {
            EXPECT_EQ(r.inkIn(cell, right), 0) << "cell " << cell;
        }
    }
    r.w.ok();
    r.arrive();
    r.type("b");
    r.next();
    r.click('x');
    r.next();
    r.click('g');
    EXPECT_GT(r.inkIn(2, right), 10);
    EXPECT_GT(r.inkIn(4, wrong), 10);
    r.w.ok();
    EXPECT_EQ(r.w.state().attemptedPoints, 9);
    EXPECT_EQ(r.w.state().errorTotal, 4);
    ASSERT_FALSE(r.w.state().running);
    r.w.finishAtTheSign();
    const int grade = r.w.state().grade;
    EXPECT_GT(grade, 0);

    // The result file holds the typed symbols and the answer records, and grades as the run did.
    const fs::path rez = folder.testFolder("Букви") / (cp1251ToUtf8(r.w.model().result.shownName) + ".rez");
    std::ifstream in(rez, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RunState run;
    TaskTable table = r.w.session().tasks;
    ResultState result;
    clearForStoredRun(run, table, result);
    ASSERT_EQ(parseInteractiveFile(bytes, run, table, result, true).status, StoredRunStatus::Read);
    const char* typed[] = {"bdg", "xyz", "bxg"};
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(table[t].keyTexts[1], typed[t - 1]) << t;
        EXPECT_EQ(table[t].answerRecord, typed[t - 1]) << t;
    }
    EXPECT_EQ(run.attemptedPoints, 9);
    EXPECT_EQ(run.errorTotal, 4);
    const TestSettings& settings = r.w.session().settings;
    ComputeScore120(run, table, settings, ScoreIndexing::Review);
    EXPECT_EQ(ComputeGrade(run, settings), grade);
    // The monitoring file's record of the run grades the same.
    std::ifstream monitor(folder.testFolder("Букви") / kMonitorFileName, std::ios::binary);
    const std::string records((std::istreambuf_iterator<char>(monitor)), std::istreambuf_iterator<char>());
    const MonitorDecode decoded = decodeMonitorFile(records, 3);
    ASSERT_EQ(decoded.runs.size(), 1u);
    const StoredTaskCounts& counts = decoded.runs[0].counts;
    EXPECT_EQ(StoredRunGrade(counts, 3, table, settings, storedAttemptedPoints(counts, 3, table)), grade);
}

INSTANTIATE_TEST_SUITE_P(RestorationWindow, RestorationInks,
                         ::testing::Values(InkCase{WorkMode::Training, SymbolInk::Green, SymbolInk::Red},
                                           InkCase{WorkMode::ControlWork, SymbolInk::Navy, SymbolInk::Navy},
                                           InkCase{WorkMode::Monitoring, SymbolInk::Navy, SymbolInk::Navy}));

TEST(RestorationWindow, ThePointerWalksTickByTickAtTheChosenSpeed) {
    RunFolder folder("restoration-pointer");
    folder.writeDecor([](DecorSettings& d) {
        d.onScreenKeyboard = true;
        d.pointerSpeed = 1;
    });
    folder.addTest("Вказівник", {lettersTask("Вказівник.")}, restorationSettings(WorkMode::Training));
    RestorationRun r(folder, "Вказівник");
    const RestorationGridPlace& place = r.board().place();
    const QPoint gap1 = pointerPlace(2, 1.0, place.textWindow.left());
    ASSERT_TRUE(r.pointer().armed());
    EXPECT_EQ(r.pointer().intervalMs(), kPointerTickMs);
    // It sets off one cell left of gap 1 and comes in 3 pixels a tick; 10 pixels short it steps on.
    EXPECT_EQ(r.board().pointer().at, gap1 - QPoint(25, 0));
    const QRect start = r.pointerOnWindow();
    const QImage atStart = r.w.frame();
    std::vector<int> xs;
    while (r.pointer().fire())
        xs.push_back(r.board().pointer().at.x() - gap1.x());
    EXPECT_EQ(xs, (std::vector<int>{-22, -19, -16, -13, -10, 0}));
    EXPECT_EQ(r.st().pointer, PointerState::AtRest);
    EXPECT_TRUE(r.w.state().skipArmed) << "the pointer at rest arms \"=>\" in Training";
    // Its picture went with it: hidden, it leaves its place as the grid shows it, and nothing of
    // it stayed where it set off.
    const QRect rest = r.pointerOnWindow();
    const QImage atRest = r.w.frame();
    EXPECT_NE(atStart.copy(start), atRest.copy(start));
    r.board().hidePointer();
    const QImage without = r.w.frame();
    EXPECT_EQ(without.copy(start), atRest.copy(start));
    EXPECT_NE(without.copy(rest), atRest.copy(rest));
    r.board().showPointer();

    // While it walks to the next gap no key is taken.
    r.type("b");
    r.settleBesidesPointer();
    ASSERT_EQ(r.st().pointer, PointerState::Moving);
    r.type("d");
    EXPECT_EQ(r.st().currentGap, 2);
    EXPECT_EQ(r.w.session().current().keyTexts[1], "b");

    // The arrow keys change the speed while the clock runs: slowest steps 1 pixel every 32 ms.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(r.w.window.get(), Qt::Key_Left);
    EXPECT_EQ(r.st().slowness, 3);
    const int x = r.board().pointer().at.x();
    r.pointer().fire();
    EXPECT_EQ(r.board().pointer().at.x(), x + 1);
    EXPECT_EQ(r.pointer().intervalMs(), kSlowPointerTickMs);
    // Slowness 0 jumps at the next tick.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(r.w.window.get(), Qt::Key_Right);
    EXPECT_EQ(r.st().slowness, 0);
    EXPECT_EQ(r.arrive(), 1);
    EXPECT_EQ(r.board().pointer().at, pointerPlace(4, 1.0, place.textWindow.left()));

    // A gap on the next row lies to the left: the pointer starts there at once.
    r.type("d");
    r.settleBesidesPointer();
    EXPECT_EQ(r.board().pointer().at, pointerPlace(17, 1.0, place.textWindow.left()));
}

TEST(RestorationWindow, TypingIsTakenOnlyWhereTheSettingsAllowIt) {
    RunFolder folder("restoration-no-typing");
    folder.writeDecor([](DecorSettings& d) { d.onScreenKeyboard = false; });
    folder.addTest("Клавіші", {lettersTask("Клавіші.")}, restorationSettings(WorkMode::Training));
    RestorationRun r(folder, "Клавіші");
    r.arrive();
    r.type("b");
    QTest::keyClick(r.w.window.get(), Qt::Key_Backspace);
    EXPECT_EQ(r.st().currentGap, 1);
    EXPECT_EQ(r.w.state().attemptedPoints, 0);
    r.click('b');
    EXPECT_EQ(r.st().currentGap, 2);
    EXPECT_EQ(r.w.state().attemptedPoints, 1);
}

TEST(RestorationWindow, HintModeBlinksTheRightSymbolAndAFreeHintShowsThemAll) {
    RunFolder folder("restoration-hint");
    folder.writeDecor([](DecorSettings& d) { d.onScreenKeyboard = true; });
    folder.addTest("Підказка", {lettersTask("Перше."), lettersTask("Друге.")},
                   restorationSettings(WorkMode::Hint));
    RestorationRun r(folder, "Підказка");

    // The free hint, before any symbol: every gap shows its symbol in blue, OK moves on.
    r.arrive();
    r.w.clickModeSign();
    ASSERT_EQ(r.w.state().hintsUsed, 1);
    EXPECT_FALSE(r.pointer().armed());
    for (int cell : {2, 4, 17})
        EXPECT_TRUE(r.symbolIn(cell, kSymbolBlue)) << cell;
    EXPECT_TRUE(r.w.state().okArmed);
    r.w.pressOk();
    r.settleBesidesPointer();
    ASSERT_EQ(r.w.session().current().question, cp("Друге."));

    // A wrong symbol: nothing drawn, one error, and the right one blinks in the gap.
    r.arrive();
    r.click('x');
    EXPECT_EQ(r.w.state().errorTotal, 1);
    EXPECT_TRUE(r.restoration().blinking());
    std::vector<bool> shown;
    while (r.pointer().fire())
        shown.push_back(r.symbolIn(2, kSymbolBlue));
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kHintBlinkCounts));
    for (std::size_t t = 0; t < shown.size(); ++t)
        EXPECT_EQ(shown[t], t % 2 == 1) << "count " << t + 1;
    EXPECT_TRUE(r.board().pointerShown());
    // A second wrong symbol on the hinted gap costs nothing more; the hinted symbol is free.
    r.click('y');
    r.arrive();
    r.click('b');
    EXPECT_GT(r.inkIn(2, kSymbolGreen), 10);
    EXPECT_EQ(r.w.state().errorTotal, 1);
    EXPECT_EQ(r.st().currentGap, 2);
}

TEST(RestorationWindow, InCreditTheFirstWrongSymbolEndsTheAttempt) {
    RunFolder folder("restoration-credit");
    folder.writeDecor();
    folder.addTest("Залік", {lettersTask("Залік."), lettersTask("Далі.")},
                   restorationSettings(WorkMode::Credit));
    RestorationRun r(folder, "Залік");
    r.arrive();
    r.click('b');
    r.next();
    EXPECT_GT(r.inkIn(2, kSymbolGreen), 10);
    const int attempt = r.w.state().creditAttempt;
    r.click('x');
    EXPECT_GT(r.inkIn(4, kSymbolRed), 10);
    r.w.run().settle();
    EXPECT_TRUE(r.w.cuePlayed("Return"));
    EXPECT_EQ(r.w.state().position, 0);
    EXPECT_EQ(r.w.state().creditAttempt, attempt + 1);
}

TEST(RestorationWindow, TheEraseKeyClosesUpTheRowAndSkippingLosesAGap) {
    ComposedTask t;
    t.format = TaskFormat::Restoration;
    t.question = cp("Зайва літера і пропуск.");
    t.cells = "abbc_d";
    t.closingUp = true;
    t.restorationGaps = {{3, '\xBB', 0}, {5, ' ', 0}, {6, 'd', 0}};
    t.palette = "d";
    RunFolder folder("restoration-erase");
    folder.writeDecor([](DecorSettings& d) { d.onScreenKeyboard = true; });
    folder.addTest("Стирання", {t}, restorationSettings(WorkMode::Training));
    RestorationRun r(folder, "Стирання");
    ASSERT_EQ(r.board().keyboard().keys.size(), 3u) << "the palette key, the space and the erase key";
    r.arrive();
    EXPECT_EQ(r.inkIn(3, kNavy), 0);
    EXPECT_GT(r.inkIn(6, kSymbolBlue), 0) << "the last gap's ellipsis";
    r.click(kBackspaceCode);
    // The row moved one cell left: "c" stands where the erased "b" stood, the gaps with it.
    EXPECT_EQ(r.st().cells[3], 'c');
    EXPECT_EQ(r.st().gaps[2].cell, 4);
    EXPECT_GT(r.inkIn(3, kNavy), 10) << "the c drawn in the erased cell";
    EXPECT_EQ(r.inkIn(6, kSymbolBlue), 0) << "the last gap moved on to cell 5";
    EXPECT_GT(r.inkIn(5, kSymbolBlue), 0);
    r.next();
    EXPECT_EQ(r.board().pointer().at, pointerPlace(4, 1.0, r.board().place().textWindow.left()));
    // "=>" judges the space gap as lost and walks on; the last gap arms OK.
    r.w.pressSkip();
    r.next();
    EXPECT_EQ(r.w.state().errorTotal, 1);
    r.type("d");
    EXPECT_TRUE(r.w.state().okArmed);
    EXPECT_EQ(r.w.session().current().answerRecord, "\xAB"
                                                    "d");
    EXPECT_EQ(r.w.session().current().keyTexts[1], "\xBB\x98"
                                                   "d");
}

TEST(RestorationWindow, TheWalkThroughShowsTheSymbolsGivenInBlue) {
    RunFolder folder("restoration-walk");
    folder.writeDecor([](DecorSettings& d) { d.onScreenKeyboard = true; });
    folder.addTest("Перегляд", {single("Два плюс два?", {"три", "чотири"}, 2), lettersTask("Букви.")},
                   restorationSettings(WorkMode::Training));
    RestorationRun r(folder, "Перегляд");
    // The arrow keys set the pointer's speed while any task is open.
    const int slowness = r.st().slowness;
    QTest::keyClick(r.w.window.get(), slowness < 3 ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(r.st().slowness, slowness < 3 ? slowness + 1 : slowness - 1);
    r.w.clickWindow(r.w.windowWith("чотири"));
    r.w.ok();
    if (r.w.state().holdForOk) r.w.ok(); // the delay after a task
    ASSERT_EQ(r.w.state().position, 2);
    r.noteEllipsis();
    EXPECT_GT(r.inkIn(2, kSymbolBlue), 0);
    for (const char* symbol : {"b", "x", "g"}) {
        r.type(symbol);
        r.next();
    }
    r.w.ok();
    r.w.finishAtTheSign();
    // "=>" steps through the finished run: the restoration step shows its grid, no keyboard.
    r.w.pressSkip();
    r.w.run().settle();
    r.w.pressSkip();
    r.w.run().settle();
    ASSERT_EQ(r.w.state().position, 2);
    EXPECT_TRUE(r.board().shown());
    EXPECT_TRUE(r.board().keyboard().keys.empty());
    for (int cell : {2, 4, 17})
        EXPECT_TRUE(r.symbolIn(cell, kSymbolBlue)) << cell;

    // The stored run, opened again from the Results list, shows the same step.
    r.w.openStoredRun(cp1251ToUtf8(r.w.model().result.shownName));
    ASSERT_TRUE(r.w.model().result.storedRunShown);
    EXPECT_FALSE(r.board().shown());
    for (int k = 1; k <= 2; ++k) {
        r.w.pressSkip();
        r.w.run().settle();
    }
    ASSERT_EQ(r.w.state().position, 2);
    EXPECT_TRUE(r.board().shown());
    EXPECT_TRUE(r.board().keyboard().keys.empty());
    for (int cell : {2, 4, 17})
        EXPECT_TRUE(r.symbolIn(cell, kSymbolBlue)) << cell;
}

} // namespace
} // namespace znannia::runwin
