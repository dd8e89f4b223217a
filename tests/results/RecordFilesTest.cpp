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

constexpr int kShift = 7;
const fs::path kData = fs::path(ZNANNIA_TEST_DATA) / "results";

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

std::string fixture(const char* name) {
    return readFileBytes(kData / name).value_or("");
}

// The two runs that make_fixtures.py writes into general.Db.
std::vector<GeneralResultRun> generalFixtureRuns() {
    GeneralResultRun control;
    control.fileName = "k507";
    control.institution = cp("ЗОШ12");
    control.elapsedSeconds = 754;
    control.time = "09:05:07";
    control.mode = 2;
    control.shuffled = true;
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

class ResultFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("znannia-records-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "REZULT");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

} // namespace

TEST(GeneralResultFile, RecordsMatchTheHandMadeLayout) {
    const auto runs = generalFixtureRuns();
    const std::string bytes = encodeGeneralResult(runs[0], kShift) + encodeGeneralResult(runs[1], kShift);
    ASSERT_EQ(bytes.size(), (5 + 3) * kGeneralRecordSize);
    EXPECT_EQ(bytes, fixture("general.Db"));
}

TEST(GeneralResultFile, DecodesWhatWasWrittenWithLongTextsCut) {
    const GeneralResultDecode decoded = decodeGeneralResultFile(fixture("general.Db"), kShift);
    ASSERT_TRUE(decoded.complete) << decoded.error;
    ASSERT_EQ(decoded.runs.size(), 2u);
    const GeneralResultRun& control = decoded.runs[0];
    EXPECT_EQ(control.fileName, "k507");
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

TEST(GeneralResultFile, DamagedFilesAreReportedWithTheRunsBefore) {
    const std::string bytes = fixture("general.Db");
    struct Case {
        const char* what;
        std::string data;
        std::size_t runs;
    };
    std::string badCount = bytes.substr(0, 5 * kGeneralRecordSize) + bytes.substr(5 * kGeneralRecordSize);
    badCount[5 * kGeneralRecordSize + 108 + 3] = '\x7F'; // second run claims a huge task count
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
    EXPECT_TRUE(decodeGeneralResultFile("", kShift).complete);
}

TEST(GeneralResultFile, ShiftTextWrapsAroundTheByteRange) {
    EXPECT_EQ(ShiftText("k507", 7), "d.)0");
    EXPECT_EQ(ShiftText(std::string("\x03\xFF", 2), 7), std::string("\xFC\xF8", 2));
    EXPECT_EQ(ShiftText(ShiftText(cp("Тест"), 7), -7), cp("Тест"));
}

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
    EXPECT_EQ(generalResultFileName(setting, "k507", cp("Тест")), "k507_" + cp("Тест"));
    EXPECT_EQ(setting, "k507_" + cp("Тест")); // stays in effect for the next runs
    EXPECT_EQ(generalResultFileName(setting, "k999", "Other"), "k507_" + cp("Тест"));
    std::string chosen = "9A";
    EXPECT_EQ(generalResultFileName(chosen, "k507", "T"), "9A");
}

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
        EXPECT_EQ(generalResultFileName(unsafe, "k123", "T"), "k123_T") << unsafe;
    }
}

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
    run.taskPercents.assign(10, 50);
    EXPECT_EQ(encodeGeneralResult(run, kShift).size(), 2940u);
}

TEST(MonitorFile, RecordsMatchTheHandMadeLayout) {
    const auto runs = monitorFixtureRuns();
    EXPECT_EQ(encodeMonitorRun(runs[0], 2) + encodeMonitorRun(runs[1], 2), fixture("Monitor.dm"));
    EXPECT_EQ(encodeMonitorRun(runs[0], 10).size(), 1364u);
}

TEST(MonitorFile, DecodesRunsAndLeavesOutACutRun) {
    const std::string bytes = fixture("Monitor.dm");
    MonitorDecode decoded = decodeMonitorFile(bytes, 2);
    ASSERT_TRUE(decoded.complete);
    ASSERT_EQ(decoded.runs.size(), 2u);
    EXPECT_EQ(decoded.runs[0].pupilName, cp("Шевченко-Ковальчук Тарас").substr(0, 20));
    EXPECT_EQ(decoded.runs[0].counts.wrongPicks[1], 2);
    EXPECT_EQ(decoded.runs[0].counts.countedPoints[2], 3);
    EXPECT_EQ(decoded.runs[1].pupilName, "Y100");
    EXPECT_EQ(decoded.runs[1].counts.errorPoints[1], 2);

    decoded = decodeMonitorFile(bytes.substr(0, bytes.size() - 1), 2);
    EXPECT_FALSE(decoded.complete);
    EXPECT_EQ(decoded.runs.size(), 1u);
    decoded = decodeMonitorFile(bytes, 0); // a test of no tasks: name records only
    EXPECT_EQ(decoded.runs.size(), 14u);
}

TEST_F(ResultFolder, MonitorFileIsAppendedAndFound) {
    EXPECT_FALSE(MonitorFileExists(m_dir));
    const auto runs = monitorFixtureRuns();
    ASSERT_TRUE(AppendMonitorRecord(m_dir, runs[0], 2));
    ASSERT_TRUE(AppendMonitorRecord(m_dir, runs[1], 2));
    EXPECT_EQ(readFileBytes(m_dir / "Monitor.dm"), fixture("Monitor.dm"));
    EXPECT_TRUE(MonitorFileExists(m_dir));
    fs::remove(m_dir / "Monitor.dm");
    std::ofstream(m_dir / "OLD.DM") << "";
    EXPECT_TRUE(MonitorFileExists(m_dir));
}
