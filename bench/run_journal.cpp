// The run journal as a run meets it, on the disk of the build folder: one answer's record of a
// 50-task test (the slots it changed found, framed, written and flushed with fdatasync), one clock
// second's record, the start record with every task; and the replay at start-up of the journal of
// a whole 45-minute run (50 answers and 2700 clock seconds). Real time: the flush is waiting, not
// computing.
#include "run/RunJournal.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

constexpr int kTasks = 50;
constexpr int kRunSeconds = 45 * 60;

/// A 50-task test open in a folder of the build tree, its run started.
class JournalBench {
  public:
    JournalBench() {
        m_root = fs::path(ZNANNIA_BINARY_DIR) / ("bench-journal-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        const fs::path folder = m_root / "Base_M" / "Set" / "Test";
        fs::create_directories(folder);
        Session& s = *session;
        s.programFolder = m_root;
        s.package.currentSet = "Set";
        s.package.currentTestName = "Test";
        s.package.currentFolder = folder.string() + "/";
        s.resultName = "k507";
        s.run.taskCount = kTasks;
        s.run.position = 1;
        s.run.running = true;
        s.run.clockRunning = true;
        for (int t = 1; t <= kTasks; ++t) {
            TaskRecord& task = s.tasks[t];
            task.servedOrder = kTasks + 1 - t;
            task.points = 2;
            task.itemCount = 7;
            task.question = std::string(200, 'q');
            for (int k = 1; k <= 7; ++k)
                task.options[static_cast<std::size_t>(k)] = std::string(60, 'o');
        }
    }
    ~JournalBench() {
        journal.Release();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path journalPath() const { return fs::path(session->package.currentFolder) / "k507.jrn"; }
    void restart() {
        journal.Release();
        fs::remove(journalPath());
        if (!journal.Record(*session, JournalEvent::Start)) std::abort();
    }
    /// The pupil answers the task at the position: it is done, judged and recorded; the next one is served.
    void answer() {
        RunState& run = session->run;
        const int k = run.position;
        const auto at = static_cast<std::size_t>(k);
        // Every answer changes its slot, as a first answer does (the figures run on past 50 tasks).
        run.done[at] = true;
        run.errorPoints[at] = m_answers % 3;
        run.answerCodes[at][1] = static_cast<std::uint8_t>('0' + m_answers % 2);
        run.attemptedPoints += 2;
        session->tasks[k].answerRecord = m_answers % 2 ? "AC" : "B";
        run.position = k % kTasks + 1;
        ++m_answers;
    }

    std::unique_ptr<Session> session = std::make_unique<Session>();
    RunJournal journal;

  private:
    fs::path m_root;
    int m_answers = 0;
};

void AppendAnswerRecord(benchmark::State& state) {
    JournalBench bench;
    bench.restart();
    for (auto _ : state) {
        bench.answer();
        if (!bench.journal.Record(*bench.session, JournalEvent::Answer)) state.SkipWithError("append failed");
    }
    state.counters["record_bytes"] = static_cast<double>(bench.journal.lastRecordBytes());
}
BENCHMARK(AppendAnswerRecord)->UseRealTime()->Unit(benchmark::kMicrosecond);

void AppendClockRecord(benchmark::State& state) {
    JournalBench bench;
    bench.restart();
    for (auto _ : state) {
        bench.session->run.elapsedSeconds += 1;
        if (!bench.journal.RecordClock(*bench.session)) state.SkipWithError("append failed");
    }
    state.counters["record_bytes"] = static_cast<double>(bench.journal.lastRecordBytes());
}
BENCHMARK(AppendClockRecord)->UseRealTime()->Unit(benchmark::kMicrosecond);

void StartRecord(benchmark::State& state) {
    JournalBench bench;
    for (auto _ : state)
        bench.restart(); // the file created, the start record with every task, both made durable
    state.counters["record_bytes"] = static_cast<double>(bench.journal.lastRecordBytes());
}
BENCHMARK(StartRecord)->UseRealTime()->Unit(benchmark::kMicrosecond);

void ReplayWholeRun(benchmark::State& state) {
    JournalBench bench;
    bench.restart();
    for (int second = 1; second <= kRunSeconds; ++second) {
        bench.session->run.elapsedSeconds = second;
        bench.journal.RecordClock(*bench.session);
        if (second % (kRunSeconds / kTasks) == 0) {
            bench.answer();
            bench.journal.Record(*bench.session, JournalEvent::Answer);
        }
    }
    const std::string bytes = readFileBytes(bench.journalPath()).value_or("");
    for (auto _ : state) {
        const JournalReplay replay = ReplayJournal(bytes);
        if (replay.status != JournalStatus::Usable) state.SkipWithError("the replay failed");
        benchmark::DoNotOptimize(replay.run.run.position);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReplayWholeRun)->Unit(benchmark::kMillisecond);

} // namespace
