/*
 * Checks the byte layout, the decoding and the damage handling of two record files: the general
 * results file and the monitoring file. Fixed runs are encoded and compared with stored fixture
 * bytes, then the same fixtures are decoded back, so writer and reader are each held to the same
 * layout. Damage is made by cutting or altering encoded bytes, and the tests expect the whole runs
 * around it plus the offset and length of what was skipped. Tests that append to disk share a
 * temporary folder rebuilt for each of them; the others work on strings in memory.
 */
#include "platform/Cp1251.h"
#include "results/GeneralResultFile.h"
#include "results/MonitorFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

// Encoder and decoder must be given the same shift, and general.Db was written with this one, so
// another value here breaks the fixture comparisons.
constexpr int kShift = 7;
// ZNANNIA_TEST_DATA has to be defined by the build as a string literal.
const fs::path kData = fs::path(ZNANNIA_TEST_DATA) / "results";

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// A fixture that cannot be read comes back as empty text, so it shows up as a failed comparison
// and not as a message about the file.
std::string fixture(const char* name) {
    return readFileBytes(kData / name).value_or("");
}

// The two runs that make_fixtures.py writes into general.Db.
std::vector<GeneralResultRun> generalFixtureRuns() {
    // Any change to these values must also be made in the script and general.Db written again,
    // since the tests compare whole files byte for byte.
    GeneralResultRun control;
    control.fileName = "k507";
    control.institution = cp("ЗОШ12");
    control.elapsedSeconds = 754;
    control.time = "09:05:07";
    control.mode = 2;
    control.shuffled = true;
    // Longer than its field on purpose: 24 letters, one byte each in CP1251, against the 20 that
    // are kept, so it reads back ending in the first letter of the last word.
    control.pupilName = cp("Шевченко-Ковальчук Тарас");
    control.pupilClass = cp("10-А");
    control.date = "07.03.24";
    control.testName = cp("Алгебра. Квадратні рівняння, 8 клас");
    control.percentCorrect = 50;
    control.score = 61;
    control.taskPercents = {100, 0};
    control.answers = {"1010", cp("відповідь довша за двадцять")};
    GeneralResultRun monitoring;
    monitoring.fileName = "M123";
    monitoring.institution = cp("ЗОШ12");
    // After the five bytes of the institution code and a dash, ten bytes have room for four of
    // these five digits, so the last one is lost on reading.
    monitoring.password = "47213";
    monitoring.elapsedSeconds = 60;
    monitoring.time = "23:59:59";
    monitoring.mode = 4;
    monitoring.pupilName = cp("Іван");
    monitoring.pupilClass = " -";
    monitoring.date = "31.12.99";
    monitoring.testName = cp("Тест");
    monitoring.percentCorrect = 100;
    monitoring.score = 120;
    monitoring.taskPercents = {100};
    monitoring.answers = {"ab"};
    return {control, monitoring};
}

// The runs behind Monitor.dm, both for a test of two tasks. Counts are indexed by task number from
// 1, and each run sets different counts, so swapped tasks or swapped kinds of count would change
// the bytes.
std::vector<MonitorRun> monitorFixtureRuns() {
    MonitorRun a;
    a.fileName = "k507";
    a.pupilName = cp("Шевченко-Ковальчук Тарас");
    a.counts.errorPoints[2] = 1;
    a.counts.wrongPicks[1] = 2;
    a.counts.countedPoints[2] = 3;
    MonitorRun b;
    b.fileName = "Y100"; // no pupil name: the name record repeats the file name
    b.counts.errorPoints[1] = 2;
    return {a, b};
}

// Gives each test an empty folder with REZULT in it. The process number keeps test programs
// running at the same time apart; tests within one process reuse the path one after another.
class ResultFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("znannia-records-" + std::to_string(::getpid()));
        // Clears what a run that stopped before TearDown may have left; old files would be
        // appended to and spoil the byte comparisons.
        fs::remove_all(m_dir);
        // REZULT must exist beforehand, because appending a general result does not create it.
        // Monitor.dm goes into the folder above it.
        fs::create_directories(m_dir / "REZULT");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

} // namespace

