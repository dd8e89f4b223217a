/*
 * Checks the writer and the reader of interactive result files against a hand-made fixture and
 * against each other. A run is laid out in served order, encoded to bytes and parsed back into
 * slots numbered by composed order, where texts, answers and error counts are compared. Other
 * cases cut the bytes, replace one line or repeat a task number and expect the status Damaged with
 * a reason. The loaded test's points must be in the table before parsing, because an unanswered
 * task is charged with them.
 */
#include "ResultTestSupport.h"

#include "platform/DataFile.h"
#include "results/Grading.h"
#include "results/InteractiveResultFile.h"
#include "results/ResultWriter.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

const fs::path kData = fs::path(ZNANNIA_TEST_DATA) / "results";

// Counts CR LF pairs, so a lone CR or LF adds nothing. Testing i + 1 against the size keeps an
// empty string from wrapping size() - 1 to a huge bound.
int lineCount(const std::string& bytes) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++n;
    return n;
}

/// The state of the two-task Training run that make_fixtures.py writes as Y507.rez.
struct FixtureRun {
    RunState run;
    std::unique_ptr<TaskTable> table = std::make_unique<TaskTable>();
    ResultState result;
};

// Fills the slots in served order: the index is the position and servedOrder the composed number,
// so position 1 holds composed task 2 and position 2 holds composed task 1. done is set for
// position 1 alone, which leaves the matching task unanswered.
FixtureRun fixtureRun() {
    FixtureRun f;
    RunState& run = f.run;
    TaskTable& table = *f.table;
    run.mode = 1;
    run.taskCount = 2;
    run.tasksReached = 2;
    run.done[1] = true;
    run.attemptedPoints = 5;
    run.creditBest = 1;
    // The sum of the error points set below: 1 at position 1 and 2 at position 2.
    run.errorTotal = 3;
    run.elapsedSeconds = 125;
    run.pupilName = cp("Петренко Олена ");
    f.result.shownName = "Y507";
    f.result.shuffled = true;
    f.result.date = "05.09.24";
    f.result.time = "08:03:01";
    TaskRecord& single = table[1];
    single.servedOrder = 2;
    single.question = cp("Столиця України?");
    single.answerRecord = "2";
    single.itemCount = 3;
    single.options[1] = cp("Львів");
    single.options[2] = cp("Київ");
    single.options[3] = cp("Одеса");
    run.wrongPicks[1] = 1;
    run.errorPoints[1] = 1;
    run.answerCodes[1][1] = '0';
    run.answerCodes[1][2] = '1';
    run.answerCodes[1][3] = '0';
    TaskRecord& matching = table[2];
    matching.servedOrder = 1;
    matching.format = TaskFormat::Matching;
    matching.question = cp("Пари");
    matching.itemCount = 3;
    matching.options[1] = "Fe";
    matching.options[2] = "Cu";
    matching.rightItems[1] = cp("залізо");
    matching.rightItems[2] = cp("мідь");
    matching.rightItems[3] = "--";
    run.errorPoints[2] = 2;
    // Matching codes are raw byte values, unlike the '0' and '1' characters of the choice task. 13
    // is also the CR byte, which must not end the line when it is read back.
    run.answerCodes[2][1] = 13;
    run.answerCodes[2][2] = 14;
    return f;
}

class StoredRun : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so the folder object is not shared
    // between tests.
    ProgramFolder m_folder{"stored-run"};
};

} // namespace

// Compares whole files, so a mistake made alike in the writer and the reader, which a round trip
// would hide, still shows here.
TEST(InteractiveFile, LayoutMatchesTheHandMadeFixture) {
    const FixtureRun f = fixtureRun();
    EXPECT_EQ(encodeInteractiveFile(f.run, *f.table, f.result), readFileBytes(kData / "Y507.rez"));
}

