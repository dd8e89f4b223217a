#pragma once
// The run journal. While a run goes on, what a crash would lose is appended to a journal file
// beside the test's results, one record per step, each on the disk before the run goes on
// (platform/RecordLog.h): the start (the pupil and class, the served order, the settings the run
// follows, the result name), every answer, skip, hint and jump, and the clock once a second. When
// the run's results are written — or the pupil stops the run, which is then not kept — the
// journal goes. A program started again replays a journal it finds, and the run resumes where
// its last record left it (ResumeRun).
//
// The records are generic: a step's record holds the run state's figures and every slot whose
// task record or per-position values changed since the record before, whatever the task's
// format. A format that keeps its answer in the run state and the task record is journaled
// without knowing it. What a task shows between two records (marks not yet confirmed with OK, the
// symbols of a restoration line not yet finished) is not journaled: the task is served again from
// its start, with the figures it had before.
#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "platform/DataFile.h"
#include "platform/RecordLog.h"
#include "run/RunEffects.h"
#include "run/RunState.h"
#include "run/Session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

inline constexpr const char* kRunJournalExtension = ".jrn";

/// The journal file of a run whose result name is `resultName` ("Y507" → "Y507.jrn"). The journal
/// keeps the name taken, so no other run of the test draws it meanwhile.
std::string runJournalFileName(const std::string& resultName);

/// Whose journal it is: the machine writing it and the test it belongs to.
struct JournalOrigin {
    std::string host;    // the machine's name
    std::string testSet; // UTF-8 folder names
    std::string testName;
    std::uint64_t testFileSize = 0; // test.txt as the run began
    std::uint32_t testFileCrc = 0;
};

/// One record as the replay read it.
struct JournalStep {
    enum class Kind { Start, Step, Clock };
    Kind kind = Kind::Step;
    JournalEvent event = JournalEvent::None; // Start and Step: what happened
    int position = 0;                        // the run's position after the record
    int elapsedSeconds = 0;
    std::int64_t wallSeconds = 0;
    int slotsChanged = 0; // Start and Step: slots written in the record
};

/// The run as its journal holds it, after its last whole record.
struct JournaledRun {
    JournalOrigin origin;
    TestSettings settings;
    TaskTable tasks;
    RunState run;
    std::string resultName;
    char monitoringLetter = 'A';
    std::uint64_t randomState = 0;
    std::int64_t startedWall = 0; // seconds since 1970 (UTC) of the start record
    std::int64_t lastWall = 0;    // ... and of the last record
    JournalEvent lastEvent = JournalEvent::None;
    std::vector<JournalStep> steps;

    /// The run had ended (time up or the last task passed) and waited for its results.
    bool finished() const { return lastEvent == JournalEvent::Finish; }
    int tasksDone() const;
};

enum class JournalStatus {
    Usable,  // the run can resume
    Empty,   // no whole record: the run had only just begun, there is nothing to resume
    Damaged, // a bad record before the end, a record that does not read, no start record
    Foreign, // not a run journal of this program's kind or version
};

struct JournalReplay {
    JournalStatus status = JournalStatus::Damaged;
    std::string problem; // UTF-8: why it is damaged or foreign
    JournaledRun run;
    bool tornTail = false;      // the last record was cut off while written; it is left out
    std::size_t wholeBytes = 0; // the length of the whole records
};

/// Replays the bytes of a journal file.
JournalReplay ReplayJournal(std::string_view bytes);

/// Seconds since 1970 (UTC), as the journal stamps its records.
using WallClock = std::function<std::int64_t()>;
std::int64_t systemWallSeconds();

/// The journal of the run under way. Record is called with what each run step returned; the
/// clock's tick calls RecordClock.
class RunJournal {
  public:
    explicit RunJournal(WallClock wall = {});

    /// One step: Start begins the journal (test.txt read for its fingerprint, the file created
    /// beside the test's results), Stop removes it, every other event appends a record to the
    /// open journal. None does nothing.
    FileOutcome Record(const Session& session, JournalEvent event);
    /// The clock's second.
    FileOutcome RecordClock(const Session& session);

    /// Goes on with a replayed journal: the file is cut back to its whole records and the next
    /// records compare with the state the replay gave.
    FileOutcome Continue(const std::filesystem::path& path, const JournalReplay& replay);

    /// The run's results are written: the journal goes.
    FileOutcome Remove();
    /// Lets the journal go and keeps its file (the run can be resumed later).
    void Release();

    bool isOpen() const { return m_log.isOpen(); }
    const std::filesystem::path& path() const { return m_log.path(); }
    /// The bytes of the last record appended (for the benchmark and the tests).
    std::size_t lastRecordBytes() const { return m_lastRecordBytes; }

  private:
    FileOutcome begin(const Session& session);
    FileOutcome append(const std::string& record);
    std::string stepRecord(const Session& session, JournalEvent event);

    WallClock m_wall;
    RecordLog m_log;
    // The run as the last record left it: a step writes the slots that differ from it.
    std::unique_ptr<RunState> m_lastRun = std::make_unique<RunState>();
    std::unique_ptr<TaskTable> m_lastTasks = std::make_unique<TaskTable>();
    bool m_everySlot = true; // the next record writes every slot
    std::size_t m_lastRecordBytes = 0;
};

/// The origin of a journal begun now for the session's open test on this machine.
JournalOrigin journalOriginOf(const Session& session, const std::string& host);

/// The name of this machine, as journals record it.
std::string thisHostName();

/// How a resumed run takes the time the program was down.
struct ResumeClock {
    std::int64_t wallNow = 0;
    bool ranWhileDown = false; // the installation counts the time down as used
};

/// ResumeRun: the journaled run becomes the session's run again (the open test's tasks in served
/// order with the answers, the pupil, the settings the run follows, the result name, the random
/// generator's state, the clock) and goes on: a run held for OK moves on as OK would move it, a
/// failed Credit attempt waits for OK, and the task at the position — or the end message of a
/// finished run — is shown again.
RunEffects ResumeRun(Session& session, const JournaledRun& journaled, const ResumeClock& clock);

} // namespace znannia
