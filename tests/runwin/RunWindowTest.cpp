// The pupil's run in the real main window, driven with mouse and key events: a test opened from
// the menu, the registration card, answers right, wrong and skipped, hints, a failed Credit attempt,
// a time-out, a stop from "Вихід", the mode sign's click, the result files and what the window
// shows (tints, petals) read back from its pixels.
#include "RunWindowSupport.h"

#include "results/ui/FlowerDiagram.h"
#include "run/ui/RunColours.h"
#include "shell/FormatCaption.h"

namespace znannia::runwin {
namespace {

// Models how the window is tinted: a colour is laid on with a bitwise AND per channel. White (255)
// takes the tint's own value, since 255 & c = c, while black (0) stays black, so the text
// survives. The tests feed it the pixel read beforehand and compare the result with the screen.
Rgb andOf(Rgb a, Rgb b) {
    return Rgb(a.r & b.r, a.g & b.g, a.b & b.b);
}

// The last argument of single() is the 1-based number of the right option: 2 makes "чотири" right,
// 1 makes "Київ" and "сім" right. The tests' expected verdicts and points rest on these keys.
std::vector<ComposedTask> threeSingles() {
    return {single("Два плюс два?", {"три", "чотири", "п'ять"}, 2),
            single("Столиця України?", {"Київ", "Львів"}, 1),
            single("Скільки днів у тижні?", {"сім", "шість", "вісім", "п'ять"}, 1)};
}

TEST(RunWindow, TrainingRunFromTheMenuToTheResultFiles) {
    RunFolder folder("training");
    folder.writeDecor();
    folder.addTest("Тренінг", threeSingles(), settingsFor(WorkMode::Training));
    // The 1 in the file name ties the attachment to the first task; the second task's caption is
    // checked further down to be plain.
    std::ofstream(folder.testFolder("Тренінг") / "D1.txt") << "map";
    RunWindow w(folder);
    w.openTest("Тренінг");
    w.registerPupil();
    // An ASSERT, because the rest of the test reads and clicks the first task and would mean
    // nothing if the run had not reached it.
    ASSERT_EQ(w.state().position, 1);
    // The first task has an attachment: its caption carries the notice and blinks every second.
    EXPECT_EQ(w.model().testSetCaption.text, "Одиничний вибір:додаток");
    EXPECT_EQ(w.model().testSetCaption.colour, kFormatCaptionBlink);
    w.seconds(1);
    EXPECT_EQ(w.model().testSetCaption.colour, kFormatCaptionAttached);
    EXPECT_TRUE(w.cuePlayed("see"));
    EXPECT_TRUE(w.cuePlayed("Home"));
    EXPECT_EQ(w.state().pupilName, cp("Петренко Іван"));
    EXPECT_EQ(w.state().pupilClass, cp("10-Б"));

    // Task 1 right: the window turns green where it was white.
    const int four = w.windowWith("чотири");
    // Read before the click, so that the expected colour is the unmarked window AND the verdict's
    // tint.
    const Rgb before = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four));
    w.clickWindow(four);
    EXPECT_TRUE(w.state().okArmed);
    w.pressOk();
    // pressOk() does no more than start the answer timer. One fire() by hand draws the verdict,
    // and settle() then runs the remaining ticks up to the next task. The pixels have to be read
    // between the two, because after settle() the window shows another task.
    ASSERT_TRUE(w.run().answerTimer().armed());
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four)), andOf(before, kRightWindowColour));
    EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
    w.run().settle();
    ASSERT_EQ(w.state().position, 2);
    EXPECT_EQ(w.model().testSetCaption.text, "Одиничний вибір");
    EXPECT_EQ(w.model().testSetCaption.colour, kFormatCaptionPlain);

    // Task 2 wrong: the pick turns pink.
    const int lviv = w.windowWith("Львів");
    const Rgb before2 = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(lviv));
    w.clickWindow(lviv);
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(lviv)), andOf(before2, kWrongPickColour));
    w.run().settle();

    // Task 3 skipped.
    ASSERT_EQ(w.state().position, 3);
    w.pressSkip();
    w.run().settle();
    // One point for the wrong pick and one for the skip. A skipped task also counts as attempted,
    // so all three single-point tasks are in attemptedPoints.
    EXPECT_EQ(w.state().errorTotal, 2);
    EXPECT_EQ(w.state().attemptedPoints, 3);
    EXPECT_TRUE(w.cuePlayed("test"));
    w.finishAtTheSign();

    // The result's name is held in cp1251, while the path is built from UTF-8, so it is converted
    // before the file is looked up.
    const std::string name = cp1251ToUtf8(w.model().result.shownName);
    EXPECT_TRUE(fs::exists(folder.testFolder("Тренінг") / (name + ".rez")));
    EXPECT_TRUE(fs::exists(folder.testFolder("Тренінг") / "Monitor.dm"));
    EXPECT_EQ(w.state().position, 0);
    EXPECT_TRUE(w.messages.empty());
    // The next pupil can open a test again.
    EXPECT_EQ(w.model().captions[MenuCaption::Test].colour, CaptionColour::Navy);
}

