// libFuzzer target: a run journal found beside a test may hold any bytes (a disk that failed, a
// file copied from elsewhere). Every input must replay to a status, never crash, and a usable
// replay must never claim more whole bytes than it was given or a run that no test can hold.
//
// Input: byte 0 chooses how the rest is read. Even: the rest is the journal file as it stands
// (frames, checksums and all). Odd: the rest is a list of records, each a length-prefixed piece,
// framed here with their right checksums, so that the fuzzer reaches the records' decoding
// behind the checksums rather than spending itself on them.
#include "FuzzInput.h"

#include "platform/RecordLog.h"
#include "run/RunJournal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace znannia;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const bool framedHere = (in.byte() & 1) != 0;
    std::string bytes;
    if (framedHere) {
        while (!in.rest().empty())
            bytes += frameRecord(in.piece());
    } else {
        bytes = std::string(in.rest());
    }
    const JournalReplay replay = ReplayJournal(bytes);
    require(replay.wholeBytes <= bytes.size());
    if (replay.status == JournalStatus::Usable) {
        const RunState& run = replay.run.run;
        require(run.taskCount >= 0 && run.taskCount <= kMaxTasks);
        require(run.position >= 0 && run.position <= run.taskCount + 1);
        require(!replay.run.steps.empty());
        (void)replay.run.tasksDone();
    }
    return 0;
}
