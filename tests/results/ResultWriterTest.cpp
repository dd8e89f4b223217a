/*
 * Runs finished test sessions through WriteRunResults and checks what lands on disk, in the
 * session and on the server link. A test opens a session, finishes a run, calls write() and then
 * decodes the files again, so writers and readers are checked against each other. The result
 * state, settings, clock and client live in the fixture, so a setting changed by one write is seen
 * by the next one in the same test. The last part covers ClearResults, which moves results into a
 * dated folder.
 */
#include "ResultTestSupport.h"

#include "config/ConfigTestSupport.h"

#include "content/TestPackage.h"
#include "platform/DataFile.h"
#include "results/GeneralResultFile.h"
#include "results/Grading.h"
#include "results/MonitorFile.h"
#include "results/ResultWriter.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

// The one-digit month, day, hour, minute and second make zero padding visible: the stored run must
// show "05.09.24" and "08:03:01", and the cleared folder "2024-09-05 08-03-01".
const LocalTime kWritten{2024, 9, 5, 8, 3, 1};

// Each test gets a fresh fixture, but within one test the members outlive the sessions. Loops that
// write several runs must therefore reset whatever should not carry over, above all
// m_decor.resultFile and the client's counters.
class WriteResults : public ::testing::Test {
  protected:
    // The session is passed by reference and changed by the write: afterwards its test is no
    // longer loaded, so each further run needs a session of its own.
    WriteOutcome write(Session& s) { return WriteRunResults(s, m_result, m_decor, m_clock, m_link); }
    std::optional<std::string> file(const fs::path& relative) const {
        return readFileBytes(m_folder.root() / relative);
    }
    fs::path testFile(const std::string& name) const { return m_folder.testFolder() / name; }
    // The general result file lives in REZULT under the program root, not beside the .rez and
    // Monitor.dm files of the test folder.
    fs::path generalFile(const std::string& name) const { return m_folder.root() / "REZULT" / name; }

    ProgramFolder m_folder{"writer"};
    ResultState m_result;
    DecorSettings m_decor;
    FixedClock m_clock{kWritten};
    // Must stay declared before m_link, which is constructed from it; members are initialised in
    // declaration order.
    RecordingClient m_client;
    ResultServerLink m_link{m_client};
};

} // namespace