/// The window with the given option: marked, then OK and every tick it leads to.
void answer(RunWindow& w, const char* option) {
    // The window is found by its text and not by a fixed number, so the callers hold whatever
    // order the options are presented in.
    w.clickWindow(w.windowWith(option));
    w.ok();
}

// The pupil is registered by hand here because the test needs the moment before the clock's first
// tick. The other tests click an answer straight after registerPupil(), which this moment would
// refuse.
TEST(RunWindow, InTheFirstSecondThePointerShowsThatAnswersAreNotTakenYet) {
    RunFolder folder("first-second");
    folder.writeDecor();
    folder.addTest("Секунда", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Секунда");
    EXPECT_EQ(w.window->cursor().shape(), Qt::ArrowCursor);
    // The first OK leads from the opened test to the registration card, the second one from the
    // filled card to task 1.
    w.ok();
    typeText(w.run().card().nameBox(), QString::fromUtf8("петренко іван"));
    w.ok();
    ASSERT_EQ(w.state().position, 1);
    // The click of the first second is not taken, and the pointer says so.
    EXPECT_EQ(w.window->cursor().shape(), Qt::BusyCursor);
    w.clickWindow(w.windowWith("чотири"));
    EXPECT_FALSE(w.state().okArmed);
    // One tick of the clock is all that separates the refused click from the accepted one: the
    // same window is clicked before and after it.
    w.seconds(1);
    EXPECT_EQ(w.window->cursor().shape(), Qt::ArrowCursor);
    w.clickWindow(w.windowWith("чотири"));
    EXPECT_TRUE(w.state().okArmed);
}

// The other tests fire the timers by hand; here they run in real time and pumpUntil() waits for
// the state each step needs. A step taken without its wait would race with the timers.
TEST(RunWindow, WithItsOwnTimersRunningTheRunGoesOnByItself) {
    RunFolder folder("timers");
    folder.writeDecor();
    folder.addTest("Таймери", {threeSingles()[0], threeSingles()[1]}, settingsFor(WorkMode::Training));
    RunWindow w(folder, QSize(1024, 768), RunWindow::Timers::Running);
    QLabel& test = w.caption("Тест");
    QTest::mouseMove(&test, QPoint(5, 5));
    QTest::mouseClick(&test, Qt::LeftButton, {}, QPoint(5, 5));
    int entry = 0;
    // Entries of the drop-down list are numbered from 1, so 0 can stand for "not found" and the
    // ASSERT below stops the test before a box is asked for.
    for (int n = 1; n <= kListEntries; ++n)
        if (w.model().menu.dropDown[n].text == "Таймери") entry = n;
    ASSERT_NE(entry, 0);
    const Box b = dropDownLabelBox(w.model().menu.dropDown, entry);
    QTest::mouseClick(&w.window->menu().dropDownWindow(), Qt::LeftButton, {}, QPoint(b.left + 3, b.top + 3));
    ASSERT_TRUE(pumpUntil([&] { return w.state().okArmed; }));
    w.pressOk();
    ASSERT_TRUE(pumpUntil([&] { return w.run().card().shown(); }));
    typeText(w.run().card().nameBox(), QString::fromUtf8("петренко іван"));
    w.pressOk();
    // The position alone is not enough: the task may already be number 1 while it is still being
    // presented, so the wait covers both.
    ASSERT_TRUE(pumpUntil([&] { return w.state().position == 1 && !w.run().presenting(); }));
    ASSERT_TRUE(w.run().clockTimer().armed());
    // Clicks in the first second are not taken, so the answer has to wait until the clock has
    // counted at least one.
    ASSERT_TRUE(pumpUntil([&] { return w.state().elapsedSeconds >= 1; }));
    w.clickWindow(w.windowWith("чотири"));
    w.pressOk();
    ASSERT_TRUE(pumpUntil([&] { return w.state().position == 2 && !w.run().presenting(); }));
    EXPECT_EQ(w.petal(1), kPetalAnsweredColour);
}

// Takes one task of each format through a partly wrong answer. The tasks are met in the order
// given to addTest(), and the points lost in all four are added up at the end.
TEST(RunWindow, ChoiceSequenceAndMatchingWindowsAreTintedByTheirVerdicts) {
    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.question = cp("Розташуйте за зростанням.");
    sequence.options = {"1", "2", "3", "4"};
    ComposedTask matching;
    matching.format = TaskFormat::Matching;
    matching.question = cp("Країна і столиця.");
    matching.options = {cp("Україна"), cp("Польща"), cp("Франція")};
    matching.matches = {cp("Київ"), cp("Варшава"), cp("Париж")};
    // A right-hand item that belongs to no country in the list.
    matching.extraRightItem = cp("Берлін");
    RunFolder folder("tints");
    folder.writeDecor();
    folder.addTest("Вікна",
                   {choice(TaskFormat::MultipleChoice, "Прості числа?", {"2", "4", "7", "9"}, {1, 3}),
                    choice(TaskFormat::MultipleChoiceCounted, "Два парні?", {"2", "3", "4", "5"}, {1, 3}),
                    sequence, matching},
                   settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Вікна");
    w.registerPupil();
    // Takes pairs of window number and verdict colour. It reads all the pixels first, presses OK,
    // fires the one tick that draws the tints, compares, and settles into the next task. The
    // pixels are read after the pupil's moves, which suits the sequence and the matching; the
    // choice tasks need them from before the marks and so go through the same steps by hand.
    auto tintsAfterOk = [&](const std::vector<std::pair<int, Rgb>>& expected) {
        std::vector<Rgb> before;
        for (const auto& [i, colour] : expected)
            before.push_back(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(i)));
        w.pressOk();
        w.run().answerTimer().fire();
        for (std::size_t n = 0; n < expected.size(); ++n) {
            const auto& [i, colour] = expected[n];
            EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(i)), andOf(before[n], colour))
                << w.model().testSetCaption.text << " window " << i;
        }
        w.run().settle();
    };

    // Multiple choice: a right and a wrong mark; the missed right window stays as it was.
    const int two = w.windowWith("2"), four = w.windowWith("4"), seven = w.windowWith("7");
    std::vector<Rgb> plain = {w.pixel(WindowControl::AnswerArea, w.blankOfWindow(two)),
                              w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four))};
    // "7" is right but is left unmarked, so its pixel is compared with itself and not with a
    // tinted value: the missed window must not give the key away.
    const Rgb missed = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(seven));
    w.clickWindow(two);
    w.clickWindow(four);
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(two)), andOf(plain[0], kRightWindowColour));
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four)), andOf(plain[1], kWrongPickColour));
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(seven)), missed);
    w.run().settle();

    // Counted choice: OK is armed only with exactly two marks.
    const int c2 = w.windowWith("2"), c3 = w.windowWith("3");
    // Windows 1 and 3 of the key are "2" and "4", so marking "2" and "3" gives one right and one
    // wrong mark while still reaching the count of two that arms OK.
    plain = {w.pixel(WindowControl::AnswerArea, w.blankOfWindow(c2)),
             w.pixel(WindowControl::AnswerArea, w.blankOfWindow(c3))};
    w.clickWindow(c2);
    EXPECT_FALSE(w.state().okArmed);
    w.clickWindow(c3);
    EXPECT_TRUE(w.state().okArmed);
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(c2)), andOf(plain[0], kRightWindowColour));
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(c3)), andOf(plain[1], kWrongPickColour));
    w.run().settle();

    // Sequence: one exchange; each window is right or in the wrong place by what it shows then.
    ASSERT_EQ(w.session().current().format, TaskFormat::Sequence);
    // Two clicks make one exchange: the first picks a window, the second swaps it with the other.
    w.clickWindow(1);
    w.clickWindow(2);
    const TaskRecord& seq = w.session().current();
    std::vector<std::pair<int, Rgb>> expected;
    for (int i = 1; i <= 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The texts are compared at the same 1-based place. With 2, 1, 3, 4 on show against the
        // key 1, 2, 3, 4, windows 1 and 2 are in the wrong place and windows 3 and 4 are right.
        // The verdicts are worked out here because the test does not fix the order on show.
        expected.emplace_back(i,
                              seq.options[at] == seq.keyTexts[at] ? kRightWindowColour : kWrongPlaceColour);
    }
    tintsAfterOk(expected);

    // Matching: item 1 given its own letter, items 2 and 3 each other's.
    ASSERT_EQ(w.session().current().format, TaskFormat::Matching);
    const TaskRecord& m = w.session().current();
    // Gives the 1-based place, among the right-hand items, of the text that belongs to item c. The
    // result 0 means that the text was not found.
    auto letterOf = [&](int c) {
        for (int s = 1; s <= m.itemCount; ++s)
            if (m.rightItems[static_cast<std::size_t>(s)] == m.keyTexts[static_cast<std::size_t>(c)])
                return s;
        return 0;
    };
    // Indexed by item: item 1 gets its own letter, item 2 the letter of item 3, and item 3 that of
    // item 2.
    const int letters[] = {letterOf(1), letterOf(3), letterOf(2)};
    for (int c = 1; c <= 3; ++c) {
        LetterDropDown& list = w.run().answers().matching().dropDown(c);
        // The signal is emitted directly instead of opening the list. Its index counts from 0
        // while letterOf() counts from 1, hence the subtraction.
        Q_EMIT list.activated(letters[c - 1] - 1);
    }
    EXPECT_TRUE(w.state().okArmed);
    tintsAfterOk({{1, kRightWindowColour}, {2, kWrongPlaceColour}, {3, kWrongPlaceColour}});
    // Lost: a wrong pick and a missed window, a wrong pick, the misplaced windows, two items.
    EXPECT_EQ(w.state().errorTotal, 2 + 1 + w.state().errorPoints[3] + 2);
}