TEST(GeneralResultFile, RecordsMatchTheHandMadeLayout) {
    const auto runs = generalFixtureRuns();
    const std::string bytes = encodeGeneralResult(runs[0], kShift) + encodeGeneralResult(runs[1], kShift);
    // A run takes one record plus two for each task: 5 for the first run with two tasks, 3 for the
    // second with one.
    ASSERT_EQ(bytes.size(), (5 + 3) * kGeneralRecordSize);
    EXPECT_EQ(bytes, fixture("general.Db"));
}

TEST(GeneralResultFile, DecodesWhatWasWrittenWithLongTextsCut) {
    const GeneralResultDecode decoded = decodeGeneralResultFile(fixture("general.Db"), kShift);
    ASSERT_TRUE(decoded.complete) << decoded.error;
    ASSERT_EQ(decoded.runs.size(), 2u);
    const GeneralResultRun& control = decoded.runs[0];
    EXPECT_EQ(control.fileName, "k507");
    // Cutting after the conversion to CP1251 counts one byte for each letter; cutting the UTF-8
    // text at 20 would give a different, shorter name.
    EXPECT_EQ(control.pupilName, cp("Шевченко-Ковальчук Тарас").substr(0, 20));
    EXPECT_EQ(control.testName, cp("Алгебра. Квадратні рівняння, 8 клас").substr(0, 25));
    EXPECT_EQ(control.answers[1], cp("відповідь довша за двадцять").substr(0, 20));
    EXPECT_EQ(control.taskPercents, (std::vector<std::int32_t>{100, 0}));
    EXPECT_TRUE(control.shuffled);
    EXPECT_EQ(control.password, "");
    const GeneralResultRun& monitoring = decoded.runs[1];
    EXPECT_EQ(monitoring.institution, cp("ЗОШ12"));
    EXPECT_EQ(monitoring.password, "4721"); // code, dash and password are cut to 10 bytes
    EXPECT_EQ(monitoring.score, 120);
}

// Here the field holds the code, a dash and "-0", the shifted password. Splitting at the first
// dash leaves "5--0", which unshifts to "<447" and is refused; the second dash leaves "-0", which
// gives "47".
TEST(GeneralResultFile, PasswordSplitSurvivesDashesOnBothSides) {
    // The digit 4 shifted by 7 is "-" itself, and the code may hold a dash. (A code whose dash is
    // followed by digits cannot be told from a password: the first split that unshifts to
    // digits is taken.)
    GeneralResultRun run;
    run.mode = 4;
    run.institution = cp("ЗОШ-5");
    run.password = "47";
    const auto decoded = decodeGeneralResultFile(encodeGeneralResult(run, kShift), kShift);
    ASSERT_EQ(decoded.runs.size(), 1u);
    EXPECT_EQ(decoded.runs[0].institution, cp("ЗОШ-5"));
    EXPECT_EQ(decoded.runs[0].password, "47");
}

// Whatever the damage, the decoder must return the runs before it, clear the complete flag and say
// why.
TEST(GeneralResultFile, DamagedFilesAreReportedWithTheRunsBefore) {
    const std::string bytes = fixture("general.Db");
    struct Case {
        const char* what;
        std::string data;
        std::size_t runs;
    };
    std::string badCount = bytes.substr(0, 5 * kGeneralRecordSize) + bytes.substr(5 * kGeneralRecordSize);
    // The first run fills records 0 to 4, so record 5 opens the second. Only its count is altered,
    // and the first run must still be read.
    badCount[5 * kGeneralRecordSize + 108 + 3] = '\x7F'; // second run claims a huge task count
    // The fixture has 8 records. Losing the last 10 bytes spoils only the second run; keeping 3
    // records leaves the first run short of its 5, so no run is whole.
    const Case cases[] = {
        {"ends inside a record", bytes.substr(0, bytes.size() - 10), 1},
        {"ends inside a run", bytes.substr(0, 3 * kGeneralRecordSize), 0},
        {"impossible task count", badCount, 1},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeGeneralResultFile(c.data, kShift);
        EXPECT_FALSE(decoded.complete) << c.what;
        EXPECT_FALSE(decoded.error.empty()) << c.what;
        EXPECT_EQ(decoded.runs.size(), c.runs) << c.what;
    }
    // An empty file is complete: no runs, but no damage either.
    EXPECT_TRUE(decodeGeneralResultFile("", kShift).complete);
}

