#include "ResultTestSupport.h"

#include "results/MonitorFile.h"
#include "results/MonitoringData.h"

#include <gtest/gtest.h>

#include <climits>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

// A test of two tasks worth 1 and 2 points; runs by their error points on the two tasks.
struct StoredRunSpec {
    const char* name;
    const char* pupil;
    int errors1, errors2;
};
const StoredRunSpec kRuns[] = {
    {"A100", "Андрій", 0, 0},             // 120: grade 12, "Високий"
    {"A101", "Богдана", 1, 0},            // 80: grade 8, "Достатній"
    {"A102", "", 0, 2},                   // 40: grade 4, "Середній"
    {"A103", "Вікторія Коваленко", 1, 2}, // every point lost: grade 0, "Низький"
    {"A104", "Deleted", 0, 0},            // its interactive file is gone
};

class Monitoring : public ::testing::Test {
  protected:
    void SetUp() override {
        m_table->slots[1].points = 1;
        m_table->slots[2].points = 2;
        for (const StoredRunSpec& stored : kRuns) {
            MonitorRun run;
            run.fileName = stored.name;
            run.pupilName = cp(stored.pupil);
            run.counts.errorPoints[1] = stored.errors1;
            run.counts.errorPoints[2] = stored.errors2;
            m_bytes += encodeMonitorRun(run, 2);
        }
    }
    MonitoringData summarize(bool allRuns, const std::string& review = "") const {
        return summarizeMonitoring(m_bytes, *m_table, m_settings, 2, m_list, allRuns, review);
    }

    std::unique_ptr<TaskTable> m_table = std::make_unique<TaskTable>();
    TestSettings m_settings;
    std::vector<std::string> m_list{"A103", "A100", "A102", "A101"};
    std::string m_bytes;
};

} // namespace

TEST_F(Monitoring, AllRunsAverageTheKeptRowsOnly) {
    const MonitoringData data = summarize(true);
    ASSERT_TRUE(data.complete);
    ASSERT_EQ(data.runs.size(), 4u);
    const int grades[] = {12, 8, 4, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data.runs[i].fileName, kRuns[i].name);
        EXPECT_EQ(data.runs[i].grade, grades[i]) << i;
    }
    EXPECT_EQ(data.runs[2].pupilName, "A102"); // no pupil name: the file name labels the bar
    EXPECT_EQ(data.taskResults, (std::vector<int>{50, 50}));
    EXPECT_EQ(data.bands, (std::array<int, kGradeLevels>{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(data.averageGrade, 6.0);
    EXPECT_EQ(data.longestLabel, cp("Вікторія Коваленко").size());
}

TEST_F(Monitoring, OneRunTakesItsOwnPercents) {
    const MonitoringData data = summarize(false, "A101");
    EXPECT_EQ(data.taskResults, (std::vector<int>{0, 100}));
}

TEST_F(Monitoring, NoKeptRowDividesNothing) {
    m_list.clear();
    const MonitoringData data = summarize(true);
    EXPECT_TRUE(data.runs.empty());
    EXPECT_EQ(data.taskResults, (std::vector<int>{0, 0}));
    EXPECT_EQ(data.averageGrade, 0.0);
    EXPECT_EQ(data.bands, (std::array<int, kGradeLevels>{}));
    EXPECT_EQ(achievementBarsPerPage(400, data.longestLabel), 12);
}

TEST_F(Monitoring, ACutFileKeepsTheWholeRuns) {
    m_bytes.resize(m_bytes.size() - 30);
    const MonitoringData data = summarize(true);
    EXPECT_FALSE(data.complete);
    EXPECT_EQ(data.runs.size(), 4u); // the cut run (A104) is the one left out
}

TEST_F(Monitoring, NegativeCountsOfDamagedRecordsAreReadAsZero) {
    // Negative error counts of a damaged file are no counts: read as 0, they give no grade beyond
    // the scale (they gave grades near INT_MAX, and two of those summed in 32 bits turned the
    // average negative).
    m_bytes.clear();
    for (const char* name : {"A100", "A101"}) {
        MonitorRun run;
        run.fileName = name;
        run.counts.errorPoints[1] = -1'000'000'000;
        m_bytes += encodeMonitorRun(run, 2);
    }
    m_settings.gradingScale = 120;
    const MonitoringData data = summarize(true);
    ASSERT_EQ(data.runs.size(), 2u);
    EXPECT_EQ(data.runs[0].grade, 120);
    EXPECT_DOUBLE_EQ(data.averageGrade, 120);
    EXPECT_FALSE(data.complete);
}

TEST_F(Monitoring, TheFileIsReadFromTheTestFolder) {
    ProgramFolder folder("monitoring");
    EXPECT_EQ(ReadMonitoring(folder.testFolder(), *m_table, m_settings, 2, m_list, true, "").status,
              MonitoringStatus::CannotOpen);
    EXPECT_EQ(cp1251ToUtf8(monitoringOpenErrorText()), "Ошибка открытия файла БД.");
    writeFile(folder.testFolder() / "MONITOR.DM", m_bytes);
    const MonitoringRead read =
        ReadMonitoring(folder.testFolder(), *m_table, m_settings, 2, m_list, true, "");
    ASSERT_EQ(read.status, MonitoringStatus::Read);
    EXPECT_EQ(read.data.runs.size(), 4u);
}

TEST(AchievementChart, BarsPerPageFollowTheLongestLabel) {
    EXPECT_EQ(achievementBarsPerPage(400, 20), 2);
    EXPECT_EQ(achievementBarsPerPage(400, 7), 5);
    EXPECT_EQ(achievementBarsPerPage(1000, 4), 25);
}