TEST(InteractiveFile, ReadsTheFixtureIntoComposedSlots) {
    RunState run;
    auto table = std::make_unique<TaskTable>();
    ResultState result;
    (*table)[1].points = 2; // the loaded test: task 1 (the matching task) has 2 points
    (*table)[2].points = 1;
    // Runs after the points are set and has to leave them in place: the reader needs them for the
    // unanswered task.
    clearForStoredRun(run, *table, result);
    const StoredRunRead read =
        parseInteractiveFile(*readFileBytes(kData / "Y507.rez"), run, *table, result, false);
    ASSERT_EQ(read.status, StoredRunStatus::Read) << read.detail << " line " << read.line;
    EXPECT_EQ(result.shownName, "Y507");
    EXPECT_EQ(run.workMode(), WorkMode::Training);
    EXPECT_EQ(run.pupilName, cp("Петренко Олена ")); // the interactive file keeps the blank
    EXPECT_EQ(result.storedReached, 2);
    // servedOrder does not move with the task records: entry p still names the composed task that
    // was served p-th, while the record itself now sits in the slot of its composed number.
    EXPECT_EQ((*table)[1].servedOrder, 2);
    EXPECT_EQ((*table)[2].servedOrder, 1);
    // Slot 2 holds composed task 2, the single-choice task served first.
    EXPECT_EQ((*table)[2].question, cp("Столиця України?"));
    EXPECT_EQ(run.answerCodes[2][2], '1');
    // Slot 1 holds the matching task: its codes include 13, its extra item is "--".
    const TaskRecord& matching = (*table)[1];
    EXPECT_EQ(matching.itemCount, 3);
    EXPECT_TRUE(matching.noExtraRightItem);
    EXPECT_EQ(matching.rightItems[1], cp("залізо"));
    EXPECT_EQ(matching.rightItems[3], "--");
    EXPECT_EQ(run.answerCodes[1][1], 13);
    EXPECT_EQ(run.answerCodes[1][2], 14);
    // Position 2 was not answered: its task (composed 1) lost its points.
    EXPECT_EQ(run.errorPoints[1], 2);
    EXPECT_EQ(run.errorPoints[2], 1);
}

TEST_F(StoredRun, RoundTripOfEveryFormatInServedAndComposedOrder) {
    auto written = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
    finishRun(*written);
    const std::string bytes = encodeInteractiveFile(written->run, written->tasks, storedState());

    for (const bool composedOrder : {false, true}) {
        // Opened as mode 1, Training, so the ControlWork expected below has to come from the
        // stored bytes.
        auto read = openedSession(m_folder, 1);
        ResultState result;
        clearForStoredRun(read->run, read->tasks, result);
        const StoredRunRead outcome =
            parseInteractiveFile(bytes, read->run, read->tasks, result, composedOrder);
        ASSERT_EQ(outcome.status, StoredRunStatus::Read) << outcome.detail << " line " << outcome.line;
        EXPECT_EQ(read->run.workMode(), WorkMode::ControlWork);
        EXPECT_EQ(read->run.tasksReached, 8); // N for a run with task records
        // The count written in the file is kept apart from run.tasksReached: seven tasks were
        // reached out of eight, and both figures must survive the reading.
        EXPECT_EQ(result.storedReached, 7);
        EXPECT_EQ(result.date, "05.09.24");
        EXPECT_TRUE(result.shuffled);
        EXPECT_EQ(read->run.attemptedPoints, written->run.attemptedPoints);
        // Served order keeps the stored sequence in servedOrder; composed order replaces it with 1
        // to 8. The task records land in the same slots either way, so the comparison below is
        // shared by both passes.
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(read->tasks[p].servedOrder, composedOrder ? p : kServed[p]) << p;
        for (int p = 1; p <= 8; ++p) {
            // Position p of the written run corresponds to slot q of the read one; i and j below
            // index the run's arrays in the same two ways.
            const int q = kServed[p];
            const TaskRecord& before = written->tasks[p];
            const TaskRecord& after = read->tasks[q];
            const auto i = static_cast<std::size_t>(p), j = static_cast<std::size_t>(q);
            SCOPED_TRACE("format " + std::to_string(static_cast<int>(before.format)));
            EXPECT_EQ(after.format, before.format);
            EXPECT_EQ(after.question, before.question);
            EXPECT_EQ(after.answerRecord, before.answerRecord);
            EXPECT_EQ(read->run.wrongPicks[j], written->run.wrongPicks[i]);
            // For the unanswered position the reader charges the full points of the loaded test's
            // task, so the written error count is not what is expected there.
            const int expectedErrors = p == kUnanswered ? read->tasks[q].points : written->run.errorPoints[i];
            EXPECT_EQ(read->run.errorPoints[j], expectedErrors);
            EXPECT_EQ(after.itemCount, before.itemCount);
            switch (before.format) {
            case TaskFormat::SingleChoice:
            case TaskFormat::MultipleChoice:
            case TaskFormat::MultipleChoiceCounted:
                for (int k = 1; k <= before.itemCount; ++k) {
                    EXPECT_EQ(after.options[k], before.options[k]);
                    EXPECT_EQ(read->run.answerCodes[j][k], written->run.answerCodes[i][k]);
                }
                EXPECT_EQ(read->run.countedPoints[j], written->run.countedPoints[i]);
                break;
            case TaskFormat::DirectEntry:
                EXPECT_EQ(after.options[2], before.options[2]);
                EXPECT_EQ(after.rightItems[2], cp("два"));
                break;
            case TaskFormat::Sequence: // the pupil's arrangement comes back as the options
                EXPECT_EQ(after.options[1], "c");
                EXPECT_EQ(after.options[3], "b");
                break;
            case TaskFormat::Matching:
                EXPECT_EQ(after.noExtraRightItem, before.noExtraRightItem);
                for (int k = 1; k <= before.itemCount; ++k)
                    EXPECT_EQ(after.rightItems[k], before.rightItems[k]);
                EXPECT_EQ(read->run.answerCodes[j][1], 13);
                break;
            case TaskFormat::Restoration:
                EXPECT_EQ(after.options[2], before.options[2]);
                EXPECT_EQ(after.keyTexts[1], before.keyTexts[1]);
                break;
            case TaskFormat::Completion:
                EXPECT_EQ(after.gapCount, 2);
                EXPECT_EQ(after.rightItems[1], cp("чую"));
                EXPECT_EQ(after.rightItems[2], " "); // an empty choice is stored as one blank
                break;
            }
        }
    }
}

