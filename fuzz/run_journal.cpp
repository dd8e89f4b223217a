// libFuzzer target: a run journal found beside a test may hold any bytes (a disk that failed, a
// file copied from elsewhere). Every input must replay to a status, never crash, and a usable
// replay must never claim more whole bytes than it was given or a run that no test can hold.
#include "run/RunJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const znannia::JournalReplay replay = znannia::ReplayJournal(bytes);
    if (replay.wholeBytes > size) std::abort();
    if (replay.status == znannia::JournalStatus::Usable) {
        const znannia::RunState& run = replay.run.run;
        if (run.taskCount < 0 || run.taskCount > znannia::kMaxTasks) std::abort();
        if (run.position < 0 || run.position > run.taskCount + 1) std::abort();
        if (replay.run.steps.empty()) std::abort();
        (void)replay.run.tasksDone();
    }
    return 0;
}
