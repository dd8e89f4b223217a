// The run journal: scripted runs in every mode journaled step by step, their records as a table;
// a crash after every record (the session dropped, a fresh one resuming from the journal) ends in
// the same result file as the run without a crash; a torn last record is left out; damaged,
// foreign, empty and written journals are sorted out; the clock of a resumed run.
#include "run/RunJournal.h"
#include "ComposedTasks.h"

#include "config/TestSettingsFile.h"
#include "content/TestComposer.h"
#include "platform/Cp1251.h"
#include "results/Grading.h"
#include "results/InteractiveResultFile.h"
#include "run/Evaluation.h"
#include "run/InterruptedRuns.h"
#include "run/OpenTest.h"
#include "run/RunFlow.h"
#include "run/ServingOrder.h"
#include "run/formats/choice/ChoiceFormat.h"
#include "run/formats/matching/MatchingFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

using namespace znannia;

using znannia::test::capitalEntry;
using znannia::test::composedChoice;
using znannia::test::ironAndCopperMatching;

namespace {

namespace fs = std::filesystem;
using E = JournalEvent;

// Given to FindTestJournals in place of thisHostName(), it makes this machine look like a stranger
// to its own journal. The test that uses it needs a name that differs from the real host name.
constexpr const char* kHost = "klas-3";
// Must equal the number of tasks sixTasks() returns: the settings are written for this many,
// OpenTest is expected to report this many, and a finished run stands at kTasks + 1.
constexpr int kTasks = 6;
// A fixed start for the session's own wall clock, so that a record's wall time can be foretold:
// kStartWall plus the elapsed seconds.
constexpr std::int64_t kStartWall = 1'800'000'000;

// The literals here are UTF-8, while task texts, the test's title and pupil data go into the
// program as CP1251. Folder and set names stay UTF-8 and must not pass through this.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

/// Single and multiple choice, direct entry and matching: 1 + 2 + 1 + 2 + 1 + 1 = 8 points.
std::vector<ComposedTask> sixTasks() {
    std::vector<ComposedTask> tasks;
    tasks.push_back(composedChoice(TaskFormat::SingleChoice, {"H2O", "CO2", "NaCl"}, {1}));
    tasks.push_back(composedChoice(TaskFormat::MultipleChoice, {"Fe", "Cu", "Na", "K"}, {3, 4}));
    tasks.push_back(capitalEntry());
    tasks.push_back(ironAndCopperMatching());
    tasks.push_back(composedChoice(TaskFormat::SingleChoice, {"1", "2"}, {2}));
    tasks.push_back(composedChoice(TaskFormat::SingleChoice, {"a", "b", "c"}, {3}));
    return tasks;
}

/// A program folder with the test "Хімія" of six tasks in the set "Набір".
class ProgramFolder {
  public:
    // Composes the test file first and writes the settings beside it, so that a session can open
    // the test as soon as the object exists. The folder is deleted with the object, so sessions
    // over it must end earlier.
    ProgramFolder(const std::string& name, WorkMode mode, TestSettings settings) {
        // The process id keeps test processes running side by side out of each other's folders.
        // The remove_all that follows clears what an earlier process with the same id may have
        // left.
        m_root = fs::temp_directory_path() / ("znannia-journal-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(testFolder());
        Random random;
        // A pinned generator composes the same test for the same tasks. The crash test needs this,
        // because it compares result files that come from separately composed folders.
        random.pin(3);
        const ComposeResult composed = composeTestFile(cp("Хімія"), sixTasks(), InstallSettings{}, random);
        EXPECT_TRUE(composed.ok) << composed.error;
        // The stream is a temporary, so the file is closed at the end of this statement and is
        // complete before anything reads it. Binary mode keeps the composed bytes as they are.
        std::ofstream(testFolder() / "test.txt", std::ios::binary) << composed.bytes;
        settings.workMode = static_cast<int>(mode);
        // With the registration card off, the first OK starts the run at once; the session fills
        // in the pupil's name and class itself.
        settings.personification = false;
        // A script that names no intervals gets one that covers all the tasks, 1 to 6.
        if (settings.intervals.empty()) settings.intervals = {{1, kTasks}};
        EXPECT_TRUE(WriteTestSettings(testFolder(), settings, kTasks, InstallSettings{}).ok);
    }
    // The error_code overload keeps a failed deletion from throwing out of a destructor, which
    // would end the whole test program.
    ~ProgramFolder() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    const fs::path& root() const { return m_root; }
    fs::path testFolder() const { return m_root / "Base_M" / "Набір" / "Хімія"; }

  private:
    fs::path m_root;
};

/// One session of the program over a program folder, journaled as the main window journals it:
/// every step's effects go to the journal before they are applied; a clock tick records the clock.
class JournaledSession {
  public:
    // Opens the test but does not start the run. The journal takes its time through the callback,
    // which reads wall at the moment of the call, so a test can move the clock between records.
    explicit JournaledSession(const ProgramFolder& folder)
        : m_folder(folder), journal([this] { return wall; }) {
        s->programFolder = folder.root();
        s->package.currentSet = "Набір";
        // Each session starts from the same pinned draw, so the reference run and the runs that
        // crash open the test in the same way and their result files can be compared.
        s->random.pin(11);
        const OpenTestEffects opened = OpenTest(*s, "Хімія");
        EXPECT_EQ(opened.count, kTasks);
        s->run.pupilName = cp("Петренко Іван");
        s->run.pupilClass = cp("10-Б");
    }

