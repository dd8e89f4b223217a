#pragma once
// Grading of a run: the error counts of the run state become `score120` (0..120 on the internal
// scale; 120 = no error) and the `grade` on the teacher's scale, plus the figures the result
// files, the server message and the monitoring charts carry. The same rules grade a live run at
// its end, a stored run under review and the runs of the monitoring file.
//
// Where a rule would divide by a count that is 0 (a test without tasks, a task that offers no
// points), the figure takes the value "nothing was offered, nothing was lost": such a task adds
// no error share and no guessing penalty, and its percent is 100.
#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "run/RunState.h"

#include <string>

namespace znannia {

/// Where the task data of the run sit: at the end of a live run slot t holds the task served at
/// position t; after reading a stored run slot t holds composed task t, reached through
/// `servedOrder`.
enum class ScoreIndexing { Live, Review };

/// Sets and returns `run.score120` from the run's counts, the task table and the settings.
int ComputeScore120(RunState& run, const TaskTable& table, const TestSettings& settings,
                    ScoreIndexing indexing);

/// Sets and returns `run.grade` from `run.score120` on the settings' grading scale.
int ComputeGrade(RunState& run, const TestSettings& settings);

/// The grade of a score on a scale: nearest(scale · score120 / 120), at least 1 and at most the
/// scale; 0 when every judged point was lost in a first attempt. What ComputeGrade and the
/// teacher's console use.
int gradeOfScore(int score120, int gradingScale, bool everyPointLost);

/// Σ points of tasks 1..taskCount: what a Credit attempt through the whole test reaches.
int totalPoints(const TaskTable& table, int taskCount);

/// 100 − (E · 100 div U): the percentage of judged points that were right (100 when U is 0).
int PercentCorrect(const RunState& run);

/// (D − errorPoints[t]) · 100 div D for slot t, D being countedPoints[t] when set, else the
/// task's points.
int TaskPercent(const RunState& run, const TaskTable& table, int t);

/// The per-task counts of one stored run, by composed task number 1..N (the monitoring file's
/// records).
struct StoredTaskCounts {
    PerPosition<int> errorPoints{};
    PerPosition<int> wrongPicks{};
    PerPosition<int> countedPoints{};
};

/// TaskPercent of task t of a stored run.
int storedTaskPercent(const StoredTaskCounts& counts, const TaskTable& table, int t);

/// Σ D[t] over tasks 1..taskCount, D as in TaskPercent: the U' that StoredRunGrade takes.
int storedAttemptedPoints(const StoredTaskCounts& counts, int taskCount, const TaskTable& table);

/// The grade of a stored run for the monitoring charts, from its counts and the current test's
/// points, weights, scale and guess setting; uPrime from storedAttemptedPoints.
int StoredRunGrade(const StoredTaskCounts& counts, int taskCount, const TaskTable& table,
                   const TestSettings& settings, int uPrime);

/// The four grade bands of the monitoring charts.
enum class GradeLevel { Low = 0, Middle = 1, Sufficient = 2, High = 3 };
inline constexpr int kGradeLevels = 4;

/// The band of grade g on a scale whose top grade is gradingScale.
GradeLevel GradeBand(int grade, int gradingScale);

/// "Низький", "Середній", "Достатній" or "Високий", in cp1251.
std::string gradeLevelName(GradeLevel level);

/// Whether the grade is drawn and announced.
bool GradeShown(const RunState& run, const TestSettings& settings);

/// The sound played with the result: the grade on a 12-point scale in decimal when the grade is
/// shown, otherwise "Last".
std::string GradeSoundName(const RunState& run, const TestSettings& settings);

} // namespace znannia
