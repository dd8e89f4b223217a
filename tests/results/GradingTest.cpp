#include "results/Grading.h"
#include "platform/Cp1251.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace znannia;

namespace {

struct TaskCounts {
    int points = 1;
    int errorPoints = 0;
    int wrongPicks = 0;
    int countedPoints = 0;
    int itemCount = 4;
    int servedOrder = 0; // 0: the slot's own number
};

/// A task table on the heap that copies like a value: a case table holds dozens of runs, and as
/// many tables of half a megabyte on the stack overflow it (under the address sanitizer at once).
class HeapTable {
  public:
    HeapTable() : m_table(std::make_unique<TaskTable>()) {}
    HeapTable(const HeapTable& other) : m_table(std::make_unique<TaskTable>(*other.m_table)) {}
    HeapTable& operator=(const HeapTable& other) {
        *m_table = *other.m_table;
        return *this;
    }
    TaskTable* operator->() const { return m_table.get(); }
    operator const TaskTable&() const { return *m_table; }

  private:
    std::unique_ptr<TaskTable> m_table;
};

struct GradedRun {
    RunState run;
    HeapTable table;
    TestSettings settings;
};

// A finished run over the given slots; U is the sum of the points unless given.
GradedRun makeRun(WorkMode mode, const std::vector<TaskCounts>& tasks, int errorTotal, int attempted = -1) {
    GradedRun r;
    r.run.mode = static_cast<std::int32_t>(mode);
    r.run.taskCount = static_cast<int>(tasks.size());
    r.run.tasksReached = r.run.taskCount;
    r.run.creditBest = 1;
    int u = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const std::size_t t = i + 1;
        r.table->slots[t].points = tasks[i].points;
        r.table->slots[t].itemCount = tasks[i].itemCount;
        r.table->slots[t].servedOrder = tasks[i].servedOrder ? tasks[i].servedOrder : static_cast<int>(t);
        r.run.errorPoints[t] = tasks[i].errorPoints;
        r.run.wrongPicks[t] = tasks[i].wrongPicks;
        r.run.countedPoints[t] = tasks[i].countedPoints;
        u += tasks[i].points;
    }
    r.run.attemptedPoints = attempted >= 0 ? attempted : u;
    r.run.errorTotal = errorTotal;
    return r;
}

std::vector<TaskCounts> plainTasks(int count, int points) {
    return std::vector<TaskCounts>(count, {points});
}

} // namespace

TEST(Rounding, NearestGoesToTheEvenNeighbourAtHalves) {
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {{2.5, 2},   {3.5, 4}, {0.5, 0},      {-0.5, 0},
                          {-1.5, -2}, {8.4, 8}, {119.52, 120}, {-2.6, -3}};
    for (const Case& c : cases)
        EXPECT_EQ(nearest(c.x), c.expected) << c.x;
}