TEST(RunWindow, HintModeGivesTwoFreeHintsAndShowsTheCorrectWindowAfterAWrongOne) {
    RunFolder folder("hint");
    folder.writeDecor();
    folder.addTest("Підказка", threeSingles(), settingsFor(WorkMode::Hint));
    RunWindow w(folder);
    w.openTest("Підказка");
    w.registerPupil();
    const ScaleFactors& sc = w.model().scale();
    // A point inside the hint sign, given in unscaled coordinates and converted to the window's
    // size. If it differs from the plain background, the sign is drawn; if it equals the
    // background, the sign has been cleared.
    const QPoint sign(sc.sx(40), sc.sy(135));
    ASSERT_NE(w.pixel(WindowControl::Diagram, sign),
              w.model().runPictures.diagram.plainBackground().pixel(sign.x(), sign.y()));

    // The first hint: the right window is shown in cyan, the hint sign is cleared, OK moves on.
    const std::string first = w.session().current().question;
    const int four = w.windowWith("чотири");
    const Rgb before = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four));
    w.clickModeSign();
    EXPECT_EQ(w.state().hintsUsed, 1);
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(four)), andOf(before, kShownWindowColour));
    EXPECT_EQ(w.pixel(WindowControl::Diagram, sign),
              w.model().runPictures.diagram.plainBackground().pixel(sign.x(), sign.y()));
    EXPECT_TRUE(w.state().okArmed);
    w.ok();
    ASSERT_EQ(w.state().position, 1);
    EXPECT_NE(w.session().current().question, first); // the hinted task comes again later
    // The hinted task goes from place 1 to place 3, the end of the list, and the next one moves
    // up. That is why the position stays 1 although the question has changed.
    EXPECT_EQ(w.session().tasks[3].question, first);

    // The second hint is taken, a third is not.
    w.clickModeSign();
    w.ok();
    EXPECT_EQ(w.state().hintsUsed, 2);
    const int position = w.state().position;
    w.clickModeSign();
    EXPECT_EQ(w.state().hintsUsed, 2);
    // A hint that is taken arms OK, so OK staying off confirms that the third click had no effect
    // on the task.
    EXPECT_FALSE(w.state().okArmed);

    // A wrong answer: the pick turns pink, the right window cyan, and the run holds for OK.
    const TaskRecord& task = w.session().current();
    int wrong = 0, right = 0;
    // The conditional picks which of the two variables receives i. The right window is the one
    // whose option equals the key text at the same place; "wrong" ends up as the last of the
    // others.
    for (int i = 1; i <= task.itemCount; ++i)
        (task.options[static_cast<std::size_t>(i)] == task.keyTexts[static_cast<std::size_t>(i)] ? right
                                                                                                 : wrong) = i;
    const Rgb rightBefore = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(right));
    w.clickWindow(wrong);
    // This OK judges the answer and stops at the hold, so the position does not move. The second
    // OK below releases the hold and goes on.
    w.ok();
    EXPECT_EQ(w.state().position, position);
    EXPECT_TRUE(w.state().holdForOk);
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(right)),
              andOf(rightBefore, kShownWindowColour));
    w.ok();
    // Answers whatever is left correctly, including the two hinted tasks that come round again.
    // The task is fetched anew on each pass because ok() moves the run on.
    while (w.state().running) {
        const TaskRecord& t = w.session().current();
        for (int i = 1; i <= t.itemCount; ++i)
            if (t.options[static_cast<std::size_t>(i)] == t.keyTexts[static_cast<std::size_t>(i)])
                w.clickWindow(i);
        w.ok();
    }
    // The one wrong answer is the whole loss: neither the hints nor the repeated tasks cost a
    // point.
    EXPECT_EQ(w.state().errorTotal, 1);
    w.finishAtTheSign();
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(w.petal(k), kPetalAnsweredColour) << k;
    EXPECT_TRUE(
        fs::exists(folder.testFolder("Підказка") / (cp1251ToUtf8(w.model().result.shownName) + ".rez")));
    EXPECT_FALSE(fs::exists(folder.testFolder("Підказка") / "Monitor.dm"));
}

