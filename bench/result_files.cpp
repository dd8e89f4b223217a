// The result files at full size: a stored run of 50 tasks read back for review, the monitoring
// data of a class year's Monitor.dm (1000 runs of 50 tasks) summed for the charts, and Monitor.dm
// files of 1 000, 10 000 and 100 000 runs read from disk and summed, with the peak memory it took.
#include "BenchMemory.h"

#include "results/InteractiveResultFile.h"
#include "results/MonitorFile.h"
#include "results/MonitoringData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace znannia;

namespace {

// The task table, the encoded runs and the task count handed to the monitoring calls all take
// their size from this one figure, so they stay in step.
constexpr int kTasks = 50;

// Encodes a run with every task done, so the parser meets a filled slot for each one. The error
// points cycle with the task number: tasks 1, 2 and 3 get 1, 2 and 0.
std::string fullStoredRun(const TaskTable& table) {
    RunState run;
    run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
    run.taskCount = kTasks;
    ResultState result;
    result.shownName = "k507";
    for (int t = 1; t <= kTasks; ++t) {
        run.done[static_cast<std::size_t>(t)] = true;
        run.errorPoints[static_cast<std::size_t>(t)] = t % 3;
        for (int k = 1; k <= 7; ++k)
            run.answerCodes[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] = '0';
    }
    return encodeInteractiveFile(run, table, result);
}

std::unique_ptr<TaskTable> fullTable() {
    auto table = std::make_unique<TaskTable>();
    for (int t = 1; t <= kTasks; ++t) {
        TaskRecord& task = (*table)[t];
        // The serving order is the reverse of the table order: task 1 is served 50th and task 50
        // first.
        task.servedOrder = kTasks + 1 - t;
        task.points = 2;
        task.itemCount = 7;
        task.question = std::string(200, 'q');
        for (int k = 1; k <= 7; ++k)
            task.options[static_cast<std::size_t>(k)] = std::string(60, 'o');
    }
    return table;
}

void ReadStoredRun(benchmark::State& state) {
    const auto table = fullTable();
    const std::string bytes = fullStoredRun(*table);
    // The parser fills a copy, so the table the bytes were encoded from stays as it was.
    auto into = std::make_unique<TaskTable>(*table);
    RunState run;
    ResultState result;
    for (auto _ : state) {
        // The same run, table and result are reused by every pass, so they are cleared before each
        // parse; the clearing is part of the measured time.
        clearForStoredRun(run, *into, result);
        benchmark::DoNotOptimize(parseInteractiveFile(bytes, run, *into, result, true));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadStoredRun);

void SummarizeMonitoring(benchmark::State& state) {
    const auto table = fullTable();
    std::string bytes;
    std::vector<std::string> list;
    for (int r = 0; r < 1000; ++r) {
        MonitorRun run;
        // The names go from k100 to k998 and then repeat: run 899 is k100 again.
        run.fileName = "k" + std::to_string(100 + r % 899);
        run.pupilName = "pupil";
        for (int t = 1; t <= kTasks; ++t)
            run.counts.errorPoints[static_cast<std::size_t>(t)] = (r + t) % 3;
        bytes += encodeMonitorRun(run, kTasks);
        // Even runs only, 500 names with no repeats: runs 0 to 898 give the even numbers, and runs
        // 900 to 998 wrap round to the odd ones from k101 to k199.
        if (r % 2 == 0) list.push_back(run.fileName);
    }
    TestSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(summarizeMonitoring(bytes, *table, settings, kTasks, list, true, ""));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(SummarizeMonitoring);

using bench::resetPeakMemory;
using bench::statusKb;

// A test folder whose Monitor.dm holds `runs` runs of 50 tasks; half of the runs' interactive files
// are in the results list.
struct MonitorFolder {
    std::filesystem::path folder;
    std::vector<std::string> list;
    // Each run is written out as soon as it is encoded, so the whole file is never held in memory
    // here. The stream closes when the constructor ends, before anything is measured.
    explicit MonitorFolder(int runs) {
        folder = std::filesystem::temp_directory_path() /
                 ("znannia-bench-monitor-" + std::to_string(::getpid()) + "-" + std::to_string(runs));
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / kMonitorFileName, std::ios::binary);
        for (int r = 0; r < runs; ++r) {
            MonitorRun run;
            run.fileName = "k" + std::to_string(100 + r % 899);
            run.pupilName = "pupil " + std::to_string(r);
            for (int t = 1; t <= kTasks; ++t)
                run.counts.errorPoints[static_cast<std::size_t>(t)] = (r + t) % 3;
            out << encodeMonitorRun(run, kTasks);
            // The bound stops the list at the first round of names, so none is entered twice: at
            // most 450, however many runs the file holds.
            if (r % 2 == 0 && r < 899) list.push_back(run.fileName);
        }
    }
    ~MonitorFolder() { std::filesystem::remove_all(folder); }
};

void ReadMonitoringFile(benchmark::State& state) {
    const auto table = fullTable();
    const MonitorFolder files(static_cast<int>(state.range(0)));
    TestSettings settings;
    long peak = 0;
    for (auto _ : state) {
        // The resident size before the read is the base line; the peak is taken while the result
        // is still alive, so its memory counts too.
        const long before = statusKb("VmRSS");
        resetPeakMemory();
        const MonitoringRead read = ReadMonitoring(files.folder, *table, settings, kTasks, files.list, true, "");
        benchmark::DoNotOptimize(read.data.runs.data());
        peak = std::max(peak, statusKb("VmHWM") - before);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    // The file size is asked for here while the folder still exists; it is removed when the
    // function returns.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(files.folder / kMonitorFileName)));
}
BENCHMARK(ReadMonitoringFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
