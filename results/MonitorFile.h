#pragma once
// The monitoring file Monitor.dm of a test folder: 44-byte records, one run being N error
// records, N pick records, N counted records (tasks in composed order) and one name record
// (3N + 1 records). The file does not store N: a reader takes it from the test it belongs to.
#include "platform/DataFile.h"
#include "results/GeneralResultFile.h"
#include "results/Grading.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr std::size_t kMonitorRecordSize = 44;
inline constexpr const char* kMonitorFileName = "Monitor.dm";
/// The largest Monitor.dm read: a school's years of a test, some 150 000 runs of a 50-task test
/// (a run of 50 tasks takes about 6.6 KB).
inline constexpr std::size_t kMaxMonitorFileBytes = 1024 * kMiB;

/// One run of the monitoring file. Texts are cp1251.
struct MonitorRun {
    std::string fileName;  // interactive file name
    std::string pupilName; // as stored: the file name when the pupil gave none
    StoredTaskCounts counts;
};

/// The 3N + 1 records of one run; an empty pupil name is stored as the file name.
std::string encodeMonitorRun(const MonitorRun& run, int taskCount);

struct MonitorDecode {
    std::vector<MonitorRun> runs;
    std::vector<DamagedStretch> damaged; // bytes that hold no whole run, skipped
    int clampedValues = 0;               // negative counts, read as 0
    bool complete = true;                // false when a stretch was skipped or a count clamped
};

/// Decodes a monitoring file of a test of `taskCount` tasks piece by piece, as it is read, the
/// way decodeMonitorFile does: each run is handed to `run` as soon as its last record arrives, and
/// no more than one run's bytes and one piece are held at a time.
class MonitorScanner {
  public:
    MonitorScanner(int taskCount, std::function<void(MonitorRun&&)> run);
    /// The next bytes of the file.
    void feed(std::string_view piece);
    /// The end of the file: what is left holds no whole run.
    void finish();

    const std::vector<DamagedStretch>& damaged() const { return m_damaged; }
    int clampedValues() const { return m_clamped; }
    bool complete() const { return m_damaged.empty() && m_clamped == 0; }

  private:
    /// Scans `bytes` (from file offset m_heldFrom on); returns how many of them were scanned.
    std::size_t scan(std::string_view bytes, bool atEnd);

    int m_tasks;
    std::size_t m_runSize;
    std::function<void(MonitorRun&&)> m_run;
    std::string m_held;     // the bytes not scanned yet, from file offset m_heldFrom
    std::size_t m_heldFrom = 0;
    std::optional<std::size_t> m_damagedFrom; // where the damaged stretch being skipped began
    std::vector<DamagedStretch> m_damaged;
    int m_clamped = 0;
};

/// Decodes the runs of a monitoring file of a test of `taskCount` tasks. A run is taken only in
/// the shape the writer gives it — every record zero outside its own field, the name record with
/// a file name of 1 to 4 printable bytes — so a run cut off part-way and any other damaged stretch is
/// skipped and reported, and reading goes on at the next offset where a whole run begins.
/// Counts are at least 0: a negative one is read as 0.
MonitorDecode decodeMonitorFile(std::string_view bytes, int taskCount);

/// Appends one run to Monitor.dm of the test folder, creating the file when absent.
FileOutcome AppendMonitorRecord(const std::filesystem::path& testFolder, const MonitorRun& run,
                                int taskCount);

/// True when the test folder holds at least one "*.dm" file.
bool MonitorFileExists(const std::filesystem::path& testFolder);

} // namespace znannia