class ControlAndMonitoring : public testing::TestWithParam<WorkMode> {};

// Runs once for each of the two modes. The order matters here: nothing may be sent while the tasks
// are being answered, and the files and the message follow from the click on the sign.
TEST_P(ControlAndMonitoring, ColourNothingWriteEveryFileAndSendOnce) {
    RunFolder folder("control");
    // The callback changes the settings before they are written: sending is switched on, the
    // server's address is given as four parts that are later joined with dots, and resultFile
    // names the common journal in the REZULT folder.
    folder.writeDecor([](DecorSettings& d) {
        d.sendToServer = true;
        d.serverAddress = {"10", "0", "0", "7"};
        d.resultFile = "journal";
    });
    folder.addTest("Контрольна", threeSingles(), settingsFor(GetParam()));
    RunWindow w(folder);
    w.openTest("Контрольна");
    w.registerPupil();
    const int three = w.windowWith("три");
    w.clickWindow(three);
    // Read after the click, unlike in the tint tests: the mark itself is the state that must come
    // through OK unchanged.
    const Rgb marked = w.pixel(WindowControl::AnswerArea, w.blankOfWindow(three));
    w.pressOk();
    w.run().answerTimer().fire();
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(three)), marked); // no colours
    w.run().settle();
    answer(w, "Київ");
    answer(w, "сім");
    EXPECT_TRUE(w.client.sent.empty());
    w.finishAtTheSign();

    const fs::path test = folder.testFolder("Контрольна");
    EXPECT_TRUE(fs::exists(test / (cp1251ToUtf8(w.model().result.shownName) + ".rez")));
    EXPECT_TRUE(fs::exists(test / "Monitor.dm"));
    EXPECT_TRUE(fs::exists(folder.path() / "REZULT" / "journal.Db"));
    // The link was opened when the results were written; the one message went after the grade
    // animation.
    EXPECT_EQ(w.client.host, "10.0.0.7");
    EXPECT_EQ(w.client.port, 62);
    EXPECT_GE(w.client.opens, 1);
    ASSERT_EQ(w.client.sent.size(), 1u);
    // rfind() with position 0 can match nowhere but at the start, so this checks that the message
    // begins with the result's name on a line of its own.
    EXPECT_EQ(w.client.sent[0].rfind(w.model().result.shownName + "\r\n", 0), 0u);
    EXPECT_NE(w.client.sent[0].find(cp("\r\nПетренко Іван\r\n10-Б\r\n")), std::string::npos);
    EXPECT_GE(w.client.closes, 1);

    // A link error ends the program (the results are on disk already).
    w.client.fail("refused");
    EXPECT_EQ(w.ended, 1);
}