TEST_F(StoredRun, HintAndCreditFilesHoldTheHeaderOnly) {
    for (const WorkMode mode : {WorkMode::Hint, WorkMode::Credit}) {
        auto s = openedSession(m_folder, static_cast<std::int32_t>(mode));
        finishRun(*s);
        s->run.creditAttempt = mode == WorkMode::Credit ? 3 : 0;
        const std::string bytes = encodeInteractiveFile(s->run, s->tasks, storedState());
        // The header is 15 lines long. This matches the damaged-file cases, where index 15 is the
        // first line of the first task record.
        EXPECT_EQ(lineCount(bytes), 15);
        ResultState result;
        auto read = openedSession(m_folder, 1);
        clearForStoredRun(read->run, read->tasks, result);
        ASSERT_EQ(parseInteractiveFile(bytes, read->run, read->tasks, result, true).status,
                  StoredRunStatus::Read);
        EXPECT_EQ(read->run.tasksReached, 7); // as stored
        EXPECT_EQ(read->run.creditAttempt, s->run.creditAttempt);
        // With no task records to give an order, slot 3 is expected to name task 3 in the
        // composed-order reading.
        EXPECT_EQ(read->tasks[3].servedOrder, 3);
    }
}

TEST_F(StoredRun, AStoredModeAboveFourIsWrittenAsMonitoring) {
    auto s = openedSession(m_folder, 7);
    finishRun(*s);
    const std::string bytes = encodeInteractiveFile(s->run, s->tasks, storedState());
    // Offset 6 begins the second line, as the first takes six bytes with its CR LF. The mode is
    // stored there as the raw byte 4, not as the digit "4"; the explicit length 3 fixes how many
    // bytes are compared.
    EXPECT_EQ(bytes.substr(6, 3), std::string("\x04\r\n", 3));
}