namespace {

// Builds runs that differ by k yet encode to the same length, so a lost or reordered run is
// noticed and offsets can be worked out as multiples of one run's size.
GeneralResultRun tenTaskRun(int k) {
    GeneralResultRun run;
    run.fileName = "k" + std::to_string(100 + k);
    run.institution = cp("ЗОШ12");
    run.elapsedSeconds = 60 + k;
    run.time = "09:05:07";
    run.mode = 2;
    run.pupilName = cp("Учень ") + std::to_string(k);
    run.pupilClass = "7-A";
    run.date = "07.03.24";
    run.testName = cp("Тест");
    run.percentCorrect = 50;
    run.score = 61;
    for (int t = 1; t <= 10; ++t) {
        // The remainder keeps each percent within 0 to 100, so none is clamped on reading: for k =
        // 4 and t = 10, 104 becomes 3.
        run.taskPercents.push_back((t * 10 + k) % 101);
        run.answers.push_back("a" + std::to_string(t));
    }
    return run;
}

} // namespace

// A run cut off part-way (by an older program that crashed, or a damaged copy) and then more runs
// appended after it: the reader reports exactly the cut-off bytes and reads every whole run around
// them. (It used to decode dozens of empty phantom runs from the torn one and lose the rest.)
TEST(GeneralResultFile, ARunTornPartWayIsSkippedAndTheRunsAfterItAreRead) {
    // With 140-byte records the cuts fall after a single byte, one byte short of a record, exactly
    // on a record's end, inside the eighth record and one byte short of the whole run. Except for
    // the cut on a record's end, the next run starts off the record grid, so the reader cannot
    // find it by stepping whole records.
    std::string whole;
    std::vector<GeneralResultRun> written;
    for (int k = 0; k < 5; ++k)
        written.push_back(tenTaskRun(k));
    const auto encoded = [&](int k) {
        return encodeGeneralResult(written[static_cast<std::size_t>(k)], kShift);
    };
    const std::size_t runBytes = encoded(0).size();
    for (std::size_t torn :
         {std::size_t{1}, std::size_t{139}, kGeneralRecordSize, std::size_t{1000}, runBytes - 1}) {
        // The torn run is followed by its own whole copy, so five runs are expected, and the copy
        // must not be taken for the rest of the torn one.
        const std::string bytes =
            encoded(0) + encoded(1) + encoded(2) + encoded(3).substr(0, torn) + encoded(3) + encoded(4);
        const GeneralResultDecode decoded = decodeGeneralResultFile(bytes, kShift);
        EXPECT_FALSE(decoded.complete) << torn;
        ASSERT_EQ(decoded.runs.size(), 5u) << torn << ": " << decoded.error;
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(decoded.runs[static_cast<std::size_t>(k)].fileName,
                      written[static_cast<std::size_t>(k)].fileName);
            EXPECT_EQ(decoded.runs[static_cast<std::size_t>(k)].taskPercents,
                      written[static_cast<std::size_t>(k)].taskPercents);
        }
        ASSERT_EQ(decoded.damaged.size(), 1u) << torn;
        // Three whole runs come before the tear, which puts it at 3 × 2940 = 8820; the skipped
        // length must stop exactly where the whole copy begins.
        EXPECT_EQ(decoded.damaged[0].offset, 3 * runBytes);
        EXPECT_EQ(decoded.damaged[0].length, torn);
        EXPECT_NE(decoded.error.find(std::to_string(torn) + " bytes skipped"), std::string::npos)
            << decoded.error;
    }
}

// Out-of-range figures are pulled to the nearest limit and the run is kept. Each of the five is
// counted, and the file is then reported as not complete although no bytes were skipped.
TEST(GeneralResultFile, FiguresAreReadIntoTheirRanges) {
    GeneralResultRun run = tenTaskRun(0);
    run.percentCorrect = 250;
    run.score = 2'000'000'000;
    run.elapsedSeconds = -5;
    run.taskPercents[0] = -40;
    run.taskPercents[1] = 1000;
    const GeneralResultDecode decoded = decodeGeneralResultFile(encodeGeneralResult(run, kShift), kShift);
    ASSERT_EQ(decoded.runs.size(), 1u);
    const GeneralResultRun& read = decoded.runs[0];
    EXPECT_EQ(read.percentCorrect, 100);
    EXPECT_EQ(read.score, 120);
    EXPECT_EQ(read.elapsedSeconds, 0);
    EXPECT_EQ(read.taskPercents[0], 0);
    EXPECT_EQ(read.taskPercents[1], 100);
    EXPECT_EQ(decoded.clampedValues, 5);
    EXPECT_FALSE(decoded.complete);
    EXPECT_NE(decoded.error.find("5 figures outside their range"), std::string::npos) << decoded.error;
}