// Both modes must pass the same checks, so a change made for one of them is tested against the
// other as well.
INSTANTIATE_TEST_SUITE_P(RunWindow, ControlAndMonitoring,
                         testing::Values(WorkMode::ControlWork, WorkMode::Monitoring));

// A single wrong answer is enough to end the attempt: the second task is never reached, the
// position falls back to 0 and the attempt number goes up to 2.
TEST(RunWindow, AFailedCreditAttemptEndsItAndOkRestartsTheTest) {
    RunFolder folder("credit");
    folder.writeDecor();
    folder.addTest("Залік", {threeSingles()[0], threeSingles()[1]}, settingsFor(WorkMode::Credit));
    RunWindow w(folder);
    w.openTest("Залік");
    w.registerPupil();
    answer(w, "три");
    EXPECT_TRUE(w.cuePlayed("Return"));
    EXPECT_EQ(w.state().position, 0);
    EXPECT_EQ(w.state().creditAttempt, 2);
    EXPECT_FALSE(w.run().endSignTurning());
    EXPECT_FALSE(w.state().okArmed);
    w.seconds(1);
    EXPECT_FALSE(w.state().okArmed);
    w.seconds(1); // the second after the end screen arms OK
    EXPECT_TRUE(w.state().okArmed);

    // Compared after the restart. The errors go back to 0 with the new attempt, but the elapsed
    // time does not.
    const int clockBefore = w.state().elapsedSeconds;
    w.ok();
    ASSERT_EQ(w.state().position, 1);
    EXPECT_EQ(w.state().elapsedSeconds, clockBefore); // the clock keeps running
    EXPECT_EQ(w.state().errorTotal, 0);
    answer(w, "чотири");
    answer(w, "Київ");
    EXPECT_TRUE(w.cuePlayed("test"));
    w.finishAtTheSign();
    const auto rez = folder.testFolder("Залік") / (cp1251ToUtf8(w.model().result.shownName) + ".rez");
    ASSERT_TRUE(fs::exists(rez));
    // Binary mode keeps the CR of each line on every platform. getline() removes just the LF,
    // which is why the seventh line is compared with "2\r".
    std::ifstream in(rez, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6], "2\r"); // the attempt number
}