    /// What the window does with effects: the journal first, then timers and transitions.
    void drive(RunEffects fx) {
        // Effects lead to further effects, so the loop follows the chain until nothing is left to
        // do. The limit of 100 turns makes an endless chain fail the test instead of hanging it.
        for (int guard = 0; guard < 100; ++guard) {
            record(fx.journal);
            // One follow-up is taken per turn, and its effects replace fx. The order of the three
            // checks therefore matters: whatever else the old fx asked for is dropped once a
            // branch is taken.
            if (fx.startRunNextTick) {
                fx = StartRun(*s);
                continue;
            }
            // The answer timer fires at once instead of after a wait. Of the verdict, the
            // follow-up effects alone are needed here.
            if (fx.startAnswerTimer) {
                fx = EvaluateAnswer(*s).next;
                continue;
            }
            if (fx.question) {
                const Presentation p = PrepareTaskPresentation(*s);
                fx = p.effects;
                continue;
            }
            return;
        }
        FAIL() << "the run never settles";
    }
    // Called for a step without an event too, since drive passes on whatever the effects carry. A
    // failed write is reported with its error text but does not stop the script.
    void record(JournalEvent event) {
        const FileOutcome kept = journal.Record(*s, event);
        EXPECT_TRUE(kept) << kept.error;
        if (event != E::None) events.push_back(event);
    }

    // Moves the wall clock and the run's clock together by one second. The clock is recorded after
    // ClockTick, so the record holds the new elapsed time: the first tick of a run records 1, not
    // 0.
    void tick() {
        wall += 1;
        const ClockTickEffects e = ClockTick(*s);
        EXPECT_TRUE(journal.RecordClock(*s));
        // ClockTick merely reports that OK may be offered; setting the flag is left to the window,
        // and here to this helper. The credit script waits two seconds before its restart for this
        // reason.
        if (e.armOk) s->run.okArmed = true;
    }
    void ok() { drive(PressOk(*s)); }
    // Leaves the run at task 1 with one second elapsed, which is why every script's journal begins
    // with a start record followed by a clock record.
    void start() {
        ok();
        tick(); // answers count from the clock's first second on
    }
    void skip() { drive(PressSkip(*s)); }
    // The assertion leaves this helper alone, not the test that called it: after a refused hint
    // the script goes on, already marked as failed.
    void hint() {
        const HintShow h = RequestHint(*s);
        ASSERT_TRUE(h.accepted);
        drive(h.effects);
    }
    void jump(int n) {
        // The 1 is the least number of seconds between two jumps. A refused jump comes back empty,
        // so the result must be checked before it is driven.
        const auto fx = JumpToTask(*s, n, 1, false);
        ASSERT_TRUE(fx) << "jump to " << n;
        drive(*fx);
    }

