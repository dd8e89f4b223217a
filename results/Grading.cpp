#include "Grading.h"

#include "platform/Cp1251.h"
#include "platform/Rounding.h"
#include "run/ModeRules.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace znannia {

namespace {

constexpr int kFullScore = 120;
constexpr double kScale = 120.0;
constexpr int kTwelvePointScale = 12;
constexpr const char* kNoGradeSound = "Last";

int slotIndex(int t) {
    return t >= 0 && t <= kPositions ? t : 0;
}

/// A figure worked out in 64 bits from counts of a stored file, which may hold any 32-bit values,
/// taken back into the int range.
int clampedToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double weightSum(const TestSettings& settings, int taskCount) {
    double sum = 0;
    for (int t = 1; t <= taskCount; ++t)
        sum += settings.weights[static_cast<std::size_t>(slotIndex(t))];
    return sum;
}

/// The divisor d of the guessing penalty for a task; 0 means no penalty can be taken.
int guessDivisor(const TestSettings& settings, const TaskRecord& task) {
    return settings.guessProbability == static_cast<std::int32_t>(GuessProbability::Optimal)
               ? task.itemCount
               : settings.guessProbability;
}

bool guessPenaltyApplies(const TestSettings& settings) {
    return settings.guessProbability != static_cast<std::int32_t>(GuessProbability::None);
}

/// How the guessing penalties of the tasks are taken from the score: the score of a run is lowered
/// task by task, that of a stored run by their sum. In doubles the two orders can round a score
/// that lies at a half to different sides, so each keeps the order of its rule.
enum class PenaltyOrder { TaskByTask, AsOneSum };

/// 120 less the error share and the guessing penalty of tasks 1..n. The error shares are summed
/// first and the sum is taken from 120. A task that offers no points adds neither; `substitute`
/// is the value used for a task value of 0 in the penalty.
double lessErrorsAndGuesses(const std::vector<double>& taskValue, const PerPosition<int>& errors,
                            const PerPosition<int>& picks, const PerPosition<int>& counted,
                            const TaskTable& table, const TestSettings& settings, double w, int n,
                            double substitute, PenaltyOrder order) {
    double share = 0;
    for (int t = 1; t <= n; ++t) {
        const std::size_t i = static_cast<std::size_t>(t);
        const int d = counted[i] != 0 && w != 0 ? counted[i] : table[t].points;
        if (d != 0) share += taskValue[i] / d * errors[i];
    }
    double s = kFullScore - share;
    if (!guessPenaltyApplies(settings)) return s;
    double penalties = 0;
    for (int t = 1; t <= n; ++t) {
        const std::size_t i = static_cast<std::size_t>(t);
        const int d = guessDivisor(settings, table[t]);
        if (d == 0 || table[t].points == 0) continue;
        const double x = taskValue[i] != 0 ? taskValue[i] : substitute;
        const double penalty = picks[i] * (x / table[t].points) / d;
        if (order == PenaltyOrder::TaskByTask)
            s = s - penalty;
        else
            penalties += penalty;
    }
    return order == PenaltyOrder::TaskByTask ? s : s - penalties;
}

int creditScore(const RunState& run, const TaskTable& table) {
    const int n = run.taskCount;
    if (n <= 0) return kFullScore; // nothing to fail
    const long long failedAttempts = static_cast<long long>(run.creditAttempt) - 1;
    double s = nearest(kFullScore - static_cast<double>(failedAttempts * kFullScore) / n);
    if (run.tasksReached < n) {
        const int p = totalPoints(table, n);
        // With no points on offer there is nothing the unfinished attempt could have lost. A best
        // result beyond the points on offer (a damaged stored run) would raise the score above 120.
        const double best = std::clamp(static_cast<double>(run.creditBest), 0.0, static_cast<double>(p));
        if (p != 0) s = nearest(s - (kScale / p) * (p - best));
    }
    const int score = static_cast<int>(s);
    return score < 1 ? 1 : score;
}

int finishScore(double s, int errorTotal) {
    int score = nearest(s);
    if (errorTotal == 0) return kFullScore;
    if (score >= kFullScore) return kFullScore - 1; // any error costs the full score
    return score;
}

constexpr int kFullPercent = 100;

/// A percentage of points, inside 0..100 whatever counts a damaged file held.
int percentInRange(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, kFullPercent));
}

} // namespace

int totalPoints(const TaskTable& table, int taskCount) {
    int total = 0;
    for (int t = 1; t <= std::clamp(taskCount, 0, kPositions); ++t)
        total += table[t].points;
    return total;
}

int ComputeScore120(RunState& run, const TaskTable& table, const TestSettings& settings,
                    ScoreIndexing indexing) {
    const int n = run.taskCount;
    const int u = run.attemptedPoints;
    const int e = run.errorTotal;

    if (run.creditAttempt >= 1) return run.score120 = creditScore(run, table);

    if (u == 0) {
        // Nothing judged: no error is possible (a stored file claiming errors earns nothing).
        return run.score120 = e == 0 ? kFullScore : 0;
    }

    if (resultRules(run.workMode()).unweightedScore)
        return run.score120 = finishScore(kFullScore - (kScale / u) * e, e);

    const double w = weightSum(settings, n);
    std::vector<double> taskValue(static_cast<std::size_t>(kPositions + 1), 0.0);
    if (indexing == ScoreIndexing::Live) {
        for (int t = 1; t <= n; ++t) {
            const TaskRecord& task = table[t];
            // Weights belong to composed task numbers; slot t holds the task served at t.
            const int weight = settings.weights[static_cast<std::size_t>(slotIndex(task.servedOrder))];
            taskValue[static_cast<std::size_t>(t)] =
                weight != 0 && w != 0 ? kScale * weight / w : (kScale / u) * task.points;
        }
    } else {
        for (int p = 1; p <= n; ++p) {
            const int t = slotIndex(table[p].servedOrder);
            if (t == 0) continue;
            taskValue[static_cast<std::size_t>(t)] =
                w != 0 ? kScale * settings.weights[static_cast<std::size_t>(t)] / w
                       : (kScale / u) * table[t].points;
        }
    }

    const double s = lessErrorsAndGuesses(taskValue, run.errorPoints, run.wrongPicks, run.countedPoints,
                                          table, settings, w, n, kScale / u, PenaltyOrder::TaskByTask);
    return run.score120 = finishScore(s, e);
}