TEST_F(WriteResults, ControlWorkRunGoesToEveryOutputInComposedOrder) {
    auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
    finishRun(*s);
    // Copied before the write, so the Monitor.dm counters are compared with the run as it was
    // served, whatever the write does to s->run.
    const RunState served = s->run;
    m_decor.sendToServer = true;
    m_decor.serverAddress = {"127", "0", "0", "1"};

    const WriteOutcome outcome = write(*s);
    // The streamed detail is evaluated only when the assertion fails, so failures[0] is not read
    // from an empty list on success.
    ASSERT_TRUE(outcome.ok()) << outcome.failures[0].detail;

    // The interactive file reads back as the stored run.
    auto review = openedSession(m_folder, 1);
    // A fresh state and a second session make sure the values checked below come from the file and
    // not from the run still in memory.
    ResultState stored;
    ASSERT_EQ(ReadResultFile(*review, stored, "k507").status, StoredRunStatus::Read);
    EXPECT_EQ(stored.date, "05.09.24");
    EXPECT_EQ(stored.time, "08:03:01");
    EXPECT_EQ(review->run.pupilName, cp("Петренко Олена ")); // written before the blank is dropped
    // The score is worked out again from the run and tasks just read, with the indexing used for
    // review, and has to match the one the writing session holds.
    ComputeScore120(review->run, review->tasks, review->settings, ScoreIndexing::Review);
    EXPECT_EQ(review->run.score120, s->run.score120);

    // Monitor.dm: 3N + 1 records, task t at record t.
    const auto monitor = decodeMonitorFile(*readFileBytes(testFile("Monitor.dm")), 8);
    ASSERT_EQ(monitor.runs.size(), 1u);
    // With 8 tasks, 3 * 8 + 1 = 25 records.
    EXPECT_EQ(readFileBytes(testFile("Monitor.dm"))->size(), 25u * kMonitorRecordSize);
    for (int p = 1; p <= 8; ++p) {
        // The run counts by serving place p, the file by task number; kServed[p] gives the task
        // that stood at place p.
        EXPECT_EQ(monitor.runs[0].counts.errorPoints[kServed[p]], served.errorPoints[p]);
        EXPECT_EQ(monitor.runs[0].counts.wrongPicks[kServed[p]], served.wrongPicks[p]);
    }
    EXPECT_EQ(monitor.runs[0].pupilName, cp("Петренко Олена "));

    // The general result file under the default name, 2N + 1 records.
    const std::string generalName = "k507_" + cp("Тест");
    // The write stores the default name it made back into the settings, in cp1251 bytes. On disk
    // the same name is looked up in UTF-8.
    EXPECT_EQ(m_decor.resultFile, generalName);
    const auto bytes = readFileBytes(generalFile("k507_Тест.Db"));
    ASSERT_TRUE(bytes);
    // One run of 8 tasks takes 2 * 8 + 1 = 17 records.
    EXPECT_EQ(bytes->size(), 17u * kGeneralRecordSize);
    const auto general = decodeGeneralResultFile(*bytes, s->install.resultShift);
    ASSERT_EQ(general.runs.size(), 1u);
    const GeneralResultRun& run = general.runs[0];
    // Here the trailing blank is gone, while the interactive file and Monitor.dm above still carry
    // it.
    EXPECT_EQ(run.pupilName, cp("Петренко Олена"));
    EXPECT_EQ(run.pupilClass, " -");
    EXPECT_EQ(run.mode, 2);
    EXPECT_TRUE(run.shuffled);
    EXPECT_EQ(run.institution, cp("ЗОШ12"));
    EXPECT_EQ(run.testName, cp("Тест"));
    EXPECT_EQ(run.percentCorrect, PercentCorrect(s->run));
    for (int t = 1; t <= 8; ++t)
        EXPECT_EQ(run.answers[static_cast<std::size_t>(t - 1)], "ans" + std::to_string(t));

    // Grading, the link opened for the send after the grade animation, and the test is closed.
    EXPECT_EQ(s->run.creditBest, 1);
    EXPECT_EQ(outcome.written,
              (std::vector<ResultOutput>{ResultOutput::InteractiveFile, ResultOutput::MonitorFile,
                                         ResultOutput::GeneralResultFile}));
    // No other file held the name k507, so the run kept it and there is no new name to show.
    EXPECT_FALSE(outcome.redrawnName);
    EXPECT_EQ(outcome.gradeShown, GradeShown(s->run, s->settings));
    EXPECT_EQ(outcome.gradeSound, GradeSoundName(s->run, s->settings));
    EXPECT_FALSE(outcome.creditBestShown);
    EXPECT_EQ(m_client.port, 62);
    EXPECT_EQ(m_client.host, "127.0.0.1");
    EXPECT_EQ(m_client.opens, 1);
    EXPECT_TRUE(m_client.sent.empty()); // the one message goes after the grade animation
    EXPECT_EQ(s->package.currentFolder, "c");
    EXPECT_FALSE(s->testLoaded);
    EXPECT_TRUE(s->resultsOnShow);
}