    /// Answers the task at the position, right or wrong, and presses OK.
    void answer(bool right) {
        // The record is read as it is served, after any shuffling, so the branches below look up
        // what is right in it and do not rely on the order in sixTasks().
        TaskRecord& task = s->current();
        const int n = task.itemCount;
        switch (task.format) {
        case TaskFormat::SingleChoice:
            // Takes the first window whose rightness matches the wish and stops, as a single
            // choice has room for one pick.
            for (int i = 1; i <= n; ++i) {
                if (windowIsRight(task, i) == right) {
                    ASSERT_TRUE(ClickChoiceWindow(*s, i).accepted);
                    break;
                }
            }
            break;
        case TaskFormat::MultipleChoice:
            // A wrong answer marks all the wrong windows and none of the right ones: for Fe, Cu,
            // Na, K with Na and K right, it marks Fe and Cu.
            for (int i = 1; i <= n; ++i)
                if (windowIsRight(task, i) == right) ClickChoiceWindow(*s, i);
            break;
        case TaskFormat::DirectEntry:
            // Puts the typed text straight into the record and marks the answer complete, without
            // going through the entry format's own typing function. Both are needed: the text is
            // what gets judged, the flag says that there is an answer.
            task.rightItems[1] = right ? cp("Київ") : cp("Львів");
            s->run.answerComplete = true;
            break;
        case TaskFormat::Matching:
            // The matching task has n = 3 right items for two left ones, so c runs over 1 and 2. A
            // wrong answer asks for n - c: item 1 gets the letter of key 2 and item 2 that of key
            // 1.
            for (int c = 1; c <= n - 1; ++c) {
                const int want = right ? c : n - c;
                // The right column may be shuffled, so the wanted key text is searched for among
                // the shown items, and the letter of the row where it stands is chosen.
                for (int r = 1; r <= n; ++r)
                    if (task.rightItems[static_cast<std::size_t>(r)] ==
                        task.keyTexts[static_cast<std::size_t>(want)])
                        ChooseMatchingLetter(*s, c, matchingDisplayLetter(r));
            }
            break;
        default:
            FAIL() << "no answer for this format";
        }
        // Judges the answer. If the run then holds with the result on display, it stays on this
        // task, and the script needs a separate ok step to move on.
        ok();
    }

    /// The run's result file as the writer would make it.
    std::string resultFile() {
        // The score must come before the grade, which is worked out from the run and the settings
        // alone. Both have to be in place before the run is encoded.
        ComputeScore120(s->run, s->tasks, s->settings, ScoreIndexing::Live);
        ComputeGrade(s->run, s->settings);
        ResultState result;
        result.shownName = s->resultName;
        // Date and time are fixed so that two result files differ only if the runs differ.
        result.date = "21.12.26";
        result.time = "09:30:00";
        result.shuffled = s->settings.sorting;
        return encodeInteractiveFile(s->run, s->tasks, result);
    }

    // Follows the session's current result name, so after a resume it points at the continued
    // journal only if the name was taken over from the interrupted run.
    fs::path journalPath() const { return m_folder.testFolder() / runJournalFileName(s->resultName); }
    // Reads the file anew at each call, so a test can look at the journal between steps. A missing
    // file is replayed as empty bytes instead of throwing.
    JournalReplay replay() const { return ReplayJournal(readFileBytes(journalPath()).value_or("")); }

