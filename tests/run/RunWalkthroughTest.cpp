// Whole runs, one per work mode, over a small test of every format composed into a test folder:
// open, start, answer right, wrong or skip, take hints, fail a Credit attempt and restart, run out
// of time, stop; then check the totals, the answer records and the tasks reached.
#include "ComposedTasks.h"

#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "results/Grading.h"
#include "run/Evaluation.h"
#include "run/OpenTest.h"
#include "run/PupilName.h"
#include "run/RunFlow.h"
#include "run/formats/choice/ChoiceFormat.h"
#include "run/formats/completion/CompletionFormat.h"
#include "run/formats/entry/EntryFormat.h"
#include "run/formats/matching/MatchingFormat.h"
#include "run/formats/restoration/RestorationFormat.h"
#include "run/formats/sequence/SequenceFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace znannia;

using znannia::test::capitalEntry;
using znannia::test::composedChoice;
using znannia::test::ironAndCopperMatching;

namespace {

namespace fs = std::filesystem;

// Tasks, items and gaps are counted from 1 as int; this turns such a number into an array index
// without a sign warning and does not shift it.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Without the card the first OK starts the run. The limit is in minutes.
TestSettings withoutCard(int timeLimit = 30) {
    TestSettings settings;
    settings.personification = false;
    settings.timeLimit = timeLimit;
    return settings;
}

// Stands for the timer that the window would start after a key press, so that drive() judges the
// answer. Needed where a symbol was entered without its own effects being driven.
RunEffects answerTimer() {
    RunEffects fx;
    fx.startAnswerTimer = true;
    return fx;
}

/// Eight tasks, one of each format (points 1, 2, 1, 3, 2, 2, 2, 2: 15 in all).
std::vector<ComposedTask> everyFormat() {
    std::vector<ComposedTask> tasks;
    tasks.push_back(composedChoice(TaskFormat::SingleChoice, {"H2O", "CO2", "NaCl"}, {1}));
    tasks.push_back(composedChoice(TaskFormat::MultipleChoice, {"Fe", "Cu", "Na", "K"}, {3, 4}));
    tasks.push_back(capitalEntry());
    ComposedTask sequence;
    sequence.format = TaskFormat::Sequence;
    sequence.question = "Q";
    sequence.options = {"1", "2", "3"};
    tasks.push_back(sequence);
    tasks.push_back(ironAndCopperMatching());
    // In H2SO4 the gaps are cell 2 with the symbol 2 and cell 5 with the symbol 4, each worth one
    // point. The palette also offers S and O, which fit neither gap; a wrong answer uses S.
    ComposedTask restoration;
    restoration.format = TaskFormat::Restoration;
    restoration.question = cp("Відновіть формулу");
    restoration.cells = "H2SO4";
    restoration.raiseCodes = "01001";
    restoration.restorationGaps = {{2, '2', 1}, {5, '4', 1}};
    restoration.palette = "24SO";
    tasks.push_back(restoration);
    ComposedTask completion;
    completion.format = TaskFormat::Completion;
    completion.question = cp("Доповніть");
    // The byte 8B marks a gap, so the text must contain it as often as gaps has entries: twice
    // here.
    completion.gappedText = "\x8B is \x8B";
    completion.gaps = {{{"Kyiv", "Lviv"}, 1}, {{"capital", "river"}, 1}};
    tasks.push_back(completion);
    tasks.push_back(composedChoice(TaskFormat::MultipleChoiceCounted, {"a", "b", "c"}, {1, 2}));
    return tasks;
}

// Google Test builds a new fixture for each test, so the session and the lists below start empty.
// A test calls open(), then start(), and then answers tasks; what was shown, judged and sounded
// collects in the lists.
class RunWalkthrough : public ::testing::Test {
  protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    /// Composes the test into <root>/Base_M/Set/Test and opens it.
    void open(WorkMode mode, TestSettings settings = {}) {
        m_root =
            fs::temp_directory_path() /
            ("znannia-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run of the same test may have left, since the folder's
        // name depends on the test's name alone.
        fs::remove_all(m_root);
        const fs::path folder = m_root / "Base_M" / "Set" / "Test";
        fs::create_directories(folder);
        Random random;
        random.pin(3);
        const ComposeResult composed = composeTestFile(cp("Хімія"), everyFormat(), s->install, random);
        ASSERT_TRUE(composed.ok) << composed.error;
        std::ofstream(folder / "test.txt", std::ios::binary) << composed.bytes;
        // Mode and interval are set here and written to the settings file, because OpenTest takes
        // them from the folder and not from the caller.
        settings.workMode = static_cast<int>(mode);
        settings.intervals = {{1, kTasks}};
        ASSERT_TRUE(WriteTestSettings(folder, settings, kTasks, s->install).ok);

        s->programFolder = m_root;
        s->package.currentSet = "Set";
        // Fixes the draws made while opening and serving, so the order of the tasks that the tests
        // rely on stays the same.
        s->random.pin(11);
        // The name is passed with an ampersand, and the check below expects it to be gone from the
        // stored name.
        const OpenTestEffects opened = OpenTest(*s, "&Test");
        ASSERT_EQ(opened.count, kTasks);
        ASSERT_TRUE(s->testLoaded);
        ASSERT_EQ(s->package.currentTestName, "Test");
    }

    /// Applies effects the way the main window does: timers fire, transitions end.
    void drive(RunEffects fx) {
        // Follows the effects until nothing more is asked for; each turn takes one branch and
        // replaces fx. After 100 turns the test fails instead of looping for good.
        for (int guard = 0; guard < 100; ++guard) {
            sounds.insert(sounds.end(), fx.sounds.begin(), fx.sounds.end());
            if (fx.startRunNextTick) {
                fx = StartRun(*s);
                continue;
            }
            if (fx.startAnswerTimer) {
                Verdict v = EvaluateAnswer(*s);
                // Copied out before the verdict is moved into the list. If the verdict sends the
                // pointer to another place, its arrival is applied at once instead of after an
                // animation.
                RunEffects next = v.next;
                if (v.movePointerTo != 0) next.add(PointerArrived(*s));
                verdicts.push_back(std::move(v));
                fx = next;
                continue;
            }
            if (fx.question) {
                // Kept before the presentation is prepared, because its effects then replace fx
                // and the reason for showing would be lost.
                shown.push_back(*fx.question);
                const Presentation p = PrepareTaskPresentation(*s);
                presentations.push_back(p);
                fx = p.effects;
                // The question has been dealt with; left in place it would be presented again on
                // each turn.
                fx.question.reset();
                // A restoration task starts with the pointer on its way to the first gap. It is
                // made to arrive at once, as there is no window here to move it.
                if (p.kind == PresentationKind::Task && s->current().format == TaskFormat::Restoration)
                    fx.add(PointerArrived(*s));
                continue;
            }
            return;
        }
        FAIL() << "the run never settles";
    }

    void start() {
        drive(PressOk(*s));
        // Brings the elapsed time to 1. The tick's effects are not needed.
        ClockTick(*s); // clicks count from the first second on
    }
    void ok() { drive(PressOk(*s)); }
    void skip() { drive(PressSkip(*s)); }
    TaskFormat format() const { return s->current().format; }

    /// Answers the current task, right or with mistakes; OK follows where the format needs it.
    void answer(bool right) {
        // Whatever was shuffled when the task was served is looked up in the record, so the
        // answers below hold for any order of items.
        TaskRecord& task = s->current();
        const int n = task.itemCount;
        switch (task.format) {
        case TaskFormat::SingleChoice:
            for (int i = 1; i <= n; ++i) {
                if (windowIsRight(task, i) == right) {
                    ASSERT_TRUE(ClickChoiceWindow(*s, i).accepted);
                    break;
                }
            }
            break;
        case TaskFormat::MultipleChoice:
        case TaskFormat::MultipleChoiceCounted: {
            // A wrong answer marks the first right window and the first wrong one. With two right
            // options that is one missed and one mark too many: the training test counts 3 points
            // for it and 2 errors.
            bool wrongMarked = false;
            int rightMarked = 0;
            for (int i = 1; i <= n; ++i) {
                const bool r = windowIsRight(task, i);
                if (r && (right || rightMarked == 0)) {
                    ClickChoiceWindow(*s, i);
                    ++rightMarked;
                } else if (!r && !right && !wrongMarked) {
                    ClickChoiceWindow(*s, i);
                    wrongMarked = true;
                }
            }
            break;
        }
        case TaskFormat::DirectEntry:
            ASSERT_TRUE(TypeEntryText(*s, 1, right ? cp("Київ") : cp("Львів")));
            break;
        case TaskFormat::Sequence:
            // Sorts by clicks: if place i does not hold its key text, the item is sought further
            // on and brought there by clicking it and then place i. From 3, 1, 2 this gives 1, 3,
            // 2 and then 1, 2, 3. For a wrong answer nothing is clicked.
            for (int i = 1; i <= n && right; ++i) {
                for (int j = i + 1; j <= n && task.options[at(i)] != task.keyTexts[at(i)]; ++j) {
                    if (task.options[at(j)] == task.keyTexts[at(i)]) {
                        ClickSequenceWindow(*s, j);
                        ClickSequenceWindow(*s, i);
                    }
                }
            }
            break;
        case TaskFormat::Matching:
            // The task has three right items for two left ones, so n - 1 is the number of letters
            // to choose. The letter belongs to the row where the wanted text now stands.
            for (int c = 1; c <= n - 1; ++c) {
                const int want = right ? c : n - c; // wrong: the two items swap their letters
                for (int r = 1; r <= n; ++r) {
                    if (task.rightItems[at(r)] == task.keyTexts[at(want)])
                        ChooseMatchingLetter(*s, c, matchingDisplayLetter(r));
                }
            }
            break;
        case TaskFormat::Restoration:
            for (int g = 1; g <= 2; ++g) {
                const std::uint8_t expected = s->restoration.gaps[at(g)].symbol;
                // A wrong answer spoils the first gap alone: S is given where 2 is expected, and
                // the second gap gets its 4. The recorded answer is then S4, with one error.
                const std::uint8_t given = right || g == 2 ? expected : 'S';
                const SymbolInput input = ClickSymbolKey(*s, SymbolKeyKind::Palette, given);
                ASSERT_TRUE(input.verdict.accepted) << "gap " << g;
                // In Hint mode a wrong symbol makes the right one blink. The blinking is run to
                // its end first, then the hinted symbol is entered and judged.
                if (input.after.startBlink) {
                    for (int t = 0; t < kHintBlinkCounts; ++t)
                        HintBlinkTick(*s);
                    ClickSymbolKey(*s, SymbolKeyKind::Palette, expected); // the hinted symbol
                    drive(answerTimer());
                    // The judged symbol may have been the last one; the pointer is then past gap 2
                    // and there is nothing left to enter.
                    if (s->restoration.currentGap > 2) break;
                    continue;
                }
                drive(input.after.effects);
            }
            break;
        case TaskFormat::Completion: {
            // The first gap is filled correctly in both cases, so a wrong answer costs the one
            // point of the second gap.
            const std::string first = task.keyTexts[1], second = right ? task.keyTexts[2] : "river";
            ASSERT_TRUE(ChooseGapOption(*s, 1, first).accepted);
            EXPECT_FALSE(s->run.okArmed) << "OK waits for every gap";
            const InputChange last = ChooseGapOption(*s, 2, second);
            ASSERT_TRUE(last.accepted);
            EXPECT_EQ(last.effects.ok, OkPicture::Armed);
            break;
        }
        }
        // Pressed after every format. An answer already judged during the input, as in a
        // restoration, does not depend on it.
        ok();
    }

    int done() const {
        int count = 0;
        for (int p = 1; p <= kTasks; ++p)
            count += s->run.done[at(p)] ? 1 : 0;
        return count;
    }
    std::string record(int p) const { return s->tasks[p].answerRecord; }
    /// score120 and grade of the live run.
    std::pair<int, int> graded() {
        // The score must be computed first, because the grade is given the run and the settings
        // but not the score.
        const int score = ComputeScore120(s->run, s->tasks, s->settings, ScoreIndexing::Live);
        return {score, ComputeGrade(s->run, s->settings)};
    }
    // The reason of the latest message or task shown; while the run simply moves from task to task
    // it is None.
    EndReason lastEnd() const { return shown.empty() ? EndReason::None : shown.back().reason; }

    static constexpr int kTasks = 8;
    std::unique_ptr<Session> s = std::make_unique<Session>();
    fs::path m_root;
    // These four lists grow over the whole test and are not cleared between runs or attempts, so
    // the tests mostly look at their last entry.
    std::vector<std::string> sounds;
    std::vector<QuestionShow> shown;
    std::vector<Presentation> presentations;
    std::vector<Verdict> verdicts;
};

} // namespace

// In the trace below U stands for the points counted and E for the errors among them.
TEST_F(RunWalkthrough, TrainingWithRegistrationRightWrongAndSkipped) {
    TestSettings settings;
    settings.personification = true;
    open(WorkMode::Training, settings);

    // The first OK asks for the card; a name of four characters lets the run start.
    drive(PressOk(*s));
    ASSERT_EQ(presentations.back().kind, PresentationKind::RegistrationCard);
    EXPECT_EQ(shown.back().kind, QuestionShow::Kind::RegistrationPrompt);
    EXPECT_EQ(sounds.back(), "see");
    SetTypedName(s->run, cp("Ана"));
    drive(PressOk(*s));
    EXPECT_FALSE(s->run.running) << "three characters are not enough";
    SetTypedName(s->run, cp("Іван"));
    // The name now has four characters, so this OK starts the run and the tick after it makes
    // clicks count.
    start();
    ASSERT_TRUE(s->run.running);
    EXPECT_EQ(sounds.back(), "Home");

    answer(true); // 1 SingleChoice: U 1, E 0
    EXPECT_EQ(record(1), "A");
    answer(false); // 2 MultipleChoice: U 3, E 2
    EXPECT_EQ(s->run.countedPoints[2], 3);
    answer(true); // 3 DirectEntry: U 1
    EXPECT_EQ(cp1251ToUtf8(record(3)), "Київ");
    ASSERT_EQ(format(), TaskFormat::Sequence);
    EXPECT_TRUE(s->run.skipArmed);
    skip(); // 4 Sequence skipped: U 3, E 3
    // A skipped task loses all its points, here the 3 of the sequence.
    EXPECT_EQ(s->run.errorPoints[4], 3);
    answer(true); // 5 Matching: U 2
    EXPECT_EQ(record(5), "AB");
    answer(false); // 6 Restoration, one wrong symbol: U 2, E 1
    EXPECT_EQ(record(6), "S4");
    EXPECT_EQ(s->tasks[6].keyTexts[1], "S4");
    answer(false); // 7 Completion, one gap wrong: U 2, E 1
    EXPECT_EQ(record(7), "AB");
    answer(true); // 8 MultipleChoiceCounted: U 2
    EXPECT_EQ(record(8), "AB");

    EXPECT_EQ(lastEnd(), EndReason::Completed);
    EXPECT_EQ(sounds.back(), "test");
    // 1 + 3 + 1 + 3 + 2 + 2 + 2 + 2 = 16, one more than the test's 15 points because of the wrong
    // mark in task 2. The errors are 2 + 3 + 1 + 1 = 7.
    EXPECT_EQ(s->run.attemptedPoints, 16);
    EXPECT_EQ(s->run.errorTotal, 7);
    EXPECT_EQ(s->run.tasksReached, 8);
    EXPECT_FALSE(s->run.running);
    EXPECT_TRUE(s->endAnimationRunning);

    // 120 − (120 / 16) · 7 = 67.5, to the even neighbour 68; 12 · 68 / 120 = 6.8 gives 7.
    EXPECT_EQ(graded(), std::make_pair(68, 7));

    const FixResultsEffects fixed = FixResults(*s);
    EXPECT_TRUE(fixed.accepted);
    EXPECT_FALSE(FixResults(*s).accepted) << "the results are fixed once";
    EXPECT_TRUE(FinishGradeAnimation(*s).sendResult); // a pupil name is known: the result may be sent
    // The position goes back to 0 after the grade, and from there the skip button starts the
    // walk-through at task 1.
    EXPECT_EQ(s->run.position, 0);

    // "=>" now walks through the finished run.
    skip();
    EXPECT_TRUE(s->run.walkThrough);
    EXPECT_EQ(presentations.back().kind, PresentationKind::WalkThroughStep);
    EXPECT_EQ(presentations.back().position, 1);
    EXPECT_EQ(s->run.attemptedPoints, 16) << "the walk-through judges nothing";
}

// A hinted task is served again later, so the slots shift. After the first hint task 1 stands in
// slot 8; after the second the direct entry stands in slot 7, and the restoration has moved from
// slot 6 to slot 4.
TEST_F(RunWalkthrough, HintWithTwoHintsAndCorrections) {
    open(WorkMode::Hint, withoutCard());
    start();
    ASSERT_EQ(format(), TaskFormat::SingleChoice);
    HintShow hint = RequestHint(*s); // the first hint: SingleChoice goes to the end
    ASSERT_TRUE(hint.accepted);
    EXPECT_TRUE(hint.windowsShown[1] || hint.windowsShown[2] || hint.windowsShown[3]);
    EXPECT_TRUE(s->run.holdForOk);
    ok();
    EXPECT_EQ(s->run.elapsedSeconds, 1) << "the OK after a hint on the first task must not restart the run";
    ASSERT_EQ(format(), TaskFormat::MultipleChoice);
    EXPECT_EQ(s->tasks[8].format, TaskFormat::SingleChoice);
    answer(false); // a wrong pick: the run holds with the right ones shown
    EXPECT_TRUE(verdicts.back().holdForOk);
    // The wrong answer left the run holding on the same task; this OK ends the hold and brings the
    // next one.
    ok();
    ASSERT_EQ(format(), TaskFormat::DirectEntry);
    EXPECT_TRUE(s->run.awaitingOk);
    hint = RequestHint(*s); // the second hint: DirectEntry before the end
    ASSERT_TRUE(hint.accepted);
    EXPECT_EQ(cp1251ToUtf8(*hint.entryTexts[1]), "Київ");
    ok();
    EXPECT_EQ(s->tasks[7].format, TaskFormat::DirectEntry);
    answer(true); // Sequence
    EXPECT_FALSE(RequestHint(*s).accepted) << "a third hint is ignored";
    answer(false); // Matching: both letters wrong, shown, hold
    ok();
    ASSERT_EQ(format(), TaskFormat::Restoration);
    answer(false); // a wrong symbol blinks the hint; the hinted one is free
    // Slot 4 is the restoration after both moves. Only the wrong first symbol is charged; the
    // hinted one entered afterwards adds no error.
    EXPECT_EQ(s->run.errorPoints[4], 1);
    answer(true); // Completion
    answer(true); // MultipleChoiceCounted
    answer(true); // DirectEntry, served again
    ASSERT_EQ(format(), TaskFormat::SingleChoice);
    answer(true); // SingleChoice, served again
    EXPECT_EQ(lastEnd(), EndReason::Completed);
    EXPECT_EQ(s->run.hintsUsed, 2);
    EXPECT_EQ(s->run.attemptedPoints, 16);
    // 2 for the multiple choice, 2 for the matching and 1 for the restoration. The hints
    // themselves cost nothing here, as both tasks are answered correctly when they return.
    EXPECT_EQ(s->run.errorTotal, 5);
    EXPECT_EQ(s->run.tasksReached, 8);
    EXPECT_EQ(s->tasks[8].answerRecord, "A");
    // 120 − (120 / 16) · 5 = 82.5 → 82; 8.2 → 8.
    EXPECT_EQ(graded(), std::make_pair(82, 8));
}

// The limit is one minute. Tasks 1 to 3 are jumped over, 4 to 6 are answered, and the time ends
// the run before 7 and 8.
TEST_F(RunWalkthrough, ControlWorkJumpsAndRunsOutOfTime) {
    open(WorkMode::ControlWork, withoutCard(1));
    start();
    const auto jump = JumpToTask(*s, 4, jumpGapSeconds(TransitionEffect::None), false);
    ASSERT_TRUE(jump);
    drive(*jump);
    ASSERT_EQ(format(), TaskFormat::Sequence);
    // No tick lies between the two jumps, so the run's clock has not moved.
    EXPECT_FALSE(JumpToTask(*s, 5, 1, false)) << "one second has not passed since the last jump";
    answer(true);
    EXPECT_EQ(verdicts.back().windows[1].shade, Shade::None) << "control work colours nothing";
    answer(true); // Matching
    ASSERT_EQ(format(), TaskFormat::Restoration);
    std::vector<int> warned;
    // Stops at 57 of the 60 seconds with the restoration still open. Warnings are collected over
    // all ticks, so a petal warned twice would also show up in the comparison.
    while (s->run.elapsedSeconds < 57) {
        const ClockTickEffects tick = ClockTick(*s);
        warned.insert(warned.end(), tick.timeWarningPetals.begin(), tick.timeWarningPetals.end());
    }
    EXPECT_EQ(warned, (std::vector<int>{1, 2, 3, 7, 8})); // not done, not current
    answer(true);                                         // the answer still counts; then time is up
    EXPECT_EQ(lastEnd(), EndReason::Time);
    EXPECT_EQ(sounds.back(), "time");
    EXPECT_TRUE(s->run.timedOut);
    // Three tasks were answered: 4, 5 and 6. Those lost when the time ran out do not count as
    // reached.
    EXPECT_EQ(s->run.tasksReached, 3);
    // Tasks 1, 2, 3, 7 and 8 (1 + 2 + 1 + 2 + 2 points) are lost in full.
    EXPECT_EQ(s->run.attemptedPoints, 3 + 2 + 2 + 8);
    EXPECT_EQ(s->run.errorTotal, 8);
    EXPECT_EQ(s->run.errorPoints[2], 2);
    EXPECT_FALSE(s->run.clockRunning);
    // Each point carries 120 / 15 = 8: 120 − 8 · 8 = 56; 12 · 56 / 120 = 5.6 → 6.
    EXPECT_EQ(graded(), std::make_pair(56, 6));
    // A second end message does not score the unanswered tasks again.
    drive(ShowNextOrFinish(*s, s->run.position));
    EXPECT_EQ(s->run.errorTotal, 8);
}

TEST_F(RunWalkthrough, MonitoringSkipsAndIsInterrupted) {
    open(WorkMode::Monitoring, withoutCard());
    const char letterBefore = s->monitoringLetter;
    start();
    skip(); // SingleChoice: 1 lost
    skip(); // MultipleChoice: its 2 points lost
    EXPECT_TRUE(s->tasks[2].answerRecord.empty());
    // 1 + 2 points count as attempted and as lost, since a skip gives up the task in full.
    EXPECT_EQ(s->run.attemptedPoints, 3);
    EXPECT_EQ(s->run.errorTotal, 3);
    EXPECT_EQ(s->run.errorPoints[2], 2);
    EXPECT_FALSE(s->run.skipArmed) << "no skip for direct entry";
    skip();
    EXPECT_EQ(format(), TaskFormat::DirectEntry) << "the skip is ignored there";
    answer(true);
    drive(StopRun(*s));
    EXPECT_EQ(lastEnd(), EndReason::Interrupted);
    EXPECT_EQ(sounds.back(), "Break");
    // An interrupted run has no valid error total, and -1 says so. The 3 errors counted before are
    // overwritten.
    EXPECT_EQ(s->run.errorTotal, -1);
    EXPECT_FALSE(s->testLoaded);
    EXPECT_FALSE(s->run.modeSignActive);
    EXPECT_FALSE(FixResults(*s).accepted) << "an interrupted run is not written";
    (void)letterBefore;
    EXPECT_GE(s->monitoringLetter, 'A');
    EXPECT_LE(s->monitoringLetter, 'X');
}

// One wrong answer ends an attempt. The restart begins the tasks anew but keeps the clock and the
// attempt number.
TEST_F(RunWalkthrough, CreditFailsAnAttemptAndRestarts) {
    open(WorkMode::Credit, withoutCard());
    EXPECT_EQ(s->run.creditAttempt, 1);
    start();
    answer(true);  // SingleChoice
    answer(false); // MultipleChoice: the attempt fails
    EXPECT_EQ(lastEnd(), EndReason::CreditFailed);
    EXPECT_EQ(sounds.back(), "Return");
    ASSERT_TRUE(presentations.back().creditFailed);
    EXPECT_EQ(s->run.position, 0);
    EXPECT_EQ(s->run.creditAttempt, 2);
    // Task 1 was passed; the task that failed the attempt is not counted.
    EXPECT_EQ(s->run.tasksReached, 1);
    EXPECT_TRUE(s->run.clockRunning) << "the clock keeps running";
    EXPECT_FALSE(s->run.awaitingOk);
    const int elapsed = s->run.elapsedSeconds;
    // Two ticks are needed: right after the end screen OK is not yet offered, and an OK pressed
    // then would not restart the run.
    ClockTick(*s);
    ClockTick(*s);
    EXPECT_TRUE(s->run.awaitingOk) << "OK is offered a second after the end screen";

    drive(PressOk(*s)); // the restart reads the test file again
    EXPECT_TRUE(s->run.running);
    // The first attempt counted 1 + 3 = 4 points and 2 errors, which leaves 2 as the best so far.
    EXPECT_EQ(s->run.creditBest, 4 - 2);
    // The time of the failed attempt stays on the clock, so a restart does not win time back.
    EXPECT_GT(s->run.elapsedSeconds, elapsed);
    EXPECT_EQ(s->run.position, 1);
    EXPECT_EQ(s->run.attemptedPoints, 0);
    EXPECT_TRUE(s->tasks[1].answerRecord.empty());
    // All eight tasks must be right: a single error would fail this attempt as well.
    for (int p = 1; p <= kTasks; ++p)
        answer(true);
    EXPECT_EQ(lastEnd(), EndReason::Completed);
    EXPECT_EQ(s->run.attemptedPoints, 15);
    EXPECT_EQ(s->run.errorTotal, 0);
    EXPECT_EQ(s->run.tasksReached, 8);
    ASSERT_TRUE(FixResults(*s).accepted);
    // The full 15 points replace the 2 of the first attempt.
    EXPECT_EQ(s->run.creditBest, 15);
    // The second attempt finished: 120 − 120 / 8 = 105; 10.5 → 10.
    EXPECT_EQ(graded(), std::make_pair(105, 10));
    EXPECT_FALSE(FinishGradeAnimation(*s).sendResult) << "Credit results are not sent";
}

// The restart reads the test file again, so a file deleted between the attempts must stop the run
// with a message instead of leaving it half started.
TEST_F(RunWalkthrough, CreditRestartWhoseTestFileVanishedStopsWithItsMessage) {
    open(WorkMode::Credit, withoutCard());
    start();
    answer(false);
    // Lets the failed attempt's end screen reach the point where OK is accepted.
    ClockTick(*s);
    ClockTick(*s);
    fs::remove(m_root / "Base_M" / "Set" / "Test" / "test.txt");
    // The two steps are called by hand instead of through drive(), which would consume the effects
    // of StartRun before the message in them could be checked.
    const RunEffects pressed = PressOk(*s);
    ASSERT_TRUE(pressed.startRunNextTick);
    const RunEffects restart = StartRun(*s);
    EXPECT_EQ(cp1251ToUtf8(restart.loadMessage), "Нема даних");
    EXPECT_FALSE(s->run.running);
    EXPECT_FALSE(s->testLoaded);
    // The clock was kept running through the failed attempt, so it has to be stopped explicitly
    // when no new attempt follows.
    EXPECT_EQ(restart.clock, ClockChange::Stop);
}
