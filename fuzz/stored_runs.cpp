// The stored runs of a test folder as the monitoring window reads them (readStoredRun: answers,
// grade, percentage) and the item analysis made of them. Input: the task count (byte 0, 0..50),
// config.ini as a length-prefixed piece, then up to eight stored runs (.rez), each a length-prefixed
// piece. Besides the sanitizers' checks: every figure stays in its range (percentages 0..100, the
// grade on the scale, points gained within those offered; facility 0..1, discrimination −1..1,
// finite test figures) and the analysis counts every run it was given.
#include "FuzzInput.h"

#include "config/TestSettingsFile.h"
#include "results/ItemAnalysis.h"
#include "results/StoredRuns.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace znannia;
using fuzz::require;

namespace {

constexpr int kMaxRuns = 8;

/// A loaded test of every format in turn, four options a task, the first one right.
const TaskTable& loadedTest() {
    static const auto table = [] {
        auto t = std::make_unique<TaskTable>();
        for (int slot = 1; slot <= kTaskSlots; ++slot) {
            TaskRecord& task = (*t)[slot];
            task.format = static_cast<TaskFormat>(slot % 8);
            task.points = slot % 3 + 1;
            task.itemCount = 4;
            task.gapCount = 2;
            for (int k = 1; k <= 4; ++k) {
                task.options[static_cast<std::size_t>(k)] = std::string(1, static_cast<char>('a' + k));
                task.optionLetters[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>('A' + k);
            }
            task.keyTexts[1] = "a";
        }
        return t;
    }();
    return *table;
}

bool within(const std::optional<double>& value, double low, double high) {
    return !value || (std::isfinite(*value) && *value >= low - 1e-9 && *value <= high + 1e-9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int taskCount = in.byte() % (kMaxTasks + 1);
    static const InstallSettings install;
    const TestSettings settings = parseTestSettings(in.piece(), taskCount, install).settings;
    const TaskTable& table = loadedTest();

    std::vector<StoredRun> runs;
    while (!in.rest().empty() && static_cast<int>(runs.size()) < kMaxRuns) {
        const std::string name = "k" + std::to_string(100 + runs.size());
        StoredRun run = readStoredRun(std::string(in.piece()), name, table, settings, taskCount);
        require(run.percentCorrect >= 0 && run.percentCorrect <= 100);
        require(run.grade >= 0 && run.grade <= settings.gradingScale);
        for (const StoredTaskAnswer& task : run.tasks)
            require(task.gained >= 0 && (task.offered < 0 || task.gained <= task.offered));
        runs.push_back(std::move(run));
    }

    const ItemAnalysisSource source = itemAnalysisInput(runs, table, taskCount);
    require(static_cast<int>(source.input.tasks.size()) == taskCount);
    require(static_cast<std::size_t>(source.withoutTasks) + source.leftOut.size() +
                source.input.runs.size() ==
            runs.size());
    const ItemAnalysis analysis = AnalyseItems(source.input);
    require(analysis.runs == static_cast<int>(source.input.runs.size()));
    require(2 * analysis.groupSize <= analysis.runs);
    for (const TaskFigures& task : analysis.tasks) {
        require(within(task.facility, 0, 1) && within(task.discrimination, -1, 1) &&
                within(task.pointBiserial, -1, 1));
        require(std::isfinite(task.meanPoints));
        require(task.noChoice >= 0 && task.noChoice <= analysis.runs);
        for (const OptionCount& option : task.options)
            require(option.chosen >= 0 && option.chosen <= analysis.runs);
    }
    require(std::isfinite(analysis.test.mean) && std::isfinite(analysis.test.sd) && analysis.test.sd >= 0);
    require(within(analysis.test.alpha, -1e300, 1) && within(analysis.test.sem, 0, 1e300));
    itemGroupsText(analysis);
    return 0;
}