    // A reference: the folder must outlive the session.
    const ProgramFolder& m_folder;
    std::int64_t wall = kStartWall;
    // On the heap because a session is large: one task record alone takes nearly 8 KB, and it
    // holds a whole array of them.
    std::unique_ptr<Session> s = std::make_unique<Session>();
    // Its clock callback captures this, so a session object has to stay where it was built.
    // Declared after wall and s, the journal is destroyed before them.
    RunJournal journal;
    std::vector<JournalEvent> events;
};

/// A scripted run: its steps, each a name and what the pupil does.
struct Script {
    // Serves as part of the folder name and as the parameter's test name, so it must consist of
    // letters and digits.
    const char* name;
    WorkMode mode;
    TestSettings settings;
    // The step names are more than labels: the crash test compares the next one with "ok" to tell
    // whether it would merely end a hold that the resume has already ended.
    std::vector<std::pair<const char*, std::function<void(JournaledSession&)>>> steps;
};

// The delay switch holds the run after each answer until the next OK. That is why the training
// script follows its answers with an ok step while the credit script does not.
TestSettings sortedWithDelay() {
    TestSettings s;
    s.sorting = true;
    s.delayAfterTask = true;
    return s;
}

// The order counts: the table test takes the first script by index, and the crash test addresses
// all three by the numbers 0 to 2.
std::vector<Script> scripts() {
    const auto right = [](JournaledSession& j) { j.answer(true); };
    const auto wrong = [](JournaledSession& j) { j.answer(false); };
    const auto ok = [](JournaledSession& j) { j.ok(); };
    // Builds a step that lets n seconds pass. The inner lambda copies n, as it runs long after
    // this call has returned.
    const auto seconds = [](int n) {
        return [n](JournaledSession& j) {
            for (int i = 0; i < n; ++i)
                j.tick();
        };
    };
    return {
        {"training",
         WorkMode::Training,
         sortedWithDelay(),
         {{"start", [](JournaledSession& j) { j.start(); }},
          {"right", right},
          {"ok", ok},
          {"clock", seconds(3)},
          {"jump", [](JournaledSession& j) { j.jump(kTasks); }},
          {"wrong", wrong},
          {"ok", ok},
          {"skip", [](JournaledSession& j) { j.skip(); }},
          {"right", right},
          {"ok", ok},
          {"clock", seconds(2)},
          {"wrong", wrong},
          {"ok", ok},
          {"right", right},
          {"ok", ok}}},
        {"hint",
         WorkMode::Hint,
         TestSettings{},
         {{"start", [](JournaledSession& j) { j.start(); }},
          {"hint", [](JournaledSession& j) { j.hint(); }},
          {"ok", ok},
          {"wrong", wrong}, // the correct answer is shown and the run holds
          {"ok", ok},
          {"hint", [](JournaledSession& j) { j.hint(); }},
          {"ok", ok},
          {"clock", seconds(4)},
          {"right", right},
          {"right", right},
          {"right", right},
          {"right", right},
          {"right", right}}},
        {"credit",
         WorkMode::Credit,
         TestSettings{},
         {{"start", [](JournaledSession& j) { j.start(); }},
          {"right", right},
          {"wrong", wrong}, // the attempt fails
          {"clock", seconds(2)},
          {"restart", ok},
          {"right", right},
          {"right", right},
          {"right", right},
          {"clock", seconds(1)},
          {"right", right},
          {"right", right},
          {"right", right}}},
    };
}

} // namespace

// The 15 steps give 19 records: start writes two (the start and its first second), the two clock
// steps write three and two, and the other twelve steps write one each.
TEST(RunJournal, AScriptedRunsRecordsAsATable) {
    const Script training = scripts()[0];
    ProgramFolder folder("table", training.mode, training.settings);
    JournaledSession j(folder);
    for (const auto& [name, step] : training.steps)
        step(j);
    const JournalReplay replay = j.replay();
    ASSERT_EQ(replay.status, JournalStatus::Usable) << replay.problem;
    EXPECT_FALSE(replay.tornTail);

    struct Row {
        JournalStep::Kind kind;
        JournalEvent event;
        int position;
        int elapsed;
    };
    using K = JournalStep::Kind;
    // clang-format off
    const std::vector<Row> expected = {
        {K::Start, E::Start,  1, 0},
        {K::Clock, E::None,   1, 1},
        {K::Step,  E::Answer, 1, 1}, // held by the delay switch
        {K::Step,  E::Show,   2, 1},
        {K::Clock, E::None,   2, 2}, {K::Clock, E::None, 2, 3}, {K::Clock, E::None, 2, 4},
        {K::Step,  E::Jump,   6, 4},
        {K::Step,  E::Answer, 6, 4},
        {K::Step,  E::Show,   2, 4}, // back to the task jumped over
        {K::Step,  E::Skip,   3, 4}, // a skip moves on at once
        {K::Step,  E::Answer, 3, 4},
        {K::Step,  E::Show,   4, 4},
        {K::Clock, E::None,   4, 5}, {K::Clock, E::None, 4, 6},
        {K::Step,  E::Answer, 4, 6},
        {K::Step,  E::Show,   5, 6},
        {K::Step,  E::Answer, 5, 6},
        {K::Step,  E::Finish, 7, 6}, // the last task passed: the results wait for the click
    };
    // clang-format on
    const std::vector<JournalStep>& steps = replay.run.steps;
    // Stops the test on a different count, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, expected[i].kind) << "record " << i + 1;
        EXPECT_EQ(steps[i].event, expected[i].event) << "record " << i + 1;
        EXPECT_EQ(steps[i].position, expected[i].position) << "record " << i + 1;
        EXPECT_EQ(steps[i].elapsedSeconds, expected[i].elapsed) << "record " << i + 1;
        // Holds because tick() moves both clocks by one: the jump at 4 elapsed seconds is recorded
        // at kStartWall + 4.
        EXPECT_EQ(steps[i].wallSeconds, kStartWall + expected[i].elapsed) << "record " << i + 1;
    }
    // The start holds every slot; a step only the slots it changed.
    EXPECT_EQ(steps[0].slotsChanged, kTaskSlots + 1);
    // Record 3 is the first answer, which touches task 1 at most. A larger number would mean that
    // steps write slots they did not change.
    EXPECT_LE(steps[2].slotsChanged, 1);