int gradeOfScore(int score120, int gradingScale, bool everyPointLost) {
    if (everyPointLost) return 0;
    const int grade = std::max(1, nearest(gradingScale * static_cast<double>(score120) / kScale));
    return gradingScale >= 1 ? std::min(grade, gradingScale) : grade; // whatever a damaged file held
}

int ComputeGrade(RunState& run, const TestSettings& settings) {
    const bool everyPointLost = run.errorTotal == run.attemptedPoints && run.creditAttempt <= 1;
    return run.grade = gradeOfScore(run.score120, settings.gradingScale, everyPointLost);
}

int PercentCorrect(const RunState& run) {
    if (run.attemptedPoints == 0) return kFullPercent;
    return percentInRange(kFullPercent -
                          static_cast<long long>(run.errorTotal) * kFullPercent / run.attemptedPoints);
}

namespace {

int percentOfTask(int counted, int points, int errors) {
    const long long d = counted != 0 ? counted : points;
    if (d == 0) return errors > 0 ? 0 : kFullPercent; // nothing offered, nothing lost
    return percentInRange((d - errors) * kFullPercent / d);
}

} // namespace

int TaskPercent(const RunState& run, const TaskTable& table, int t) {
    const std::size_t i = static_cast<std::size_t>(slotIndex(t));
    return percentOfTask(run.countedPoints[i], table[slotIndex(t)].points, run.errorPoints[i]);
}

int storedTaskPercent(const StoredTaskCounts& counts, const TaskTable& table, int t) {
    const std::size_t i = static_cast<std::size_t>(slotIndex(t));
    return percentOfTask(counts.countedPoints[i], table[slotIndex(t)].points, counts.errorPoints[i]);
}

int storedAttemptedPoints(const StoredTaskCounts& counts, int taskCount, const TaskTable& table) {
    long long sum = 0;
    for (int t = 1; t <= taskCount && t <= kPositions; ++t) {
        const int counted = counts.countedPoints[static_cast<std::size_t>(t)];
        sum += counted != 0 ? counted : table[t].points;
    }
    return clampedToInt(sum);
}

int StoredRunGrade(const StoredTaskCounts& counts, int taskCount, const TaskTable& table,
                   const TestSettings& settings, int uPrime) {
    const int n = taskCount < kPositions ? taskCount : kPositions;
    long long pointSum = 0;
    long long errorSum = 0;
    for (int t = 1; t <= n; ++t) {
        pointSum += table[t].points;
        errorSum += counts.errorPoints[static_cast<std::size_t>(t)];
    }
    if (pointSum == errorSum) return 0;

    const double w = weightSum(settings, n);
    std::vector<double> taskValue(static_cast<std::size_t>(kPositions + 1), 0.0);
    for (int t = 1; t <= n; ++t) {
        const std::size_t i = static_cast<std::size_t>(t);
        // U' = 0 offers nothing to lose: every task carries 0.
        if (w != 0)
            taskValue[i] = kScale * settings.weights[i] / w;
        else if (uPrime != 0)
            taskValue[i] = (kScale / uPrime) * table[t].points;
    }
    // No substitution for a task value of 0 here.
    const double s =
        lessErrorsAndGuesses(taskValue, counts.errorPoints, counts.wrongPicks, counts.countedPoints, table,
                             settings, w, n, 0.0, PenaltyOrder::AsOneSum);
    const int r = nearest(s);
    if (static_cast<long long>(settings.gradingScale) * r < 0) return 1;
    const int grade = nearest(settings.gradingScale * static_cast<double>(r) / kScale);
    return settings.gradingScale >= 1 ? std::min(grade, settings.gradingScale) : grade;
}

GradeLevel GradeBand(int grade, int gradingScale) {
    const long long scale = gradingScale;
    if (grade <= scale / 4) return GradeLevel::Low;
    if (grade <= scale / 2) return GradeLevel::Middle;
    if (grade <= (3 * scale) / 4) return GradeLevel::Sufficient;
    return GradeLevel::High;
}

std::string gradeLevelName(GradeLevel level) {
    switch (level) {
    case GradeLevel::Low:
        return utf8ToCp1251("Низький");
    case GradeLevel::Middle:
        return utf8ToCp1251("Середній");
    case GradeLevel::Sufficient:
        return utf8ToCp1251("Достатній");
    case GradeLevel::High:
        return utf8ToCp1251("Високий");
    }
    return {};
}

bool GradeShown(const RunState& run, const TestSettings& settings) {
    if (!resultRules(run.workMode()).showsGrade) return false;
    return run.creditAttempt > 1 ||
           (settings.showGrade && run.creditBest > 0 && run.errorTotal != run.attemptedPoints);
}

std::string GradeSoundName(const RunState& run, const TestSettings& settings) {
    // A scale of 0 (a hand-edited settings file) has no 12-point equivalent.
    if (!GradeShown(run, settings) || settings.gradingScale <= 0) return kNoGradeSound;
    return std::to_string(static_cast<long long>(run.grade) * kTwelvePointScale / settings.gradingScale);
}

} // namespace znannia
