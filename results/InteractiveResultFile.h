#pragma once
// The interactive result file <name>.rez of a test folder: a cp1251 text file with CR LF line
// ends that records one closed run so it can be reviewed later. A 15-line header (name, mode,
// totals, done flags, pupil, date and time) is followed, for Training, Control work and
// Monitoring runs, by one record per slot with the pupil's answers. Some lines hold raw byte
// values (the name's digits, the mode, the done flags, answer codes), which may even be 13.
#include "content/TaskTable.h"
#include "platform/Clock.h"
#include "platform/DataFile.h"
#include "results/ResultState.h"
#include "run/RunState.h"

#include <string>

namespace znannia {

/// The largest stored run read: 50 task records take a small part of it.
inline constexpr std::size_t kMaxInteractiveFileBytes = 16 * kMiB;

/// "dd.mm.yy" and "hh:mm:ss" as the result files write them.
std::string resultDateText(const LocalTime& t);
std::string resultTimeText(const LocalTime& t);

/// The file's bytes for the run: header from the run state and `result` (name, shuffle flag,
/// date, time), then the task records of slots 1..N in slot order.
std::string encodeInteractiveFile(const RunState& run, const TaskTable& table, const ResultState& result);

/// How reading a stored run went.
enum class StoredRunStatus {
    Read,       // the whole file was read
    CannotOpen, // "Ошибка доступа ": the file could not be opened; the state is the cleared one
    Damaged,    // the file ends inside a record or holds a value that cannot be; what was read so
                // far stays in the state
};

struct StoredRunRead {
    StoredRunStatus status = StoredRunStatus::Read;
    std::string detail; // UTF-8: what was wrong, for the message and the tool
    int line = 0;       // 1-based line where reading stopped
};

/// Clears the state for a stored run: the text fields of the slots (the loaded test's points,
/// item counts and weights stay), every served order its own number, the run state reset.
void clearForStoredRun(RunState& run, TaskTable& table, ResultState& result);

/// Reads a stored run from the bytes of its file into the cleared state: the slots end up in
/// composed order, `servedOrder` lists the served sequence (sorted when `composedOrder`), and
/// not-answered tasks carry their full points as errors.
StoredRunRead parseInteractiveFile(std::string bytes, RunState& run, TaskTable& table, ResultState& result,
                                   bool composedOrder);

/// Reads only the 15 header lines of a stored run (name, mode, totals, pupil, date and time) into
/// `run` and `result`; the bytes may stop anywhere after them.
StoredRunRead parseStoredRunHeader(std::string bytes, RunState& run, ResultState& result);

} // namespace znannia
