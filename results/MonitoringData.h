#pragma once
// What the monitoring charts show, read from the test's Monitor.dm: the runs whose interactive
// file still exists (the results list), each with its grade, the average result per task, the
// runs per grade band and the average grade. The chart window draws it; nothing here draws.
#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "results/Grading.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace znannia {

/// One counted run of the "Досягнення" chart.
struct MonitoringRow {
    std::string fileName;  // cp1251
    std::string pupilName; // cp1251, the bar label (the file name when the pupil gave none)
    int grade = 0;         // StoredRunGrade
    GradeLevel band = GradeLevel::Low;
};

struct MonitoringData {
    std::vector<MonitoringRow> runs;       // the kept rows, in file order
    std::vector<int> taskResults;          // tasks 1..N at 0..N-1: average (all runs) or single percent
    std::array<int, kGradeLevels> bands{}; // runs per band, "Низький" first
    double averageGrade = 0;               // 0 without runs
    std::size_t longestLabel = 0;          // characters of the longest bar label
    bool complete = true;                  // false when the file ends inside a run (left out)
};

enum class MonitoringStatus { Read, CannotOpen };

struct MonitoringRead {
    MonitoringStatus status = MonitoringStatus::Read;
    MonitoringData data;
};

/// What ShowMonitoring reads and sums before it draws. For all runs the per-task results are the
/// averages over the kept rows (integer division); for one run they are the percents of the row
/// named `reviewName`. `resultsList` holds the names of the test's interactive files.
MonitoringRead ReadMonitoring(const std::filesystem::path& testFolder, const TaskTable& table,
                              const TestSettings& settings, int taskCount,
                              const std::vector<std::string>& resultsList, bool allRuns,
                              const std::string& reviewName);

/// The same over the bytes of a monitoring file.
MonitoringData summarizeMonitoring(std::string_view bytes, const TaskTable& table,
                                   const TestSettings& settings, int taskCount,
                                   const std::vector<std::string>& resultsList, bool allRuns,
                                   const std::string& reviewName);

/// Bars per page of the "Досягнення" chart: the window width divided by ten times the longest
/// label, truncated; the chart's usual 12 when there is no label.
int achievementBarsPerPage(int windowWidth, std::size_t longestLabel);

/// "Ошибка открытия файла БД." in cp1251.
std::string monitoringOpenErrorText();

} // namespace znannia