// Each row is a mode with or without a pupil name, followed by the outputs expected. The
// interactive file has no column because every row must write it. Leaving out the name in
// ControlWork or Monitoring drops the general file and the link but keeps Monitor.dm.
TEST_F(WriteResults, WhichOutputsEachModeWrites) {
    struct Case {
        WorkMode mode;
        bool pupil;
        bool monitor, general, opened;
    };
    const Case cases[] = {
        {WorkMode::Hint, true, false, false, true},        {WorkMode::Training, true, true, false, true},
        {WorkMode::ControlWork, true, true, true, true},   {WorkMode::ControlWork, false, true, false, false},
        {WorkMode::Credit, true, false, false, false},     {WorkMode::Monitoring, true, true, true, true},
        {WorkMode::Monitoring, false, true, false, false},
    };
    m_decor.sendToServer = true;
    for (const Case& c : cases) {
        // Mode and name flag share one number: a mode of value 2 with a pupil name is traced as
        // 21.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.pupil);
        // The rows share one folder and one client. Without this reset a Monitor.dm or journal
        // left by an earlier row would look like output of a mode that writes none.
        fs::remove_all(m_folder.root() / "REZULT");
        fs::remove(testFile("Monitor.dm"));
        m_decor.resultFile = "journal";
        m_client.sent.clear();
        m_client.opens = 0;
        auto s = openedSession(m_folder, static_cast<std::int32_t>(c.mode));
        finishRun(*s, c.pupil ? cp("Іван") : "");
        if (c.mode == WorkMode::Credit) s->run.creditAttempt = 2;
        const WriteOutcome outcome = write(*s);
        ASSERT_TRUE(outcome.ok());
        // The loop does not delete .rez files, so a later row may run under another name; the path
        // is built from the name really shown.
        EXPECT_TRUE(fs::exists(testFile(m_result.shownName + ".rez")));
        // Exactly one entry counts, so an output listed twice fails as well as a missing one.
        const auto wrote = [&](ResultOutput output) {
            return std::count(outcome.written.begin(), outcome.written.end(), output) == 1;
        };
        EXPECT_TRUE(wrote(ResultOutput::InteractiveFile));
        EXPECT_EQ(wrote(ResultOutput::MonitorFile), c.monitor);
        EXPECT_EQ(wrote(ResultOutput::GeneralResultFile), c.general);
        EXPECT_EQ(fs::exists(testFile("Monitor.dm")), c.monitor);
        EXPECT_EQ(fs::exists(generalFile("journal.Db")), c.general);
        EXPECT_EQ(m_client.opens, c.opened ? 1 : 0);
        EXPECT_TRUE(m_client.sent.empty());
        if (c.monitor && !c.pupil) {
            const auto monitor = decodeMonitorFile(*readFileBytes(testFile("Monitor.dm")), 8);
            // A run without a pupil name is entered in Monitor.dm under its result name.
            EXPECT_EQ(monitor.runs.at(0).pupilName, m_result.shownName);
        }
        EXPECT_EQ(outcome.creditBestShown, c.mode == WorkMode::Credit);
    }
}

TEST_F(WriteResults, ATakenNameIsDrawnAgainAndShown) {
    // The file has another extension on purpose: a name counts as taken even when no .rez file
    // holds it.
    writeFile(testFile("k507.txt"), "a file of another run");
    auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::Training));
    finishRun(*s);
    const WriteOutcome outcome = write(*s);
    ASSERT_TRUE(outcome.ok());
    ASSERT_TRUE(outcome.redrawnName);
    const std::string name = *outcome.redrawnName;
    EXPECT_NE(name, "k507");
    // A redraw for a taken name keeps the letter of the old one, unlike a draw from an empty name,
    // which in this same mode starts with 'Y'.
    EXPECT_EQ(name[0], 'k');
    EXPECT_EQ(m_result.shownName, name);
    EXPECT_TRUE(fs::exists(testFile(name + ".rez")));
    EXPECT_EQ(readFileBytes(testFile("k507.txt")), "a file of another run");
}

TEST_F(WriteResults, NoFreeNameWritesNoInteractiveFileButKeepsTheOthers) {
    // Takes all 899 names from k100 to k998. The write must then report a failure and not pick a
    // name outside this range or overwrite a file.
    for (int number = 100; number <= 998; ++number)
        writeFile(testFile("k" + std::to_string(number) + ".rez"), "old");
    auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::Training));
    finishRun(*s);
    const WriteOutcome outcome = write(*s);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].output, ResultOutput::InteractiveFile);
    EXPECT_EQ(readFileBytes(testFile("k507.rez")), "old");
    EXPECT_TRUE(fs::exists(testFile("Monitor.dm")));
    // Only outputs that succeeded are listed, and Training writes no general file even when all
    // goes well.
    EXPECT_EQ(outcome.written, std::vector<ResultOutput>{ResultOutput::MonitorFile});
}

TEST_F(WriteResults, ARefusedAppendLeavesTheOldBytesAndTheOtherFilesAreWritten) {
    const std::string old(5000, 'o');
    writeFile(testFile("Monitor.dm"), old);
    auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
    finishRun(*s);
    m_decor.resultFile = "journal";

    WriteOutcome outcome;
    {
        // The limit is 5000 + 100 = 5100 bytes, while the append would need 6100. The new .rez and
        // journal files start empty and fit below it. The block ends the limit before the checks
        // run.
        test::TinyFileSizeLimit limit(old.size() + 100); // Monitor.dm cannot take the run's 1100 bytes
        outcome = write(*s);
    }

    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].output, ResultOutput::MonitorFile);
    // The failure text is in cp1251 and is converted to compare with the UTF-8 literal.
    EXPECT_EQ(cp1251ToUtf8(resultFailureText(outcome.failures[0])), "Помилка запису файлу Monitor.dm");
    EXPECT_EQ(readFileBytes(testFile("Monitor.dm")), old);
    EXPECT_TRUE(fs::exists(testFile("k507.rez")));
    EXPECT_EQ(readFileBytes(generalFile("journal.Db"))->size(), 17u * kGeneralRecordSize);
}