    // The replayed run is the session's run: answers, served order, figures, pupil, name.
    const JournaledRun& run = replay.run;
    // Finished means that the position has passed the last task: 7 in a test of six.
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(run.tasksDone(), kTasks);
    EXPECT_EQ(run.run.position, j.s->run.position);
    EXPECT_EQ(run.run.errorPoints, j.s->run.errorPoints);
    EXPECT_EQ(run.run.answerCodes, j.s->run.answerCodes);
    EXPECT_EQ(run.run.done, j.s->run.done);
    EXPECT_EQ(run.tasks, j.s->tasks);
    EXPECT_EQ(run.settings, j.s->settings);
    EXPECT_EQ(run.resultName, j.s->resultName);
    EXPECT_EQ(run.run.pupilName, cp("Петренко Іван"));
    // The host and the test's name are what later decides whether a journal found in a folder
    // belongs to this machine and this test.
    EXPECT_EQ(run.origin.host, thisHostName());
    EXPECT_EQ(run.origin.testName, "Хімія");
    EXPECT_EQ(run.startedWall, kStartWall);
    EXPECT_TRUE(j.journalPath().filename().string().ends_with(".jrn"));
}

TEST(RunJournal, TheTaskRecordAndTheRunStateAreJournaledWhole) {
    // The journal writes every field of these by name: a field added to them must be added to
    // run/RunJournal.cpp too, and then these sizes here.
    EXPECT_EQ(sizeof(TaskRecord), 7968u) << "a new field of TaskRecord is not journaled";
    // The sizes depend on how the standard library lays out strings and containers, so another
    // toolchain can change them without any new field.
    EXPECT_EQ(sizeof(RunState), 2768u) << "a new field of RunState is not journaled";
    EXPECT_EQ(sizeof(TestSettings), 544u) << "a new setting is not journaled";

    // Every field of a record, odd values everywhere, comes back as it was.
    ProgramFolder folder("fields", WorkMode::Training, TestSettings{});
    JournaledSession j(folder);
    j.start();
    // Slot 2 is filled by hand with values no real task would have; the program's own flow is not
    // run on it afterwards, since that could overwrite them before they are recorded.
    TaskRecord& t = j.s->tasks[2];
    t.question = "q";
    t.correctCount = 3;
    // Each array gets a prefix or a base number of its own, so two fields swapped in writing or
    // reading would show up as a difference.
    for (std::size_t i = 0; i < t.options.size(); ++i) {
        t.options[i] = "o" + std::to_string(i);
        t.optionLetters[i] = static_cast<std::uint8_t>(200 + i);
        t.rightItems[i] = "r" + std::to_string(i);
        t.rightLetters[i] = static_cast<std::uint8_t>(100 + i);
        t.keyTexts[i] = "k" + std::to_string(i);
        for (std::size_t g = 0; g < t.variants[i].size(); ++g) {
            // Number and place both enter the text: item 1, variant 3 gives 23. A mix-up of the
            // two indices would therefore be noticed.
            t.variants[i][g] = std::to_string(i * 20 + g);
            t.variantLetters[i][g] = static_cast<std::uint8_t>(i + g);
        }
    }
    t.variantCounts = {1, 2, 3, 4};
    t.gapCount = 7;
    t.gapOptionCount = 9;
    t.noExtraRightItem = true;
    t.answerRecord = cp("відповідь");
    RunState& r = j.s->run;
    r.marks[2] = {true, false, true};
    r.answerCodes[2][13] = 19;
    // A negative number checks that the sign survives the journal.
    r.countedPoints[2] = -4;
    r.windowFlags[2] = true;
    r.score120 = 77;
    // Recorded directly instead of through drive, so exactly the values set above are compared
    // with what the replay returns.
    j.record(E::Answer);
    const JournalReplay replay = j.replay();
    ASSERT_EQ(replay.status, JournalStatus::Usable) << replay.problem;
    EXPECT_EQ(replay.run.tasks, j.s->tasks);
    EXPECT_EQ(replay.run.run, j.s->run);
}

class ResumeAfterACrash : public ::testing::TestWithParam<int> {};