// The shift is subtracted from each byte modulo 256: "k" becomes "d", and 03 less 7 wraps to FC.
// Shifting by the negative amount restores the text.
TEST(GeneralResultFile, ShiftTextWrapsAroundTheByteRange) {
    EXPECT_EQ(ShiftText("k507", 7), "d.)0");
    EXPECT_EQ(ShiftText(std::string("\x03\xFF", 2), 7), std::string("\xFC\xF8", 2));
    EXPECT_EQ(ShiftText(ShiftText(cp("Тест"), 7), -7), cp("Тест"));
}

// A plain name has 1 to 29 bytes and no blanks, path separators or the other characters refused
// below. A dot inside a name is accepted, but "." and ".." are not.
TEST(GeneralResultFile, OnlyPlainNamesAreTakenFromTheSettings) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"Клас10", true},
        {"results-2024", true},
        {std::string(29, 'a'), true},
        {"a.b", true},
        {"", false},
        {std::string(30, 'a'), false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:x", false},
        {"a b", false},
        {"a*", false},
        {"a?", false},
        {"a|b", false},
        {"a\"b", false},
        {"a@b", false},
        {"a=b", false},
        {"x\tb", false},
        {"a&b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPlainResultFileName(c.name), c.plain) << c.name;

    std::string setting = "../../etc/x";
    // The setting is both read and written: a refused value is replaced by the run's file name,
    // "_" and the test name.
    EXPECT_EQ(generalResultFileName(setting, "k507", cp("Тест")), "k507_" + cp("Тест"));
    EXPECT_EQ(setting, "k507_" + cp("Тест")); // stays in effect for the next runs
    // The stored name wins over the new run and the new test, so later results keep going to the
    // same file.
    EXPECT_EQ(generalResultFileName(setting, "k999", "Other"), "k507_" + cp("Тест"));
    std::string chosen = "9A";
    EXPECT_EQ(generalResultFileName(chosen, "k507", "T"), "9A");
}

// The default name, 35 bytes with blanks and a comma, would fail the plain-name rule. It has to be
// accepted for its form, or each run would start a file of its own.
TEST(GeneralResultFile, TheDefaultNameOfATestWithBlanksStaysInEffect) {
    // Test names hold blanks and may be long; the design dialog's rules are for typed names.
    const std::string test = cp("Алгебра 7 клас, перше півріччя");
    std::string setting;
    EXPECT_EQ(generalResultFileName(setting, "k507", test), "k507_" + test);
    EXPECT_EQ(generalResultFileName(setting, "k999", test), "k507_" + test);
    EXPECT_EQ(generalResultFileName(setting, "k999", "Other"), "k507_" + test);

    // A setting of that form that could lead out of REZULT is still not taken.
    for (std::string unsafe :
         {std::string("k507_../x"), std::string("k507_a\\b"), std::string("k507_a\0b", 9)}) {
        // The loop variable is a copy because the call rewrites it. The last case gives its length
        // explicitly, since otherwise the text would end at the zero byte and hold nothing to
        // refuse.
        EXPECT_EQ(generalResultFileName(unsafe, "k123", "T"), "k123_T") << unsafe;
    }
}

// Two appends must give the same bytes as the two runs encoded together. The name is passed in
// CP1251, while the file on disk is looked up by its UTF-8 name with ".Db" added.
TEST_F(ResultFolder, AppendsRunsToTheNamedFile) {
    const auto runs = generalFixtureRuns();
    ASSERT_TRUE(AppendGeneralResult(m_dir, cp("Клас"), runs[0], kShift));
    ASSERT_TRUE(AppendGeneralResult(m_dir, cp("Клас"), runs[1], kShift));
    EXPECT_EQ(readFileBytes(m_dir / "REZULT" / "Клас.Db"), fixture("general.Db"));
    fs::remove_all(m_dir / "REZULT");
    EXPECT_FALSE(AppendGeneralResult(m_dir, "x", runs[0], kShift)); // the folder is the writer's job
}

TEST(GeneralResultFile, TenTasksAddTwentyOneRecords) {
    GeneralResultRun run;
    // The percents alone set the task count: answers stays empty, yet the size is still 1 + 2 × 10
    // records of 140 bytes.
    run.taskPercents.assign(10, 50);
    EXPECT_EQ(encodeGeneralResult(run, kShift).size(), 2940u);
}

TEST(MonitorFile, RecordsMatchTheHandMadeLayout) {
    const auto runs = monitorFixtureRuns();
    EXPECT_EQ(encodeMonitorRun(runs[0], 2) + encodeMonitorRun(runs[1], 2), fixture("Monitor.dm"));
    EXPECT_EQ(encodeMonitorRun(runs[0], 10).size(), 1364u);
}

// An empty run is enough to measure with, as a run's size depends on the number of tasks and not
// on its contents.
TEST(MonitorFile, TheReadLimitHoldsAHundredThousandRunsOfAFiftyTaskTest) {
    // The limit keeps endless and absurd files out; a school's real file stays well inside it.
    const std::size_t run = encodeMonitorRun(MonitorRun{}, 50).size();
    EXPECT_GE(kMaxMonitorFileBytes, 100'000 * run);
}

TEST(MonitorFile, DecodesRunsAndLeavesOutACutRun) {
    const std::string bytes = fixture("Monitor.dm");
    // The caller has to supply the test's task count, which decides where each run ends; the last
    // part of this test reads the same bytes with another count.
    MonitorDecode decoded = decodeMonitorFile(bytes, 2);
    ASSERT_TRUE(decoded.complete);
    ASSERT_EQ(decoded.runs.size(), 2u);
    EXPECT_EQ(decoded.runs[0].pupilName, cp("Шевченко-Ковальчук Тарас").substr(0, 20));
    EXPECT_EQ(decoded.runs[0].counts.wrongPicks[1], 2);
    EXPECT_EQ(decoded.runs[0].counts.countedPoints[2], 3);
    EXPECT_EQ(decoded.runs[1].pupilName, "Y100");
    EXPECT_EQ(decoded.runs[1].counts.errorPoints[1], 2);

    // One missing byte is enough to leave out the last run; the first is unaffected.
    decoded = decodeMonitorFile(bytes.substr(0, bytes.size() - 1), 2);
    EXPECT_FALSE(decoded.complete);
    EXPECT_EQ(decoded.runs.size(), 1u);
    // Read for a test of no tasks, the runs are their name records only; the number records
    // between them are no runs of such a test and are reported.
    decoded = decodeMonitorFile(bytes, 0);
    ASSERT_EQ(decoded.runs.size(), 2u);
    EXPECT_EQ(decoded.runs[1].fileName, "Y100");
    // One stretch for each run: the number records after the first name and those after the
    // second.
    EXPECT_EQ(decoded.damaged.size(), 2u);
    EXPECT_FALSE(decoded.complete);
}

// A run cut off part-way with more runs after it (Monitor.dm of a program that crashed before
// appends finished themselves): exactly the cut-off bytes are skipped and every whole run is read.
TEST(MonitorFile, ARunTornPartWayIsSkippedAndTheRunsAfterItAreRead) {
    std::vector<MonitorRun> written(4);
    for (std::size_t k = 0; k < written.size(); ++k) {
        written[k].fileName = "Y10" + std::to_string(k);
        written[k].pupilName = cp("Учень");
        for (int t = 1; t <= 10; ++t) {
            // The remainder makes the error points differ from run to run, so counts credited to
            // the wrong run are noticed.
            written[k].counts.errorPoints[static_cast<std::size_t>(t)] = static_cast<int>((t + k) % 3);
            written[k].counts.wrongPicks[static_cast<std::size_t>(t)] = t % 2;
            written[k].counts.countedPoints[static_cast<std::size_t>(t)] = t == 4 ? 3 : 0;
        }
    }
    const auto encoded = [&](std::size_t k) { return encodeMonitorRun(written[k], 10); };
    const std::size_t runBytes = encoded(0).size();
    for (std::size_t torn :
         {std::size_t{1}, std::size_t{5}, kMonitorRecordSize, std::size_t{700}, runBytes - 20}) {
        // The third run is torn and then written whole, so the damage starts at 2 × 1364 = 2728
        // and all four runs are still expected.
        const std::string bytes =
            encoded(0) + encoded(1) + encoded(2).substr(0, torn) + encoded(2) + encoded(3);
        const MonitorDecode decoded = decodeMonitorFile(bytes, 10);
        EXPECT_FALSE(decoded.complete) << torn;
        ASSERT_EQ(decoded.runs.size(), 4u) << torn;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(decoded.runs[k].fileName, written[k].fileName) << torn;
            EXPECT_EQ(decoded.runs[k].counts.errorPoints, written[k].counts.errorPoints) << torn;
            EXPECT_EQ(decoded.runs[k].counts.countedPoints, written[k].counts.countedPoints) << torn;
        }
        ASSERT_EQ(decoded.damaged.size(), 1u) << torn;
        EXPECT_EQ(decoded.damaged[0].offset, 2 * runBytes) << torn;
        EXPECT_EQ(decoded.damaged[0].length, torn) << torn;
    }
}

// Read as the file comes, in pieces of any size (cut anywhere in a run or in a damaged stretch),
// a monitoring file gives the runs, damaged stretches and clamped counts of the whole-file read.
TEST(MonitorFile, ScannedPieceByPieceItReadsAsWhole) {
    std::vector<MonitorRun> written(3);
    for (std::size_t k = 0; k < written.size(); ++k) {
        written[k].fileName = "Y20" + std::to_string(k);
        written[k].pupilName = cp("Учень");
        for (int t = 1; t <= 4; ++t)
            written[k].counts.errorPoints[static_cast<std::size_t>(t)] = k == 1 && t == 2 ? -3 : t;
    }
    const auto encoded = [&](std::size_t k) { return encodeMonitorRun(written[k], 4); };
    // Three kinds of damage: 4 stray bytes between runs, 100 bytes of a run followed by its whole
    // copy, and a 60-byte tail with nothing after it.
    const std::string bytes = encoded(0) + "torn" + encoded(1) + encoded(2).substr(0, 100) + encoded(2) +
                              encoded(0).substr(0, 60);
    const MonitorDecode whole = decodeMonitorFile(bytes, 4);
    ASSERT_EQ(whole.runs.size(), 3u);
    ASSERT_EQ(whole.damaged.size(), 3u);
    EXPECT_EQ(whole.clampedValues, 1);
    // One-byte pieces put a boundary at every position, while the full size feeds everything in
    // one call.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, kMonitorRecordSize, std::size_t{500}, bytes.size()}) {
        std::vector<MonitorRun> runs;
        MonitorScanner scanner(4, [&](MonitorRun&& run) { runs.push_back(std::move(run)); });
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            scanner.feed(std::string_view(bytes).substr(at, piece));
        // Needed before the results are compared: until the end of input is announced, the 60-byte
        // tail could still be the start of a run.
        scanner.finish();
        ASSERT_EQ(runs.size(), whole.runs.size()) << piece;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k].fileName, whole.runs[k].fileName) << piece;
            EXPECT_EQ(runs[k].counts.errorPoints, whole.runs[k].counts.errorPoints) << piece;
        }
        ASSERT_EQ(scanner.damaged().size(), whole.damaged.size()) << piece;
        // Offsets must count from the start of the file, not from the piece in which the damage
        // was met.
        for (std::size_t d = 0; d < whole.damaged.size(); ++d) {
            EXPECT_EQ(scanner.damaged()[d].offset, whole.damaged[d].offset) << piece;
            EXPECT_EQ(scanner.damaged()[d].length, whole.damaged[d].length) << piece;
        }
        EXPECT_EQ(scanner.clampedValues(), 1) << piece;
        EXPECT_FALSE(scanner.complete()) << piece;
    }
}

TEST_F(ResultFolder, MonitorFileIsAppendedAndFound) {
    EXPECT_FALSE(MonitorFileExists(m_dir));
    const auto runs = monitorFixtureRuns();
    ASSERT_TRUE(AppendMonitorRecord(m_dir, runs[0], 2));
    ASSERT_TRUE(AppendMonitorRecord(m_dir, runs[1], 2));
    EXPECT_EQ(readFileBytes(m_dir / "Monitor.dm"), fixture("Monitor.dm"));
    EXPECT_TRUE(MonitorFileExists(m_dir));
    // Monitor.dm is removed first so that the next check can succeed only through the other file.
    fs::remove(m_dir / "Monitor.dm");
    // The temporary stream closes at the end of this statement, leaving an empty file. A different
    // base name, an upper-case extension and no content still count as a monitoring file.
    std::ofstream(m_dir / "OLD.DM") << "";
    EXPECT_TRUE(MonitorFileExists(m_dir));
}