TEST_F(StoredRun, ACutOrDamagedFileIsReportedAndKeepsWhatWasRead) {
    auto s = openedSession(m_folder, 2);
    finishRun(*s);
    const std::string bytes = encodeInteractiveFile(s->run, s->tasks, storedState());
    // Every cut before the last line end ends inside a record.
    const auto opened = openedSession(m_folder, 1);
    // Stops short of size - 2 and size - 1, which would lose no more than the final line end: of
    // 100 bytes the longest cut tried is 97. Adding 2 on the left avoids unsigned wrap-around.
    for (std::size_t length = 0; length + 2 < bytes.size(); ++length) {
        // A copy of the one opened session gives each cut the same start, so values read from a
        // shorter cut cannot carry over.
        auto read = std::make_unique<Session>(*opened);
        ResultState result;
        clearForStoredRun(read->run, read->tasks, result);
        const StoredRunRead outcome =
            parseInteractiveFile(bytes.substr(0, length), read->run, read->tasks, result, false);
        ASSERT_EQ(outcome.status, StoredRunStatus::Damaged) << length;
        ASSERT_FALSE(outcome.detail.empty());
    }

    // Rebuilds the file with the line at index replaced and parses it into a fresh copy of the
    // session. The other lines are passed on as read, so the reported damage comes from the
    // replaced one.
    const auto damaged = [&](std::string line, std::size_t index) {
        LineReader reader(bytes);
        LineWriter out;
        for (std::size_t i = 0; auto next = reader.readLine(); ++i)
            out.line(i == index ? line : *next);
        auto read = std::make_unique<Session>(*opened);
        ResultState result;
        clearForStoredRun(read->run, read->tasks, result);
        return parseInteractiveFile(out.take(), read->run, read->tasks, result, false);
    };
    struct Case {
        const char* what;
        std::string line;
        std::size_t index;
        int expectedLine;
        const char* detail; // UTF-8, the file's bytes in it too
    };
    // The run has eight tasks, so "9" is the smallest value above the range both for the reached
    // count and for a composed number. Indexes up to 9 lie in the header, those from 15 in the
    // first task record.
    const Case cases[] = {
        {"task count above 50", "51", 2, 3, "непридатне значення «кількість завдань»: \"51\""},
        {"no number of attempted points", utf8ToCp1251("х"), 5, 6,
         "непридатне значення «бали спробуваних завдань»: \"х\""},
        {"composed number outside 1..N", "9", 15, 16, "непридатне значення «номер завдання в тесті»: \"9\""},
        {"format code 8", "8", 16, 17, "непридатне значення «формат завдання»: \"8\""},
        // Counts no run can make: reading stops there, so no figure passes 100 % or the scale.
        {"reached task count above N", "9", 3, 4, "непридатне значення «кількість пройдених завдань»: \"9\""},
        {"negative attempted points", "-3", 5, 6, "непридатне значення «бали спробуваних завдань»: \"-3\""},
        {"negative Credit attempt", "-1", 6, 7, "непридатне значення «спроба заліку»: \"-1\""},
        {"error total above attempted points", "1000000", 8, 9, "непридатне значення «сума помилок»: \"1000000\""},
        {"error total below the stop mark", "-2", 8, 9, "непридатне значення «сума помилок»: \"-2\""},
        {"negative elapsed time", "-1", 9, 10, "непридатне значення «витрачений час»: \"-1\""},
        {"negative wrong picks", "-1", 18, 19, "непридатне значення «хибні вибори»: \"-1\""},
        {"negative error points", "-5", 19, 20, "непридатне значення «бали помилок»: \"-5\""},
    };
    for (const Case& c : cases) {
        const StoredRunRead outcome = damaged(c.line, c.index);
        EXPECT_EQ(outcome.status, StoredRunStatus::Damaged) << c.what;
        EXPECT_EQ(outcome.line, c.expectedLine) << c.what << ": " << outcome.detail;
        EXPECT_EQ(outcome.detail, c.detail) << c.what;
    }
}

TEST_F(StoredRun, ATaskStoredTwiceIsDamage) {
    FixtureRun f = fixtureRun();
    // Position 1 already carries composed task 2, so the second record claims the same slot.
    // Accepting it would overwrite the first task and leave slot 1 without a record.
    f.table->slots[2].servedOrder = 2;
    RunState run;
    auto table = std::make_unique<TaskTable>();
    ResultState result;
    const auto outcome =
        parseInteractiveFile(encodeInteractiveFile(f.run, *f.table, f.result), run, *table, result, false);
    EXPECT_EQ(outcome.status, StoredRunStatus::Damaged);
    EXPECT_EQ(outcome.detail, "завдання 2 записане двічі");
}