// The whole run gives the reference. Then, for each step of the script, a new folder is run up to
// that step, abandoned, resumed by a second session and played to its end.
TEST_P(ResumeAfterACrash, AfterEveryStepTheResumedRunEndsAsTheRunWithoutACrash) {
    const Script script = scripts()[static_cast<std::size_t>(GetParam())];
    std::string reference;
    {
        ProgramFolder folder(std::string(script.name) + "-whole", script.mode, script.settings);
        JournaledSession whole(folder);
        for (const auto& [name, step] : script.steps)
            step(whole);
        // Results can be fixed for a completed run, so this also proves that the script really
        // reaches its end.
        ASSERT_TRUE(FixResults(*whole.s).accepted);
        reference = whole.resultFile();
    }
    // Includes a crash after the last step. Nothing is left to play then, and the resumed session
    // must already stand at the finished run.
    for (std::size_t crashAfter = 0; crashAfter < script.steps.size(); ++crashAfter) {
        SCOPED_TRACE(std::string(script.name) + ": crash after step " + std::to_string(crashAfter + 1) +
                     " (" + script.steps[crashAfter].first + ")");
        ProgramFolder folder(std::string(script.name) + "-crash", script.mode, script.settings);
        std::size_t next = crashAfter + 1;
        {
            JournaledSession first(folder);
            for (std::size_t i = 0; i <= crashAfter; ++i)
                script.steps[i].second(first);
            // A result or a hint on display when the program ended: the resumed run moves on as
            // the OK that ends the hold would have moved it.
            if (first.s->run.holdForOk && next < script.steps.size() &&
                script.steps[next].first == std::string("ok"))
                ++next;
            // Lets go of the file as well: a journal still held by its session would be found as
            // in use and not offered for resuming.
            first.journal.Release(); // the process ends here: the journal stays as it was written
        }
        // A fresh program finds the run and resumes it.
        JournaledSession second(folder);
        std::vector<std::string> reports;
        // The journal is found by searching the folder, as a fresh program would have to, and not
        // by the first session's path.
        const std::vector<InterruptedRun> found = SortOutInterruptedRuns(
            FindTestJournals(folder.root(), "Набір", "Хімія", thisHostName()), reports);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(reports.empty());
        const InterruptedRun& run = found.front();
        ASSERT_EQ(run.state, InterruptedRun::State::Resumable);
        second.wall = run.replay.run.lastWall + 600; // ten minutes later
        // The false says that the clock stood still while the program was down, so the ten minutes
        // do not count and the elapsed time stays that of the reference. Continue must follow
        // before drive, so that the next records go into the same journal.
        const RunEffects resumed = ResumeRun(*second.s, run.replay.run, {second.wall, false});
        ASSERT_TRUE(second.journal.Continue(run.journal, run.replay));
        second.drive(resumed);
        for (std::size_t i = next; i < script.steps.size(); ++i)
            script.steps[i].second(second);
        ASSERT_TRUE(FixResults(*second.s).accepted);
        EXPECT_EQ(second.resultFile(), reference);
        // The journal goes on whole: a second crash now would resume the same finished run.
        const JournalReplay again = second.replay();
        EXPECT_EQ(again.status, JournalStatus::Usable) << again.problem;
        EXPECT_TRUE(again.run.finished());
    }
}

// The numbers are indices into scripts(); a script added there needs its index here, or it is not
// run.
INSTANTIATE_TEST_SUITE_P(EveryMode, ResumeAfterACrash, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(scripts()[static_cast<std::size_t>(info.param)].name);
                         });