TEST(Grading, Score120Cases) {
    struct Case {
        const char* what;
        GradedRun run;
        ScoreIndexing indexing;
        int expected;
    };
    std::vector<Case> cases;

    cases.push_back(
        {"Hint, U 10, E 3", makeRun(WorkMode::Hint, plainTasks(10, 1), 3), ScoreIndexing::Live, 84});
    cases.push_back({"Hint, one error that rounds to 120 gives 119",
                     makeRun(WorkMode::Hint, plainTasks(50, 6), 1), ScoreIndexing::Live, 119});
    {
        auto tasks = plainTasks(50, 5); // 120 / 250 = 0.48 per point: nearest(119.52) = 120
        tasks[7].errorPoints = 1;
        cases.push_back({"Training, one error that rounds to 120 gives 119",
                         makeRun(WorkMode::Training, tasks, 1), ScoreIndexing::Live, 119});
    }
    {
        auto tasks = plainTasks(2, 1);
        tasks[0].wrongPicks = 3;
        GradedRun r = makeRun(WorkMode::ControlWork, tasks, 0);
        r.settings.guessProbability = 2;
        cases.push_back({"no errors give 120 despite the guessing penalty", r, ScoreIndexing::Live, 120});
    }
    {
        std::vector<TaskCounts> tasks = {{1, 1, 0}, {1, 0, 1}};
        GradedRun r = makeRun(WorkMode::Training, tasks, 1);
        r.settings.guessProbability = 0; // d = itemCount = 4: 120 - 60 - 60 / 4
        cases.push_back({"optimal guessing divisor is the item count", r, ScoreIndexing::Live, 45});
        r.settings.guessProbability = 2; // 120 - 60 - 60 / 2
        cases.push_back({"guessing divisor 2", r, ScoreIndexing::Live, 30});
        r.settings.guessProbability = 1;
        cases.push_back({"no guessing penalty", r, ScoreIndexing::Live, 60});
    }
    {
        GradedRun r = makeRun(WorkMode::Credit, plainTasks(10, 1), 0);
        r.run.creditAttempt = 3;
        cases.push_back({"Credit, third attempt finished", r, ScoreIndexing::Live, 96});
        r.run.creditAttempt = 1;
        r.run.tasksReached = 3;
        r.run.creditBest = 3; // nearest(120 - 12 * 7)
        cases.push_back({"Credit, first attempt not finished", r, ScoreIndexing::Live, 36});
        r.run.creditBest = 0;
        cases.push_back({"Credit score is at least 1", r, ScoreIndexing::Live, 1});
    }
    {
        // Weights 0, 2, 2; the error lies on the unweighted first task.
        std::vector<TaskCounts> tasks = {{1, 1}, {1, 0}, {1, 0}};
        GradedRun r = makeRun(WorkMode::ControlWork, tasks, 1);
        r.settings.weights[2] = 2;
        r.settings.weights[3] = 2;
        cases.push_back({"weight 0 among weights, live: unweighted value", r, ScoreIndexing::Live, 80});
        cases.push_back({"weight 0 among weights, review: value 0", r, ScoreIndexing::Review, 119});
    }
    {
        // Served order 3, 1, 2 with weights 1, 1, 4 by composed number: slot 1 holds task 3.
        std::vector<TaskCounts> tasks = {{1, 1, 0, 0, 4, 3}, {1, 0, 0, 0, 4, 1}, {1, 0, 0, 0, 4, 2}};
        GradedRun r = makeRun(WorkMode::Training, tasks, 1);
        r.settings.weights[1] = 1;
        r.settings.weights[2] = 1;
        r.settings.weights[3] = 4;
        cases.push_back({"live weights follow the task held in the slot", r, ScoreIndexing::Live, 40});
    }
    {
        // countedPoints replaces the points as divisor only with weights set.
        std::vector<TaskCounts> tasks = {{2, 1, 0, 4}, {2, 0}};
        GradedRun r = makeRun(WorkMode::Training, tasks, 1);
        cases.push_back({"unweighted: divisor is the points", r, ScoreIndexing::Live, 90});
        r.settings.weights[1] = 1;
        r.settings.weights[2] = 1;
        cases.push_back({"weighted: divisor is the counted points", r, ScoreIndexing::Live, 105});
    }

    // Counts that would divide by zero.
    cases.push_back({"Credit without tasks",
                     [] {
                         GradedRun r = makeRun(WorkMode::Credit, {}, 0);
                         r.run.creditAttempt = 1;
                         return r;
                     }(),
                     ScoreIndexing::Live, 120});
    {
        GradedRun r = makeRun(WorkMode::Credit, plainTasks(4, 0), 0);
        r.run.creditAttempt = 2;
        r.run.tasksReached = 1;
        cases.push_back({"Credit unfinished with no points on offer", r, ScoreIndexing::Live, 90});
    }
    cases.push_back({"nothing judged", makeRun(WorkMode::Hint, {}, 0, 0), ScoreIndexing::Live, 120});
    cases.push_back({"nothing judged but errors claimed", makeRun(WorkMode::Training, plainTasks(2, 1), 1, 0),
                     ScoreIndexing::Review, 0});
    {
        // A multiple-choice task without right options offers 0 points.
        std::vector<TaskCounts> tasks = {{0, 0, 2}, {1, 1}, {1, 0}};
        GradedRun r = makeRun(WorkMode::Training, tasks, 1);
        r.settings.guessProbability = 2;
        cases.push_back({"a task with 0 points adds no share and no penalty", r, ScoreIndexing::Live, 60});
        r.settings.weights = {0, 1, 1, 1};
        cases.push_back({"same with weights", r, ScoreIndexing::Review, 80});
        r.settings.guessProbability = 0;
        r.table->slots[2].itemCount = 0;
        r.run.wrongPicks[2] = 5;
        cases.push_back({"optimal guessing on a task without items", r, ScoreIndexing::Live, 80});
    }

    for (Case& c : cases)
        EXPECT_EQ(ComputeScore120(c.run.run, c.run.table, c.run.settings, c.indexing), c.expected) << c.what;
}