TEST_F(StoredRun, CodeLinesMayHoldLineEndBytes) {
    FixtureRun f = fixtureRun();
    // Together the two codes form CR LF, the same bytes as a line end. A reader that looked for
    // the first CR LF would take the codes as an empty line and read the following lines shifted.
    f.run.answerCodes[2][1] = '\r';
    f.run.answerCodes[2][2] = '\n';
    RunState run;
    auto table = std::make_unique<TaskTable>();
    ResultState result;
    const auto outcome =
        parseInteractiveFile(encodeInteractiveFile(f.run, *f.table, f.result), run, *table, result, false);
    ASSERT_EQ(outcome.status, StoredRunStatus::Read) << outcome.detail;
    // Written at position 2, the matching task has composed number 1, hence slot 1 here.
    EXPECT_EQ(run.answerCodes[1][1], '\r');
    EXPECT_EQ(run.answerCodes[1][2], '\n');
    EXPECT_EQ((*table)[1].rightItems[3], "--");
}

TEST_F(StoredRun, ARestorationTaskKeepsAnItemCountAboveThirteen) {
    // A palette of 18 keys over a base count of 2: the guessing divisor of the "Оптимальна"
    // setting is 20 in the run and must be 20 in its review too.
    RunState run;
    run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
    run.taskCount = 1;
    run.tasksReached = 1;
    run.done[1] = true;
    run.attemptedPoints = 4;
    run.errorTotal = 1;
    run.creditBest = 1;
    run.errorPoints[1] = 1;
    run.wrongPicks[1] = 3;
    auto table = std::make_unique<TaskTable>();
    TaskRecord& task = (*table)[1];
    task.format = TaskFormat::Restoration;
    task.servedOrder = 1;
    task.points = 4;
    task.itemCount = 20;
    task.options[2] = std::string(181, 'x');
    task.keyTexts[1] = "abcd";
    TestSettings settings;
    settings.guessProbability = static_cast<std::int32_t>(GuessProbability::Optimal);
    // One task worth 120 over 4 points makes 30 a point: 120 - 30 - 3 * 30 / 20 = 85.5, which
    // nearest takes to 86. With the item count cut to 13 the result would be 83, so the comparison
    // below notices a lost count.
    const int live = ComputeScore120(run, *table, settings, ScoreIndexing::Live);

    RunState read;
    // Gets the same 4 points as the written task before parsing, since the review score divides by
    // them.
    auto readTable = std::make_unique<TaskTable>();
    (*readTable)[1].points = 4;
    ResultState result;
    const StoredRunRead outcome = parseInteractiveFile(encodeInteractiveFile(run, *table, storedState()),
                                                       read, *readTable, result, false);
    ASSERT_EQ(outcome.status, StoredRunStatus::Read) << outcome.detail;
    EXPECT_EQ((*readTable)[1].itemCount, 20);
    // With a single task, live and review indexing use the same slot, so equality here depends on
    // the counts and the divisor read back.
    EXPECT_EQ(ComputeScore120(read, *readTable, settings, ScoreIndexing::Review), live);
}

TEST_F(StoredRun, ReadResultFileFindsTheFileWhateverItsCaseAndReportsAMissingOne) {
    auto s = openedSession(m_folder, 1);
    // Stored with an upper-case extension, so on a case-sensitive file system an exact match on
    // ".rez" would miss it.
    writeFile(m_folder.testFolder() / "Y507.REZ", *readFileBytes(kData / "Y507.rez"));
    s->settings.reviewInComposedOrder = true;
    ResultState result;
    // The file on disk has no "&" in its name; the lookup has to succeed for a name given with
    // this prefix.
    StoredRunRead read = ReadResultFile(*s, result, "&Y507");
    ASSERT_EQ(read.status, StoredRunStatus::Read) << read.detail;
    EXPECT_TRUE(result.storedRunShown);
    EXPECT_EQ(s->tasks[1].servedOrder, 1); // sorted for the composed-order review
    EXPECT_EQ(s->tasks[2].servedOrder, 2);
    EXPECT_EQ(s->run.errorPoints[1], s->tasks[1].points); // the not-answered mark stays on task 1

    // Reuses the session and result of the successful reading, so the checks below show that a
    // failed opening also removes the earlier run instead of leaving it on show.
    read = ReadResultFile(*s, result, "Y999");
    EXPECT_EQ(read.status, StoredRunStatus::CannotOpen);
    EXPECT_EQ(cp1251ToUtf8(storedRunMessage(read)), "Ошибка доступа ");
    EXPECT_EQ(s->run.taskCount, 0); // the cleared state
    EXPECT_EQ(s->tasks[1].question, "");
    EXPECT_GT(s->tasks[1].points, 0); // the loaded test's points stay
}
