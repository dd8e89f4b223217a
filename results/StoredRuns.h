#pragma once
// Every stored run of a test folder at once: the interactive result files (*.rez) read back one
// after another over the loaded test, each kept as a compact record of what a teacher's
// spreadsheet and the item analysis need — the header figures, the grade as the monitoring charts
// give it, and per composed task the points offered and gained and what the pupil answered.
// Nothing here draws; the texts are cp1251 as stored.
#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "results/InteractiveResultFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia {

/// One composed task of a stored run.
struct StoredTaskAnswer {
    TaskFormat format = TaskFormat::SingleChoice;
    bool answered = false; // the pupil reached and answered it (not-answered tasks lose all points)
    int offered = 0;       // D: the points judged (countedPoints when set, else the task's points)
    int gained = 0;        // D − errorPoints, kept within 0..D
    int errorPoints = 0;
    int wrongPicks = 0;
    /// Choice tasks: the options as served; matching: the left items; direct entry: the captions.
    std::vector<std::string> options;
    /// Choice tasks: which of `options` the pupil marked.
    std::vector<bool> marked;
    /// What the pupil gave: direct entry the typed answers per field ("" for an empty field);
    /// sequence the items in the pupil's order; matching per left item the right item chosen (""
    /// for none); completion per gap the option chosen ("" for none); restoration the symbols
    /// entered, one text per gap.
    std::vector<std::string> given;
};

/// One interactive result file read back.
struct StoredRun {
    std::string name; // the file name without ".rez" (cp1251), e.g. "Y507"
    StoredRunStatus status = StoredRunStatus::Read;
    std::string detail;     // UTF-8: what was wrong with a damaged file
    std::int32_t mode = 1;  // the stored work-mode code
    int taskCount = 0;      // N as stored
    std::string pupilName;  // cp1251
    std::string pupilClass; // cp1251
    std::string date;       // dd.mm.yy
    std::string time;       // hh:mm:ss
    int elapsedSeconds = 0;
    int percentCorrect = 0; // PercentCorrect of the stored totals
    /// The grade on the test's scale: StoredRunGrade over the task counts, as the monitoring charts
    /// grade a run; for Hint and Credit runs, which store no tasks, the grade the review of the run
    /// shows.
    int grade = 0;
    bool hasTasks = false;               // Training, Control work and Monitoring runs store their tasks
    std::vector<StoredTaskAnswer> tasks; // composed tasks 1..N at 0..N-1 (empty without tasks)
};

/// Reads one stored run from the bytes of its file over the loaded test (`table` is the test's
/// task table as LoadTestFile left it: its points are what a not-answered task loses).
StoredRun readStoredRun(std::string bytes, const std::string& name, const TaskTable& table,
                        const TestSettings& settings, int taskCount);

/// Every "*.rez" of the test folder (letter case ignored, any number of them), in name order. A
/// file that cannot be read is kept with status CannotOpen; a damaged one with what was read.
std::vector<StoredRun> ReadStoredRuns(const std::filesystem::path& testFolder, const TaskTable& table,
                                      const TestSettings& settings, int taskCount);

} // namespace znannia