TEST(Grading, ReviewIndexingReadsTheComposedSlotsThroughServedOrder) {
    // The same run, once with the slots in served order (3, 1, 2) and once in composed order.
    std::vector<TaskCounts> served = {{3, 2, 1, 0, 5, 3}, {1, 0, 0, 0, 5, 1}, {2, 1, 0, 0, 5, 2}};
    GradedRun live = makeRun(WorkMode::Monitoring, served, 3);
    live.settings.guessProbability = 0;
    std::vector<TaskCounts> composed = {{1, 0, 0, 0, 5, 3}, {2, 1, 0, 0, 5, 1}, {3, 2, 1, 0, 5, 2}};
    GradedRun review = makeRun(WorkMode::Monitoring, composed, 3);
    review.settings.guessProbability = 0;
    const int liveScore = ComputeScore120(live.run, live.table, live.settings, ScoreIndexing::Live);
    EXPECT_EQ(liveScore, 56); // 120 - 60 / 3 * 2 - 40 / 2 * 1 - 1 * (60 / 3) / 5
    EXPECT_EQ(ComputeScore120(review.run, review.table, review.settings, ScoreIndexing::Review), liveScore);
}

TEST(Grading, SumsAreTakenInTheOrderOfTheirRules) {
    // Weights 2, 8, 7, 7 give task values 10, 40, 35 and 35; the error shares 10/3 + 40/3 + 70/3
    // + 35/2 make 57.5, so S is 62.5 and nearest gives 62. Taken from 120 one by one in doubles
    // the shares leave 62.500000000000014, which rounds to 63.
    std::vector<TaskCounts> tasks = {{3, 1}, {3, 1}, {3, 2}, {2, 1}};
    GradedRun r = makeRun(WorkMode::Training, tasks, 5);
    r.settings.weights = {0, 2, 8, 7, 7};
    EXPECT_EQ(ComputeScore120(r.run, r.table, r.settings, ScoreIndexing::Live), 62);
    EXPECT_EQ(ComputeScore120(r.run, r.table, r.settings, ScoreIndexing::Review), 62);

    const auto storedGrade = [](const GradedRun& g) {
        StoredTaskCounts counts;
        counts.errorPoints = g.run.errorPoints;
        counts.wrongPicks = g.run.wrongPicks;
        counts.countedPoints = g.run.countedPoints;
        const int n = g.run.taskCount;
        return StoredRunGrade(counts, n, g.table, g.settings, storedAttemptedPoints(counts, n, g.table));
    };
    r.settings.gradingScale = 120; // the grade is R itself
    EXPECT_EQ(storedGrade(r), 62);

    // A stored run takes its penalties as one sum: weights 5, 3 give 75 and 45, S = 120 - 37.5
    // - 45 = 37.5, and the penalties 2 * 37.5 / 9 + 1 * 15 / 9 make 10: R = nearest(27.5) = 28.
    // Taken one by one they leave 27.499999999999996, which rounds to 27.
    GradedRun stored = makeRun(WorkMode::Monitoring, {{2, 1, 2}, {3, 3, 1}}, 4);
    stored.settings.weights = {0, 5, 3};
    stored.settings.guessProbability = 9;
    stored.settings.gradingScale = 120;
    EXPECT_EQ(storedGrade(stored), 28);
}

TEST(Grading, GradeCases) {
    struct Case {
        int scale;
        int score;
        int u;
        int e;
        int attempt;
        int expected;
    };
    const Case cases[] = {
        {12, 84, 10, 3, 0, 8},                          // nearest(8.4)
        {12, 5, 10, 9, 0, 1},                           // nearest(0.5) = 0, raised to 1
        {12, 25, 10, 6, 0, 2},                          // nearest(2.5) = 2
        {12, 1, 10, 10, 0, 0},                          // every point lost
        {12, 1, 10, 10, 1, 0},                          // also on the first Credit attempt
        {12, 96, 10, 10, 3, 10},                        // a later Credit attempt keeps its grade
        {60, 120, 4, 0, 0, 60},  {12, 120, 0, 0, 0, 0}, // nothing judged: E = U
    };
    for (const Case& c : cases) {
        RunState run;
        TestSettings settings;
        settings.gradingScale = c.scale;
        run.score120 = c.score;
        run.attemptedPoints = c.u;
        run.errorTotal = c.e;
        run.creditAttempt = c.attempt;
        EXPECT_EQ(ComputeGrade(run, settings), c.expected) << c.scale << " " << c.score;
        EXPECT_EQ(run.grade, c.expected);
    }
}

