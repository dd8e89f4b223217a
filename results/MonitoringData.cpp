/*
 * Turns a test's monitoring file into the chart figures in one pass. A scanner decodes the bytes
 * and hands each finished run to an accumulator, which works out its task percents and, for a run
 * on the results list, its grade and band. The file route feeds the scanner in pieces, the other
 * feeds one block, and both close the scanner before they take the totals. The scanner's callback
 * refers to the accumulator, so the accumulator is declared first and outlives it.
 */
#include "MonitoringData.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "results/MonitorFile.h"

#include <algorithm>
#include <unordered_set>

namespace znannia {

namespace {

constexpr int kDefaultBarsPerPage = 12;
constexpr int kLabelUnit = 10;

// Sums the runs of a monitoring file one by one, as they are decoded.
class MonitoringSum {
  public:
    // Members initialise in declaration order, and m_sums takes its size from the clamped m_tasks,
    // so m_tasks must stay declared above it. A negative count gives no tasks and empty sums.
    MonitoringSum(const TaskTable& table, const TestSettings& settings, int taskCount,
                  const std::vector<std::string>& resultsList, bool allRuns, const std::string& reviewName)
        : m_table(table), m_settings(settings), m_tasks(std::clamp(taskCount, 0, kPositions)),
          m_kept(resultsList.begin(), resultsList.end()), m_allRuns(allRuns), m_reviewName(reviewName),
          m_sums(static_cast<std::size_t>(m_tasks), 0) {
        m_percents.reserve(static_cast<std::size_t>(m_tasks));
    }

    int tasks() const { return m_tasks; }

    void add(const MonitorRun& run) {
        const int n = m_tasks;
        // clear() keeps the capacity reserved in the constructor, so one buffer serves all runs.
        m_percents.clear();
        for (int t = 1; t <= n; ++t)
            m_percents.push_back(storedTaskPercent(run.counts, m_table, t));
        const bool kept = m_kept.count(run.fileName) > 0;
        if (m_allRuns && kept)
            for (int t = 0; t < n; ++t)
                m_sums[static_cast<std::size_t>(t)] += m_percents[static_cast<std::size_t>(t)];
        // This stands before the kept test, so the reviewed run supplies its percents even when
        // its file is not on the results list. If the name occurs twice, the later record replaces
        // the earlier one.
        if (!m_allRuns && run.fileName == m_reviewName) std::copy(m_percents.begin(), m_percents.end(), m_sums.begin());
        if (!kept) return;
        MonitoringRow row;
        row.fileName = run.fileName;
        row.pupilName = run.pupilName.empty() ? run.fileName : run.pupilName;
        row.grade = StoredRunGrade(run.counts, n, m_table, m_settings, storedAttemptedPoints(run.counts, n, m_table));
        row.band = GradeBand(row.grade, m_settings.gradingScale);
        ++m_data.bands[static_cast<std::size_t>(row.band)];
        m_total += row.grade;
        // Taken before the row is moved away on the next line. size() counts bytes, which equals
        // characters in cp1251.
        m_data.longestLabel = std::max(m_data.longestLabel, row.pupilName.size());
        m_data.runs.push_back(std::move(row));
    }

    MonitoringData finish(bool complete) {
        m_data.complete = complete;
        const long long rows = static_cast<long long>(m_data.runs.size());
        // Kept runs with 80 and 55 percent in a task sum to 135 and give 135 / 2 = 67. Without
        // kept rows the division is skipped and the zeros stand.
        for (long long sum : m_sums)
            m_data.taskResults.push_back(static_cast<int>(m_allRuns && rows > 0 ? sum / rows : sum));
        if (rows > 0) m_data.averageGrade = static_cast<double>(m_total) / static_cast<double>(rows);
        // Moves the data out, so finish is called once, as the last step.
        return std::move(m_data);
    }

  private:
    const TaskTable& m_table;
    const TestSettings& m_settings;
    int m_tasks;
    std::unordered_set<std::string> m_kept; // the results list, looked up once per run
    bool m_allRuns;
    const std::string& m_reviewName;
    std::vector<long long> m_sums;
    std::vector<int> m_percents;
    long long m_total = 0; // grades of damaged records may lie near INT_MAX
    MonitoringData m_data;
};

} // namespace

MonitoringData summarizeMonitoring(std::string_view bytes, const TaskTable& table,
                                   const TestSettings& settings, int taskCount,
                                   const std::vector<std::string>& resultsList, bool allRuns,
                                   const std::string& reviewName) {
    MonitoringSum sum(table, settings, taskCount, resultsList, allRuns, reviewName);
    MonitorScanner scanner(sum.tasks(), [&](MonitorRun&& run) { sum.add(run); });
    scanner.feed(bytes);
    scanner.finish();
    return sum.finish(scanner.complete());
}

MonitoringRead ReadMonitoring(const std::filesystem::path& testFolder, const TaskTable& table,
                              const TestSettings& settings, int taskCount,
                              const std::vector<std::string>& resultsList, bool allRuns,
                              const std::string& reviewName) {
    // Read and summed piece by piece: a school's years of runs never sit in memory at once.
    MonitoringSum sum(table, settings, taskCount, resultsList, allRuns, reviewName);
    MonitorScanner scanner(sum.tasks(), [&](MonitorRun&& run) { sum.add(run); });
    const FileRead read = readDataFilePieces(resolvePath(testFolder / kMonitorFileName), kMaxMonitorFileBytes,
                                             [&](std::string_view piece) { scanner.feed(piece); });
    // Whatever was summed before the read failed is dropped, and the caller gets empty data.
    if (!read) return {MonitoringStatus::CannotOpen, {}};
    scanner.finish();
    return {MonitoringStatus::Read, sum.finish(scanner.complete())};
}

int achievementBarsPerPage(int windowWidth, std::size_t longestLabel) {
    if (longestLabel == 0) return kDefaultBarsPerPage;
    // A window of 1000 and a label of 20 give 1000 / 200 = 5. A label too long for the window
    // gives 0: 300 / 400. The long long product keeps a very long label from overflowing int.
    return static_cast<int>(windowWidth / (kLabelUnit * static_cast<long long>(longestLabel)));
}

std::string monitoringOpenErrorText() {
    return utf8ToCp1251("Ошибка открытия файла БД.");
}

} // namespace znannia
