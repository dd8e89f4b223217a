#include "MonitoringData.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "results/MonitorFile.h"

#include <algorithm>

namespace znannia {

namespace {

constexpr int kDefaultBarsPerPage = 12;
constexpr int kLabelUnit = 10;

std::vector<int> taskPercents(const StoredTaskCounts& counts, int n, const TaskTable& table) {
    std::vector<int> percents;
    for (int t = 1; t <= n; ++t)
        percents.push_back(storedTaskPercent(counts, table, t));
    return percents;
}

} // namespace

MonitoringData summarizeMonitoring(std::string_view bytes, const TaskTable& table,
                                   const TestSettings& settings, int taskCount,
                                   const std::vector<std::string>& resultsList, bool allRuns,
                                   const std::string& reviewName) {
    const int n = std::clamp(taskCount, 0, kPositions);
    const MonitorDecode decoded = decodeMonitorFile(bytes, n);
    MonitoringData data;
    data.complete = decoded.complete;
    std::vector<long long> sums(static_cast<std::size_t>(n), 0);
    long long total = 0; // grades of damaged records may lie near INT_MAX
    for (const MonitorRun& run : decoded.runs) {
        const std::vector<int> percents = taskPercents(run.counts, n, table);
        const bool kept =
            std::find(resultsList.begin(), resultsList.end(), run.fileName) != resultsList.end();
        if (allRuns && kept)
            for (int t = 0; t < n; ++t)
                sums[static_cast<std::size_t>(t)] += percents[static_cast<std::size_t>(t)];
        if (!allRuns && run.fileName == reviewName) std::copy(percents.begin(), percents.end(), sums.begin());
        if (!kept) continue;
        MonitoringRow row;
        row.fileName = run.fileName;
        row.pupilName = run.pupilName.empty() ? run.fileName : run.pupilName;
        row.grade =
            StoredRunGrade(run.counts, n, table, settings, storedAttemptedPoints(run.counts, n, table));
        row.band = GradeBand(row.grade, settings.gradingScale);
        ++data.bands[static_cast<std::size_t>(row.band)];
        total += row.grade;
        data.longestLabel = std::max(data.longestLabel, row.pupilName.size());
        data.runs.push_back(std::move(row));
    }
    const long long rows = static_cast<long long>(data.runs.size());
    for (long long sum : sums)
        data.taskResults.push_back(static_cast<int>(allRuns && rows > 0 ? sum / rows : sum));
    if (rows > 0) data.averageGrade = static_cast<double>(total) / static_cast<double>(rows);
    return data;
}

MonitoringRead ReadMonitoring(const std::filesystem::path& testFolder, const TaskTable& table,
                              const TestSettings& settings, int taskCount,
                              const std::vector<std::string>& resultsList, bool allRuns,
                              const std::string& reviewName) {
    const auto bytes =
        readFileBytes(resolvePath(testFolder / kMonitorFileName), nullptr, kMaxMonitorFileBytes);
    if (!bytes) return {MonitoringStatus::CannotOpen, {}};
    return {MonitoringStatus::Read,
            summarizeMonitoring(*bytes, table, settings, taskCount, resultsList, allRuns, reviewName)};
}

int achievementBarsPerPage(int windowWidth, std::size_t longestLabel) {
    if (longestLabel == 0) return kDefaultBarsPerPage;
    return static_cast<int>(windowWidth / (kLabelUnit * static_cast<long long>(longestLabel)));
}

std::string monitoringOpenErrorText() {
    return utf8ToCp1251("Ошибка открытия файла БД.");
}

} // namespace znannia