TEST(Grading, PercentsAndTheirZeroDivisors) {
    GradedRun r = makeRun(WorkMode::Training, {{4, 1, 0, 0}, {2, 1, 0, 3}, {0, 0, 0, 0}, {0, 1, 0, 0}}, 3);
    EXPECT_EQ(PercentCorrect(r.run), 100 - (3 * 100 / 6));
    EXPECT_EQ(TaskPercent(r.run, r.table, 1), 75);
    EXPECT_EQ(TaskPercent(r.run, r.table, 2), 66);  // D = counted 3: 200 div 3
    EXPECT_EQ(TaskPercent(r.run, r.table, 3), 100); // nothing offered, nothing lost
    EXPECT_EQ(TaskPercent(r.run, r.table, 4), 0);
    r.run.attemptedPoints = 0;
    r.run.errorTotal = 0;
    EXPECT_EQ(PercentCorrect(r.run), 100);
}

TEST(Grading, CountsOfADamagedFileNeitherWrapNorCrash) {
    // Counts no run makes (the readers refuse them; grading holds all the same): 2^29 * 100 wraps
    // to INT_MIN in 32 bits, and INT_MIN divided by -1 stops the program. A percentage stays in
    // 0..100.
    constexpr int kWraps = 1 << 29;
    GradedRun r = makeRun(WorkMode::Training, {{1, -1 - kWraps, 0, -1}}, kWraps);
    r.run.attemptedPoints = -1;
    EXPECT_EQ(PercentCorrect(r.run), 100);
    EXPECT_EQ(TaskPercent(r.run, r.table, 1), 0);
    StoredTaskCounts counts;
    counts.errorPoints = r.run.errorPoints;
    counts.countedPoints = r.run.countedPoints;
    EXPECT_EQ(storedTaskPercent(counts, r.table, 1), 0);
    counts.errorPoints[1] = -5;
    counts.countedPoints[1] = 0;
    EXPECT_EQ(storedTaskPercent(counts, r.table, 1), 100);

    // Credit with an attempt count or a best result no run can reach: at least 1, never above 120.
    GradedRun credit = makeRun(WorkMode::Credit, plainTasks(10, 1), 0);
    credit.run.creditAttempt = INT_MAX;
    EXPECT_EQ(ComputeScore120(credit.run, credit.table, credit.settings, ScoreIndexing::Review), 1);
    credit.run.creditAttempt = 1;
    credit.run.tasksReached = 3;
    credit.run.creditBest = INT_MIN;
    EXPECT_EQ(ComputeScore120(credit.run, credit.table, credit.settings, ScoreIndexing::Review), 1);
    credit.run.creditBest = 90; // above the 10 points on offer (found by fuzzing: it scored 172)
    EXPECT_EQ(ComputeScore120(credit.run, credit.table, credit.settings, ScoreIndexing::Review), 120);
}

TEST(Grading, StoredRunGradeCases) {
    struct Case {
        const char* what;
        std::vector<TaskCounts> tasks;
        int scale;
        int guess;
        std::vector<int> weights;
        int expected;
    };
    const Case cases[] = {
        {"every point lost", {{1, 1}, {2, 2}}, 12, 1, {}, 0},
        {"one of three points lost", {{1, 1}, {2, 0}}, 12, 1, {}, 8}, // R = 80
        {"weighted", {{1, 1}, {2, 0}}, 12, 1, {0, 1, 3}, 9},          // R = 90
        {"guessing down to 0", {{1, 0, 2}, {1, 1}}, 12, 2, {}, 0},    // 120 - 60 - 2 * 60 / 2
        {"negative score gives 1", {{1, 0, 9}, {1, 1}}, 12, 2, {}, 1},
        {"a task with no points", {{0, 0}, {2, 1}}, 12, 1, {}, 6},
        {"counted points with weights", {{2, 1, 0, 4}, {2, 0}}, 12, 1, {0, 1, 1}, 10}, // nearest(10.5)
    };
    for (const Case& c : cases) {
        GradedRun r = makeRun(WorkMode::Monitoring, c.tasks, 0);
        r.settings.gradingScale = c.scale;
        r.settings.guessProbability = c.guess;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            r.settings.weights[i] = c.weights[i];
        StoredTaskCounts counts;
        counts.errorPoints = r.run.errorPoints;
        counts.wrongPicks = r.run.wrongPicks;
        counts.countedPoints = r.run.countedPoints;
        const int n = static_cast<int>(c.tasks.size());
        EXPECT_EQ(StoredRunGrade(counts, n, r.table, r.settings, storedAttemptedPoints(counts, n, r.table)),
                  c.expected)
            << c.what;
    }
}