// Takes the replay after the first answer as the state to fall back to, then damages the record of
// the second answer in three ways. Without the delay switch an answer writes one record, so
// exactly one is lost.
TEST(RunJournal, ATornLastRecordIsLeftOutAndClearedWhenTheRunGoesOn) {
    ProgramFolder folder("torn", WorkMode::Training, TestSettings{});
    JournaledSession j(folder);
    j.start();
    j.answer(true);
    const JournalReplay before = j.replay();
    j.answer(false);
    j.journal.Release();
    const std::string longer = readFileBytes(j.journalPath()).value();
    // The end is taken from the replay and not from the file's size, because what matters is where
    // the last whole record ends.
    const std::size_t end = j.replay().wholeBytes;
    ASSERT_GT(end, before.wholeBytes);
    // The power went while the last record was written: the end of it never reached the disk.
    for (const std::size_t lost : {std::size_t{1}, std::size_t{5}, (end - before.wholeBytes) / 2}) {
        // Starts from the undamaged bytes each time, so the three losses do not add up.
        std::string cut = longer;
        // The lost bytes become zeros while the file keeps its length, so the replay cannot
        // recognise the torn record by a short file.
        std::fill(cut.begin() + static_cast<std::ptrdiff_t>(end - lost),
                  cut.begin() + static_cast<std::ptrdiff_t>(end), '\0');
        std::ofstream(j.journalPath(), std::ios::binary | std::ios::trunc) << cut;
        const JournalReplay torn = j.replay();
        ASSERT_EQ(torn.status, JournalStatus::Usable) << torn.problem;
        EXPECT_TRUE(torn.tornTail) << lost;
        // The torn record is dropped as a whole: the whole bytes end where they ended before it
        // was written.
        EXPECT_EQ(torn.wholeBytes, before.wholeBytes) << lost;
        EXPECT_EQ(torn.run.steps.size(), before.run.steps.size()) << lost;
        EXPECT_EQ(torn.run.run, before.run.run) << lost;
    }
    // Resumed, the torn record is cleared before the next one follows.
    JournaledSession second(folder);
    // The file still holds the last cut, with half of the final record zeroed.
    const JournalReplay torn = j.replay();
    const RunEffects resumed = ResumeRun(*second.s, torn.run, {kStartWall, false});
    ASSERT_TRUE(second.journal.Continue(j.journalPath(), torn));
    second.drive(resumed);
    const JournalReplay after = second.replay();
    EXPECT_EQ(after.status, JournalStatus::Usable) << after.problem;
    EXPECT_FALSE(after.tornTail);
    // One more than before the torn answer: resuming shows the task again, and that is recorded.
    // The torn record itself does not count.
    EXPECT_EQ(after.run.steps.size(), before.run.steps.size() + 1);
}

// Each row spoils a good journal in one way and checks the state found, whether a report is made
// and what becomes of the file on disk.
TEST(RunJournal, JournalsThatCannotResumeAreSortedOut) {
    struct Row {
        const char* name;
        std::function<void(const fs::path& journal, const fs::path& testFolder)> spoil;
        InterruptedRun::State state;
        const char* keptAs; // the file afterwards: "" removed, else the name's ending
        bool reported;
    };
    const auto flipMiddle = [](const fs::path& journal, const fs::path&) {
        std::string bytes = readFileBytes(journal).value();
        // The start record holds every task slot and so fills the first part of the file; a third
        // of the way in lies inside it. XOR with a nonzero number is certain to change the byte.
        bytes[ReplayJournal(bytes).wholeBytes / 3] ^= 0x5A; // inside the start record, more records after it
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto otherProgram = [](const fs::path& journal, const fs::path&) {
        // The record is framed correctly, so the file is not taken for damaged; its content is
        // what gives it away as foreign.
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << frameRecord("\x01\x05hello\x01");
    };
    const auto changedTest = [](const fs::path&, const fs::path& test) {
        // Two bytes at the end of the test file are enough: the run was made over other contents,
        // and its journal no longer fits them.
        std::ofstream(test / "test.txt", std::ios::binary | std::ios::app) << "\r\n";
    };
    const auto written = [](const fs::path& journal, const fs::path& test) {
        // A result file with the journal's own stem means that the run was finished and written,
        // so the journal has done its duty.
        std::ofstream(test / (journal.stem().string() + ".rez")) << "Y";
    };
    const auto empty = [](const fs::path& journal, const fs::path&) {
        // Six bytes do not make up one whole record, so there is no start to resume from and
        // nothing worth reporting.
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << frameRecord("start").substr(0, 6);
    };
    const std::vector<Row> rows = {
        {"whole", {}, InterruptedRun::State::Resumable, ".jrn", false},
        {"a byte changed in the middle", flipMiddle, InterruptedRun::State::Damaged, ".jrn.damaged", true},
        {"another program's file", otherProgram, InterruptedRun::State::Foreign, ".jrn.foreign", true},
        {"the test changed since", changedTest, InterruptedRun::State::Foreign, ".jrn.foreign", true},
        {"the results were written", written, InterruptedRun::State::Written, "", false},
        {"only a torn start", empty, InterruptedRun::State::Empty, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder("sorted", WorkMode::Training, TestSettings{});
        fs::path journal;
        {
            JournaledSession j(folder);
            j.start();
            j.answer(true);
            j.answer(false);
            j.journal.Release();
            journal = j.journalPath();
        }
        // The untouched row has no function, and calling an empty std::function would throw.
        if (row.spoil) row.spoil(journal, folder.testFolder());
        std::vector<std::string> reports;
        const std::vector<InterruptedRun> found =
            FindTestJournals(folder.root(), "Набір", "Хімія", thisHostName());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].state, row.state);
        // Finding has settled the state without touching the files; sorting out is the step that
        // renames or removes them and fills the reports.
        const std::vector<InterruptedRun> resumable = SortOutInterruptedRuns(found, reports);
        EXPECT_EQ(resumable.size(), row.state == InterruptedRun::State::Resumable ? 1u : 0u);
        ASSERT_EQ(reports.size(), row.reported ? 1u : 0u);
        if (row.reported) {
            EXPECT_NE(reports[0].find("Прогін із нього не продовжено"), std::string::npos) << reports[0];
            // The file name must be followed by a dot, as it is in a kept name such as
            // x.jrn.damaged.
            EXPECT_NE(reports[0].find(std::string(journal.filename().string()) + "."), std::string::npos)
                << reports[0];
        }
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder.testFolder())) {
            const std::string name = entry.path().filename().string();
            // Matches the journal under its old name and under a new one. For a removed journal
            // the ending is empty and fits any name, so the count of zero below is what proves the
            // removal.
            if (name.starts_with(journal.stem().string() + ".jrn")) {
                ++files;
                EXPECT_TRUE(name.ends_with(row.keptAs)) << name;
            }
        }
        EXPECT_EQ(files, std::string(row.keptAs).empty() ? 0 : 1);
    }
}