TEST(RunWindow, TimeIsUpInTheLastSecondsAndTheUnansweredTasksAreLost) {
    RunFolder folder("time");
    folder.writeDecor();
    folder.addTest("Час", threeSingles(), settingsFor(WorkMode::Training, 1));
    RunWindow w(folder);
    w.openTest("Час");
    w.registerPupil();
    answer(w, "чотири");
    // One second had already passed before these 51, which gives the 52 checked below.
    w.seconds(51);
    EXPECT_EQ(w.state().elapsedSeconds, 52);
    EXPECT_EQ(w.petal(3), kPetalTimeWarningColour); // neither done nor current
    w.seconds(5);
    answer(w, "Київ"); // at 57 seconds the next task is already replaced by the time-out
    EXPECT_TRUE(w.cuePlayed("time"));
    EXPECT_TRUE(w.state().timedOut);
    // Two tasks of one point each were answered. The third was not, yet its points are counted as
    // attempted and as lost.
    EXPECT_EQ(w.state().attemptedPoints, 2 + w.session().tasks[3].points);
    EXPECT_EQ(w.state().errorTotal, w.session().tasks[3].points);
    // The clock stops once the limit has passed.
    w.seconds(10);
    EXPECT_FALSE(w.run().clockTimer().armed());
    w.finishAtTheSign();
    EXPECT_TRUE(fs::exists(folder.testFolder("Час") / (cp1251ToUtf8(w.model().result.shownName) + ".rez")));
}

TEST(RunWindow, AfterTheClockStopsTheOpenTaskCanStillBeAnsweredAndLeadsToTheTimeOut) {
    // The clock passes the limit while the pupil is still thinking: the task stays open, and its
    // answer brings the time-out message (otherwise the run could never end).
    ComposedTask matching;
    matching.format = TaskFormat::Matching;
    matching.question = cp("Країна і столиця.");
    matching.options = {cp("Україна"), cp("Польща")};
    matching.matches = {cp("Київ"), cp("Варшава")};
    matching.extraRightItem = cp("Берлін");
    // The two formats arm OK by different routes, a click on a window and a choice in the
    // drop-down lists, so both are tried. Each pass has its own folder and window and carries
    // nothing over.
    for (const TaskFormat format : {TaskFormat::SingleChoice, TaskFormat::Matching}) {
        SCOPED_TRACE(static_cast<int>(format));
        RunFolder folder("late");
        folder.writeDecor();
        folder.addTest("Пізно", {format == TaskFormat::Matching ? matching : threeSingles()[0]},
                       settingsFor(WorkMode::Credit, 1));
        RunWindow w(folder);
        w.openTest("Пізно");
        w.registerPupil();
        w.seconds(70);
        ASSERT_FALSE(w.run().clockTimer().armed());
        if (format == TaskFormat::Matching) {
            // The letters need not be the right ones: giving one to each item is what arms OK, and
            // the time-out must follow in any case.
            for (int c = 1; c <= 2; ++c)
                Q_EMIT w.run().answers().matching().dropDown(c).activated(c - 1);
        } else {
            w.clickWindow(w.windowWith("чотири"));
        }
        ASSERT_TRUE(w.state().okArmed);
        w.ok();
        EXPECT_TRUE(w.cuePlayed("time"));
        EXPECT_TRUE(w.state().timedOut);
        w.finishAtTheSign();
        EXPECT_TRUE(
            fs::exists(folder.testFolder("Пізно") / (cp1251ToUtf8(w.model().result.shownName) + ".rez")));
    }
}

TEST(RunWindow, AHintOnASequenceLeavesTheNextChoiceTaskCounted) {
    // Presenting a sequence raises the skip flag; a hint moves the sequence on unjudged. In a mode
    // without "=>" the flag must not make the next choice task count as skipped.
    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.question = cp("Розташуйте за зростанням.");
    sequence.options = {"1", "2", "3", "4"};
    RunFolder folder("hint-sequence");
    folder.writeDecor();
    folder.addTest(
        "Підказка",
        {sequence, choice(TaskFormat::MultipleChoice, "Прості числа?", {"2", "4", "7", "9"}, {1, 3})},
        settingsFor(WorkMode::Hint));
    RunWindow w(folder);
    w.openTest("Підказка");
    w.registerPupil();
    ASSERT_EQ(w.session().current().format, TaskFormat::Sequence);
    w.clickModeSign();
    ASSERT_EQ(w.state().hintsUsed, 1);
    w.ok();
    ASSERT_EQ(w.session().current().format, TaskFormat::MultipleChoice);
    answer(w, "2");
    EXPECT_EQ(w.state().attemptedPoints, 2); // "2" marked and right, "7" right but not marked
    EXPECT_EQ(w.state().errorTotal, 1);
    // The choice task is number 1 by now, because the hint moved the sequence behind it.
    EXPECT_EQ(w.session().tasks[1].answerRecord.size(), 1u); // the letter of the one mark
}

