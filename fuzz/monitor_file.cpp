// Monitor.dm summed for the monitoring charts. Input: the task count (byte 0, 0..60), a byte that
// chooses all runs or one, config.ini as a length-prefixed piece (scale, guess setting, weights),
// Monitor.dm as the rest. Besides the sanitizers' checks: the runs and the skipped stretches
// account for every byte, and every figure stays in range (task results 0..100, grades on the
// scale, the bands counting the runs).
#include "FuzzInput.h"

#include "config/TestSettingsFile.h"
#include "results/MonitorFile.h"
#include "results/MonitoringData.h"

#include <memory>
#include <string>
#include <vector>

using namespace znannia;
using fuzz::require;

namespace {

const TaskTable& loadedTest() {
    static const auto table = [] {
        auto t = std::make_unique<TaskTable>();
        for (int slot = 1; slot <= kTaskSlots; ++slot) {
            (*t)[slot].points = slot % 4 + 1;
            (*t)[slot].itemCount = slot % 5 + 2;
        }
        return t;
    }();
    return *table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int taskCount = in.byte() % (kPositions + 1);
    const bool allRuns = (in.byte() & 1) != 0;
    static const InstallSettings install;
    const TestSettings settings =
        parseTestSettings(in.piece(), taskCount < kMaxTasks ? taskCount : kMaxTasks, install).settings;
    const std::string_view bytes = in.rest();

    const MonitorDecode decoded = decodeMonitorFile(bytes, taskCount);
    std::size_t covered = fuzz::stretchBytes(decoded.damaged, bytes.size());
    covered += decoded.runs.size() * (3 * static_cast<std::size_t>(taskCount) + 1) * kMonitorRecordSize;
    require(covered == bytes.size());
    require(decoded.complete == (decoded.damaged.empty() && decoded.clampedValues == 0));

    std::vector<std::string> names;
    for (const MonitorRun& run : decoded.runs) {
        require(!run.fileName.empty() && run.fileName.size() <= 4 && run.pupilName.size() <= 20);
        names.push_back(run.fileName);
    }
    const std::string reviewName = names.empty() ? std::string() : names.front();
    const MonitoringData sums =
        summarizeMonitoring(bytes, loadedTest(), settings, taskCount, names, allRuns, reviewName);
    require(static_cast<int>(sums.taskResults.size()) == taskCount);
    for (const int result : sums.taskResults)
        require(result >= 0 && result <= 100);
    int banded = 0;
    for (const int count : sums.bands)
        banded += count;
    require(banded == static_cast<int>(sums.runs.size()));
    for (const MonitoringRow& row : sums.runs)
        require(row.grade >= 0 && row.grade <= settings.gradingScale);
    require(sums.averageGrade >= 0 && sums.averageGrade <= settings.gradingScale);
    return 0;
}