TEST(RunJournal, AnotherMachinesJournalAndOneBeingWrittenAreLeftAlone) {
    ProgramFolder folder("alone", WorkMode::Training, TestSettings{});
    JournaledSession j(folder);
    j.start();
    j.answer(true);
    // Open now, here: in use.
    auto found = FindTestJournals(folder.root(), "Набір", "Хімія", thisHostName());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].state, InterruptedRun::State::InUse);
    j.journal.Release();
    // A shared test folder: the journal another machine writes is not this machine's to resume.
    found = FindTestJournals(folder.root(), "Набір", "Хімія", kHost);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].state, InterruptedRun::State::OtherMachine);
    std::vector<std::string> reports;
    EXPECT_TRUE(SortOutInterruptedRuns(found, reports).empty());
    EXPECT_TRUE(fs::exists(j.journalPath()));
    // At start-up every test of every set is searched.
    EXPECT_EQ(FindInterruptedRuns(folder.root(), thisHostName()).size(), 1u);
}

// The run is left at 5 elapsed seconds. A clock that stood still resumes at 5, a minute down gives
// 5 + 60 = 65, and an hour passes the limit of 30 minutes and stops one second beyond it, at 1801.
TEST(RunJournal, TheResumedClockStandsOrRunsAsTheInstallationSays) {
    struct Row {
        const char* name;
        bool ranWhileDown;
        std::int64_t downSeconds;
        int elapsed;
        EndReason shown; // None: the task comes again
    };
    const Row rows[] = {
        {"the clock stood still", false, 3600, 5, EndReason::None},
        {"a minute down counts", true, 60, 65, EndReason::None},
        {"the time ran out meanwhile", true, 3600, 30 * 60 + 1, EndReason::Time},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder("clock", WorkMode::Training, TestSettings{});
        JournalReplay replay;
        {
            JournaledSession j(folder);
            j.start();
            j.answer(true);
            // Four ticks after the one in start() make the 5 seconds checked below.
            for (int i = 0; i < 4; ++i)
                j.tick();
            j.journal.Release();
            replay = j.replay();
        }
        ASSERT_EQ(replay.run.run.elapsedSeconds, 5);
        JournaledSession second(folder);
        // The return time is set relative to the last recorded moment, so the time spent down is
        // exactly the row's number. The effects are examined and not driven, and the second
        // session opens no journal.
        const RunEffects fx =
            ResumeRun(*second.s, replay.run, {replay.run.lastWall + row.downSeconds, row.ranWhileDown});
        EXPECT_EQ(second.s->run.elapsedSeconds, row.elapsed);
        ASSERT_TRUE(fx.question);
        EXPECT_EQ(fx.question->reason, row.shown);
        if (row.shown == EndReason::None) {
            // Task 1 was answered before the interruption and is not shown again; the run goes on
            // with task 2.
            EXPECT_EQ(fx.question->position, 2);
            EXPECT_EQ(fx.clock, ClockChange::Start);
        }
    }
}
