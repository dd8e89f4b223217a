// A stored run (.rez) read back with its test's settings (config.ini), then graded as the review
// grades it. Input: the task count (byte 0, 0..50), config.ini as a length-prefixed piece, the
// stored run as the rest. Besides the sanitizers' checks: every figure stays in its range (score
// at most 120, percentages 0..100, the grade on the scale, the sound a grade of the 12-point scale),
// and a run read whole writes and reads back to the same totals.
#include "FuzzInput.h"

#include "config/TestSettingsFile.h"
#include "results/Grading.h"
#include "results/InteractiveResultFile.h"

#include <memory>
#include <string>

using namespace znannia;
using fuzz::require;

namespace {

struct Review {
    RunState run;
    TaskTable table;
    ResultState result;
    StoredRunRead read;
};

/// Reads a stored run over the loaded test (points 1..3, four items per task) into `r`, which is
/// reused: a fresh table for every input would spend the fuzzer's time copying half a megabyte.
void review(Review& r, const std::string& bytes, bool composedOrder) {
    for (int slot = 1; slot <= kTaskSlots; ++slot) {
        r.table[slot].points = slot % 3 + 1;
        r.table[slot].itemCount = 4;
    }
    clearForStoredRun(r.run, r.table, r.result);
    r.read = parseInteractiveFile(bytes, r.run, r.table, r.result, composedOrder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int taskCount = in.byte() % (kMaxTasks + 1);
    static const InstallSettings install;
    const TestSettings settings = parseTestSettings(in.piece(), taskCount, install).settings;
    const std::string bytes(in.rest());

    static auto first = std::make_unique<Review>();
    static auto second = std::make_unique<Review>();
    Review* r = first.get();
    review(*r, bytes, settings.reviewInComposedOrder);
    RunState& run = r->run;
    require(run.taskCount >= 0 && run.taskCount <= kMaxTasks);
    const int score = ComputeScore120(run, r->table, settings, ScoreIndexing::Review);
    require(score <= 120);
    const int grade = ComputeGrade(run, settings);
    require(grade >= 0 && grade <= settings.gradingScale);
    const int percent = PercentCorrect(run);
    require(percent >= 0 && percent <= 100);
    for (int t = 1; t <= run.taskCount; ++t) {
        const int taskPercent = TaskPercent(run, r->table, t);
        require(taskPercent >= 0 && taskPercent <= 100);
    }
    const std::string sound = GradeSoundName(run, settings);
    require(sound == "Last" || (std::stoi(sound) >= 0 && std::stoi(sound) <= 12));

    if (r->read.status == StoredRunStatus::Read) {
        const std::string again = encodeInteractiveFile(run, r->table, r->result);
        Review* back = second.get();
        review(*back, again, false);
        require(back->read.status == StoredRunStatus::Read);
        require(back->run.taskCount == run.taskCount && back->run.attemptedPoints == run.attemptedPoints &&
                back->run.errorTotal == run.errorTotal && back->run.elapsedSeconds == run.elapsedSeconds);
    }
    return 0;
}