TEST_F(WriteResults, AStoredNameThatIsNoPlainNameFallsBackToTheDefault) {
    auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::Monitoring));
    finishRun(*s);
    s->install.institution = "Z1";
    m_decor.resultFile = "../../outside";
    ASSERT_TRUE(write(*s).ok());
    // Seen from REZULT, "../../outside" would lead to the parent of the program root, so that is
    // where a stray file would appear.
    EXPECT_FALSE(fs::exists(m_folder.root().parent_path() / "outside.Db"));
    EXPECT_TRUE(fs::exists(generalFile("k507_Тест.Db")));
    const auto general = decodeGeneralResultFile(*readFileBytes(generalFile("k507_Тест.Db")), 7);
    EXPECT_EQ(general.runs.at(0).password, "47213");
}

TEST_F(WriteResults, TheDefaultNameStaysInEffectForTheNextRuns) {
    // The first pass fixes the name k507_Тест in m_decor. The second run is called k600 but must
    // be appended to that same file, not start a k600_Тест of its own.
    for (const char* name : {"k507", "k600"}) {
        auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
        finishRun(*s);
        s->resultName = name;
        ASSERT_TRUE(write(*s).ok());
    }
    const auto general = decodeGeneralResultFile(*readFileBytes(generalFile("k507_Тест.Db")), 7);
    ASSERT_EQ(general.runs.size(), 2u);
    EXPECT_EQ(general.runs[1].fileName, "k600");
}

// A test folder named with 125 Cyrillic letters: the default name of the general result file is
// longer than a file name may be, and every run of that test failed to reach the journal. The
// name is shortened to fit, stays recognisable and stays apart from another long test's name.
TEST_F(WriteResults, ATestWithAVeryLongNameStillReachesTheJournal) {
    // Each letter takes two bytes in UTF-8, so the letters alone give 250. With "k507_", the
    // two-byte ending and ".Db" the full name would be 260 bytes, over the 255 checked below.
    std::string letters;
    for (int i = 0; i < 125; ++i)
        letters += i % 2 ? "Ж" : "Я";
    std::vector<std::string> names;
    // The two names differ only in their last letter, which plain cutting would lose; the
    // shortened names must still differ.
    for (const char* ending : {"А", "Б"}) {
        // Without clearing, the first test's name would stay in effect and the second run would go
        // into the same file.
        m_decor.resultFile.clear();
        auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::ControlWork));
        s->package.currentTestName = letters + ending;
        finishRun(*s);
        const WriteOutcome outcome = write(*s);
        ASSERT_TRUE(outcome.ok()) << outcome.failures[0].detail;
        const std::string onDisk = cp1251ToUtf8(m_decor.resultFile) + ".Db";
        EXPECT_LE(onDisk.size(), 255u);
        EXPECT_EQ(onDisk.find("_ЯЖЯЖ"), 4u) << onDisk; // the run's name, then the test's
        const auto general = decodeGeneralResultFile(*readFileBytes(generalFile(onDisk)), 7);
        ASSERT_EQ(general.runs.size(), 1u);
        // The record keeps only the first 25 bytes of the name, one per letter in cp1251, so both
        // tests look alike inside the file and only the file names tell them apart.
        EXPECT_EQ(general.runs[0].testName, cp(letters).substr(0, 25));
        names.push_back(onDisk);
    }
    EXPECT_NE(names[0], names[1]);
    // The shortened name stays in effect for the following runs.
    std::string setting = m_decor.resultFile;
    // Another run and test name are passed, yet the stored setting wins, so the shortened form
    // must itself be accepted as a plain name.
    EXPECT_EQ(generalResultFileName(setting, "k999", "T"), m_decor.resultFile);
}