// The same caption does two things: during a run the first click stops it, and a click after that
// ends the program.
TEST(RunWindow, ExitStopsTheRunAndAgainEndsTheProgram) {
    RunFolder folder("stop");
    folder.writeDecor();
    folder.addTest("Стоп", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Стоп");
    w.registerPupil();
    answer(w, "чотири");
    QLabel& exit = w.caption("Вихід");
    QTest::mouseMove(&exit, QPoint(5, 5));
    QTest::mouseClick(&exit, Qt::LeftButton, {}, QPoint(5, 5));
    w.run().settle();
    // -1 in place of a count of errors marks a run that was stopped before its end.
    EXPECT_EQ(w.state().errorTotal, -1);
    EXPECT_TRUE(w.cuePlayed("Break"));
    EXPECT_FALSE(w.run().clockTimer().armed());
    EXPECT_FALSE(w.run().endSignTurning());
    // The whole folder is searched, so a result file under any name would be caught.
    for (const auto& e : fs::directory_iterator(folder.testFolder("Стоп")))
        EXPECT_NE(e.path().extension(), ".rez");
    EXPECT_EQ(w.ended, 0);
    QTest::mouseClick(&exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.ended, 1);
}

TEST(RunWindow, TheFirstScreenBringsTheAnnouncementIntoTheQuestionWindow) {
    // Without Anons.bmp the announcement is the window's hatched frame in the frame colour.
    RunFolder folder("announcement");
    folder.writeDecor();
    folder.addTest("Анонс", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    const Box& b = w.boxOf(WindowControl::QuestionWindow);
    // Cutting out the question window makes the coordinates in the loop relative to it, starting
    // at 0.
    const QImage shown = w.frame().copy(QRect(b.left, b.top, b.width, b.height));
    const Rgb frame = w.model().appearance.frameColour;
    int hatch = 0;
    // Looks at the middle half in both directions, which keeps the window's edges out of the
    // count. For a box of 400 by 200 that is 200 by 100 = 20000 pixels, of which more than 1000
    // must have the frame colour, or 5 percent.
    for (int y = b.height / 4; y < b.height * 3 / 4; ++y)
        for (int x = b.width / 4; x < b.width * 3 / 4; ++x)
            if (shown.pixel(x, y) == qRgb(frame.r, frame.g, frame.b)) ++hatch;
    EXPECT_GT(hatch, b.width * b.height / 80);
}

TEST(RunWindow, TheStartMusicPlaysAtStartAndStopsWhenATestOpensAndTheExitQuestionSoundsItsCue) {
    RunFolder folder("sounds");
    folder.writeDecor();
    folder.addTest("Звук", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    EXPECT_TRUE(w.cuePlayed("Start"));
    EXPECT_TRUE(w.model().sound.musicPlaying);
    w.openTest("Звук");
    EXPECT_FALSE(w.model().sound.musicPlaying);
    EXPECT_FALSE(w.cuePlayed("end"));
    QLabel& exit = w.caption("Вихід");
    QTest::mouseMove(&exit, QPoint(5, 5));
    // No pupil is registered yet, so the exit asks for confirmation instead of stopping a run, and
    // the program goes on.
    QTest::mouseClick(&exit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.model().exitConfirmation.showing);
    EXPECT_TRUE(w.cuePlayed("end"));
    EXPECT_EQ(w.ended, 0);
}

TEST(RunWindow, APetalJumpOpensThatTaskAndTheWalkThroughShowsTheMarks) {
    RunFolder folder("walk");
    folder.writeDecor();
    folder.addTest("Перегляд", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Перегляд");
    w.registerPupil();
    // The petal starts a move to task 3, and settle() lets it finish before the position is read.
    w.clickPetal(3);
    w.run().settle();
    ASSERT_EQ(w.state().position, 3);
    EXPECT_EQ(w.petal(2), kPetalPaleColour);
    answer(w, "шість");
    EXPECT_EQ(w.state().position, 1); // back to the first task not done
    answer(w, "чотири");
    answer(w, "Київ");
    w.finishAtTheSign();

    // "=>" steps through the finished run; the window the pupil marked is tinted yellow.
    EXPECT_TRUE(w.state().skipArmed);
    w.pressSkip();
    w.run().settle();
    ASSERT_TRUE(w.state().walkThrough);
    EXPECT_EQ(w.state().position, 1);
    int pick = 0;
    // answerCodes is indexed by task and then by window, both from 1; '1' stands for a window the
    // pupil marked.
    for (int i = 1; i <= w.session().tasks[1].itemCount; ++i)
        if (w.state().answerCodes[1][static_cast<std::size_t>(i)] == '1') pick = i;
    ASSERT_NE(pick, 0);
    EXPECT_EQ(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(pick)).b, 0); // yellow: no blue
    // A window that was not marked is the control: it still has blue in it, so the missing blue
    // above comes from the tint and not from the background.
    EXPECT_NE(w.pixel(WindowControl::AnswerArea, w.blankOfWindow(pick == 1 ? 2 : 1)).b, 0);
    EXPECT_EQ(w.model().testSetCaption.text, "Одиничний вибір");
    // After the step the sign turns again; the results are fixed already, so a click only stops it.
    ASSERT_TRUE(w.run().endSignTurning());
    // One tick while the sign is turning, so that the click falls on a sign in motion.
    w.run().endSignTimer().fire();
    w.clickModeSign();
    EXPECT_FALSE(w.run().endSignTurning());
    int results = 0;
    // The comparison adds 1 for each .rez file. A total of 1 shows that the second click on the
    // sign wrote no further result, under this name or another.
    for (const auto& e : fs::directory_iterator(folder.testFolder("Перегляд")))
        results += e.path().extension() == ".rez";
    EXPECT_EQ(results, 1);
}

TEST(RunWindow, OpeningATestDuringTheWalkThroughEndsIt) {
    RunFolder folder("walk-open");
    folder.writeDecor();
    folder.addTest("Перший", {threeSingles()[0]}, settingsFor(WorkMode::Training));
    folder.addTest("Другий", threeSingles(), settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Перший");
    w.registerPupil();
    answer(w, "чотири");
    w.finishAtTheSign();
    w.pressSkip();
    w.run().settle();
    ASSERT_TRUE(w.state().walkThrough);
    // Enough ticks of the sign's timer to bring up the OK prompt, so that opening the next test
    // has both the sign and the prompt to clear away.
    for (int i = 0; i < 80; ++i)
        w.run().endSignTimer().fire();
    ASSERT_TRUE(w.run().okPrompt().isVisible());

    // The next pupil opens another test: the old run's sign and prompt are gone, and "Вихід"
    // stops the new run as it should.
    w.openTest("Другий");
    EXPECT_FALSE(w.run().endSignTurning());
    EXPECT_FALSE(w.run().okPrompt().isVisible());
    w.registerPupil();
    ASSERT_EQ(w.state().position, 1);
    // If the walk-through were still in force, this click would not be handled as the stop of a
    // run. The -1 and the "Break" cue below show that it was.
    w.clickCaption("Вихід");
    w.run().settle();
    EXPECT_EQ(w.state().errorTotal, -1);
    EXPECT_TRUE(w.cuePlayed("Break"));
}

TEST(RunWindow, AResultFileThatCannotBeWrittenIsReportedAndTheRunStillEnds) {
    RunFolder folder("lost");
    folder.writeDecor();
    folder.addTest("Зникне", {threeSingles()[0]}, settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Зникне");
    w.registerPupil();
    answer(w, "чотири");
    fs::remove_all(folder.testFolder("Зникне")); // the test's folder is gone before the click
    w.finishAtTheSign();
    // An ASSERT, since the next line reads the first message and must not do so on an empty list.
    ASSERT_FALSE(w.messages.empty());
    EXPECT_NE(w.messages[0].find("Помилка запису файлу"), std::string::npos);
    // The failed write must not leave the run hanging: the position returns to 0 as after a normal
    // end, and no grade animation is left waiting on its timer.
    EXPECT_EQ(w.state().position, 0);
    EXPECT_FALSE(w.run().gradeTimer().armed());
}

// Contrasts two rules for arming OK. An empty entry line is already an answer, so OK is on from
// the start; a gap without a choice is not, so OK waits for the list.
TEST(RunWindow, ADirectEntryIsCompleteAsPresentedAndACompletionOnceEveryGapHoldsAChoice) {
    ComposedTask entry;
    entry.format = TaskFormat::DirectEntry;
    entry.question = cp("Розв'яжіть рівняння.");
    entry.options = {cp("Корінь")};
    entry.accepted = {{"2"}};
    ComposedTask completion;
    completion.format = TaskFormat::Completion;
    completion.question = cp("Доповніть речення.");
    // The byte 8B stands where the gap is. It is joined on outside cp(), because cp() converts
    // UTF-8 text and a lone 8B is not valid UTF-8.
    completion.gappedText = cp("Київ — столиця ") + "\x8B" + ".";
    completion.gaps = {ComposedGap{{cp("України"), cp("Польщі")}, 1}};
    RunFolder folder("later");
    folder.writeDecor();
    folder.addTest("Інші", {entry, completion}, settingsFor(WorkMode::Training));
    RunWindow w(folder);
    w.openTest("Інші");
    w.registerPupil();
    EXPECT_EQ(w.model().testSetCaption.text, "Пряме введення");
    EXPECT_TRUE(w.state().okArmed);
    w.ok(); // left empty: the line is judged as "_"
    ASSERT_EQ(w.model().testSetCaption.text, "Доповнення");
    EXPECT_FALSE(w.state().okArmed);
    // The gap's list is numbered from 1, but the choice within it from 0.
    Q_EMIT w.run().answers().gaps().list(1).activated(0);
    EXPECT_TRUE(w.state().okArmed);
    w.ok();
    EXPECT_FALSE(w.state().running);
    EXPECT_TRUE(w.cuePlayed("test"));
    EXPECT_EQ(w.session().tasks[1].answerRecord, "_");
    w.finishAtTheSign();
}

} // namespace
} // namespace znannia::runwin