// The readers keep the scale in 5..120; grading itself still takes any scale without overflow
// and never gives a grade above it (a scale of 2 000 000 000 overflowed the 12-point sound name
// and the grade bands).
TEST(Grading, AHugeScaleNeitherOverflowsNorPassesItsTop) {
    GradedRun r = makeRun(WorkMode::Training, plainTasks(4, 1), 0);
    r.settings.gradingScale = 2'000'000'000;
    r.run.score120 = 120;
    EXPECT_EQ(ComputeGrade(r.run, r.settings), 2'000'000'000);
    EXPECT_EQ(GradeSoundName(r.run, r.settings), "12");
    EXPECT_EQ(GradeBand(r.run.grade, r.settings.gradingScale), GradeLevel::High);
    EXPECT_EQ(GradeBand(1'400'000'000, r.settings.gradingScale), GradeLevel::Sufficient);
    r.settings.gradingScale = 12;
    r.run.score120 = 200; // no run scores this; the grade stays on the scale
    EXPECT_EQ(ComputeGrade(r.run, r.settings), 12);
}

TEST(Grading, StoredRunGradeWithNothingOffered) {
    HeapTable table;
    TestSettings settings;
    StoredTaskCounts counts;
    table->slots[1].points = 0;
    counts.countedPoints[1] = 0;
    counts.errorPoints[1] = -1; // only a damaged file holds this; it must not divide by U' = 0
    EXPECT_EQ(storedAttemptedPoints(counts, 1, table), 0);
    EXPECT_EQ(StoredRunGrade(counts, 1, table, settings, 0), 12);
}

TEST(Grading, BandsOnTheTwelvePointScale) {
    const GradeLevel expected[13] = {GradeLevel::Low,        GradeLevel::Low,        GradeLevel::Low,
                                     GradeLevel::Low,        GradeLevel::Middle,     GradeLevel::Middle,
                                     GradeLevel::Middle,     GradeLevel::Sufficient, GradeLevel::Sufficient,
                                     GradeLevel::Sufficient, GradeLevel::High,       GradeLevel::High,
                                     GradeLevel::High};
    for (int g = 0; g <= 12; ++g)
        EXPECT_EQ(GradeBand(g, 12), expected[g]) << g;
    EXPECT_EQ(GradeBand(2, 5), GradeLevel::Middle); // 5 div 4 = 1 < 2 <= 5 div 2 = 2
    EXPECT_EQ(cp1251ToUtf8(gradeLevelName(GradeLevel::Sufficient)), "Достатній");
}

TEST(Grading, GradeShownAndItsSound) {
    struct Case {
        WorkMode mode;
        int attempt;
        bool showGrade;
        int creditBest;
        int u, e;
        int grade, scale;
        bool shown;
        const char* sound;
    };
    const Case cases[] = {
        {WorkMode::Training, 0, true, 1, 10, 3, 8, 12, true, "8"},
        {WorkMode::Training, 0, false, 1, 10, 3, 8, 12, false, "Last"},
        {WorkMode::Training, 0, true, 1, 10, 10, 0, 12, false, "Last"},
        {WorkMode::Monitoring, 0, true, 1, 10, 3, 8, 12, false, "Last"},
        {WorkMode::Credit, 2, false, 0, 10, 10, 10, 12, true, "10"},
        {WorkMode::Credit, 1, true, 0, 10, 3, 5, 12, false, "Last"},
        {WorkMode::ControlWork, 0, true, 1, 10, 1, 45, 60, true, "9"},
        {WorkMode::ControlWork, 0, true, 1, 10, 1, 1, 0, true,
         "Last"}, // a scale of 0 read from a damaged file
    };
    for (const Case& c : cases) {
        RunState run;
        TestSettings settings;
        run.mode = static_cast<std::int32_t>(c.mode);
        run.creditAttempt = c.attempt;
        run.creditBest = c.creditBest;
        run.attemptedPoints = c.u;
        run.errorTotal = c.e;
        run.grade = c.grade;
        settings.showGrade = c.showGrade;
        settings.gradingScale = c.scale;
        EXPECT_EQ(GradeShown(run, settings), c.shown);
        EXPECT_EQ(GradeSoundName(run, settings), c.sound);
    }
}