TEST_F(WriteResults, ClearResultsMovesTheResultsIntoADatedFolderAndReportsTheOnesThatStay) {
    // Every file contains its own name, so the bytes read later prove which file ended up where.
    // The capitals of B200.REZ check that the extension is matched in either case.
    for (const char* name : {"a100.rez", "B200.REZ", "Monitor.dm", "keep.txt", "c300.rez"})
        writeFile(testFile(name), name);
    const fs::path folder = m_folder.testFolder();
    // The move step is passed in; returning false marks the file as failed and the clearing goes
    // on with the rest.
    const ClearOutcome outcome = ClearResults(folder, kWritten, [](const fs::path& from, const fs::path& to) {
        if (from.filename() == "B200.REZ") return false; // held open elsewhere
        fs::rename(from, to);
        return true;
    });
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"B200.REZ"});
    EXPECT_EQ(outcome.moved.size(), 3u);
    EXPECT_EQ(outcome.folder, folder / "Очищено 2024-09-05 08-03-01");
    EXPECT_TRUE(outcome.folderError.empty());
    // Nothing is lost: every file is in the dated folder or where it was, with its bytes.
    EXPECT_EQ(*readFileBytes(outcome.folder / "Monitor.dm"), "Monitor.dm");
    EXPECT_EQ(*readFileBytes(outcome.folder / "c300.rez"), "c300.rez");
    EXPECT_EQ(*readFileBytes(testFile("B200.REZ")), "B200.REZ");
    EXPECT_TRUE(fs::exists(testFile("keep.txt")));
    // The results list and the monitoring read the test folder only.
    EXPECT_EQ(CountResultFiles(folder).count, 1);
    EXPECT_FALSE(MonitorFileExists(folder));
    const std::string told = clearedResultsMessage(outcome);
    EXPECT_NE(told.find("файлів: 3"), std::string::npos) << told;
    EXPECT_NE(told.find(outcome.folder.string()), std::string::npos) << told;
    EXPECT_NE(told.find("Не перенесено файлів: 1"), std::string::npos) << told;

    // A second clearing in the same second gets a folder of its own.
    const ClearOutcome again = ClearResults(folder, kWritten);
    EXPECT_EQ(again.moved, std::vector<std::string>{"B200.REZ"});
    EXPECT_EQ(again.folder, folder / "Очищено 2024-09-05 08-03-01 (2)");
    // With nothing left to clear no folder is made and nothing is told.
    const ClearOutcome empty = ClearResults(folder, kWritten);
    EXPECT_TRUE(empty.folder.empty());
    EXPECT_TRUE(clearedResultsMessage(empty).empty());
    EXPECT_FALSE(fs::exists(folder / "Очищено 2024-09-05 08-03-01 (3)"));
}

TEST_F(WriteResults, ClearResultsMovesNothingWhenItsFolderCannotBeMade) {
    writeFile(testFile("a100.rez"), "run");
    // A file stands where the dated folder, and every numbered one, would go.
    writeFile(testFile("Очищено 2024-09-05 08-03-01"), "");
    // Numbers up to 99 are blocked and "(100)" is left free, so the test also fixes that the
    // search for a folder name gives up by then.
    for (int n = 2; n <= 99; ++n)
        writeFile(testFile("Очищено 2024-09-05 08-03-01 (" + std::to_string(n) + ")"), "");
    const ClearOutcome outcome = ClearResults(m_folder.testFolder(), kWritten);
    EXPECT_TRUE(outcome.folder.empty());
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"a100.rez"});
    EXPECT_FALSE(outcome.folderError.empty());
    EXPECT_EQ(*readFileBytes(testFile("a100.rez")), "run");
    // The user is still told about the files that stayed, although there is no folder to name.
    EXPECT_NE(clearedResultsMessage(outcome).find("Не перенесено файлів: 1"), std::string::npos);
}

TEST_F(WriteResults, ANameIsDrawnByModeWhenTheOpeningFoundNone) {
    auto s = openedSession(m_folder, static_cast<std::int32_t>(WorkMode::Training));
    finishRun(*s);
    // An empty name stands for an opening that found none; the write then draws one itself and
    // reports it through redrawnName, as it does for a taken name.
    s->resultName.clear();
    const WriteOutcome outcome = write(*s);
    ASSERT_TRUE(outcome.ok());
    ASSERT_TRUE(outcome.redrawnName);
    EXPECT_EQ((*outcome.redrawnName)[0], 'Y');
    EXPECT_TRUE(fs::exists(testFile(*outcome.redrawnName + ".rez")));
}
