// Item analysis: the worked example of docs/item-analysis.md against figures computed by hand,
// the group rule at 20 runs, the flags, and the gathering of options from stored runs.
#include "results/ItemAnalysisExample.h"

#include "platform/Cp1251.h"
#include "results/ItemAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace znannia;
using namespace znannia::testsupport;

namespace {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '|');)
        out.push_back(part);
    return out;
}

ItemAnalysisInput exampleInput() {
    ItemAnalysisInput in;
    for (int t = 0; t < kExampleTasks; ++t) {
        ItemTask task;
        task.format = t == 2   ? TaskFormat::MultipleChoiceCounted
                      : t == 4 ? TaskFormat::DirectEntry
                               : TaskFormat::SingleChoice;
        if (t < 4)
            for (int o = 0; o < 4 && kExampleOptions[t][o]; ++o)
                task.options.push_back(
                    {utf8ToCp1251(kExampleOptions[t][o]), o == 0 || (t == 2 && o == 1), true});
        in.tasks.push_back(task);
    }
    for (int r = 0; r < kExampleRuns; ++r) {
        ItemRun run;
        for (int t = 0; t < kExampleTasks; ++t) {
            run.gained.push_back(kExampleGained[r][t]);
            run.offered.push_back(kExampleOffered[t]);
            std::vector<int> chosen;
            if (t < 4)
                for (const std::string& c : split(kExampleChoices[r][t]))
                    for (std::size_t o = 0; o < in.tasks[static_cast<std::size_t>(t)].options.size(); ++o)
                        if (in.tasks[static_cast<std::size_t>(t)].options[o].text == utf8ToCp1251(c))
                            chosen.push_back(static_cast<int>(o));
            run.chosen.push_back(chosen);
        }
        in.runs.push_back(run);
    }
    return in;
}

constexpr double kTolerance = 1e-9;

} // namespace

// Every figure of the worked example, as the documentation computes it by hand.
TEST(ItemAnalysis, WorkedExampleGivesTheHandComputedFigures) {
    const ItemAnalysis a = AnalyseItems(exampleInput());
    EXPECT_EQ(a.runs, 10);
    EXPECT_EQ(a.groups, GroupRule::Halves);
    EXPECT_EQ(a.groupSize, 5);
    ASSERT_EQ(a.tasks.size(), 5u);

    struct Expected {
        double facility, discrimination;
        std::optional<double> pointBiserial;
        std::vector<ItemFlag> flags;
    };
    // Point-biserial: covariance of the task score with the rest of the test over both deviations.
    const Expected expected[] = {
        {1.0, 0.0, std::nullopt, {ItemFlag::TooEasy}},                       // everyone right
        {0.5, 0.8 - 0.2, 0.25 / std::sqrt(0.25 * 1.09), {}},                 // 5 of 10
        {11.0 / 20, 9.0 / 10 - 2.0 / 10, 0.37 / std::sqrt(0.69 * 0.41), {}}, // 11 of 20 points
        {0.4, 0.2 - 0.6, -0.4 / std::sqrt(0.24 * 2.4), {ItemFlag::WrongKey, ItemFlag::Weak}},
        {0.4, 0.8 - 0.0, 0.2 / std::sqrt(0.24 * 1.2), {}},
    };
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE("task " + std::to_string(t + 1));
        const TaskFigures& f = a.tasks[static_cast<std::size_t>(t)];
        const Expected& e = expected[t];
        EXPECT_EQ(f.task, t + 1);
        EXPECT_EQ(f.maxPoints, kExampleOffered[t]);
        ASSERT_TRUE(f.facility && f.discrimination);
        EXPECT_NEAR(*f.facility, e.facility, kTolerance);
        EXPECT_NEAR(*f.discrimination, e.discrimination, kTolerance);
        ASSERT_EQ(f.pointBiserial.has_value(), e.pointBiserial.has_value());
        if (e.pointBiserial) {
            EXPECT_NEAR(*f.pointBiserial, *e.pointBiserial, kTolerance);
        }
        EXPECT_EQ(f.flags, e.flags);
    }
    // Totals 5 5 5 4 4 3 3 2 2 1: mean 3.4, variance 18.4 / 10; task variances 0 + 0.25 + 0.69 +
    // 0.24 + 0.24 = 1.42.
    EXPECT_NEAR(a.test.mean, 3.4, kTolerance);
    EXPECT_NEAR(a.test.sd, std::sqrt(1.84), kTolerance);
    ASSERT_TRUE(a.test.alpha && a.test.sem);
    EXPECT_NEAR(*a.test.alpha, 5.0 / 4 * (1 - 1.42 / 1.84), kTolerance);
    EXPECT_NEAR(*a.test.sem, std::sqrt(1.84) * std::sqrt(1 - *a.test.alpha), kTolerance);

    // Distractors: how often each option was marked, and nobody left a choice task empty.
    const auto counts = [&](int t) {
        std::vector<int> out;
        for (const OptionCount& c : a.tasks[static_cast<std::size_t>(t)].options)
            out.push_back(c.chosen);
        return out;
    };
    EXPECT_EQ(counts(0), (std::vector<int>{10, 0, 0}));
    EXPECT_EQ(counts(1), (std::vector<int>{5, 2, 3}));
    EXPECT_EQ(counts(2), (std::vector<int>{7, 4, 6, 3}));
    EXPECT_EQ(counts(3), (std::vector<int>{4, 5, 1}));
    EXPECT_EQ(a.tasks[1].noChoice, 0);
    EXPECT_TRUE(a.tasks[4].options.empty());
}

// From 20 runs the groups are the upper and lower 27 % (rounded to whole pupils); below, the
// halves, the middle run left out when the count is odd.
TEST(ItemAnalysis, GroupsFollowTheRunCount) {
    struct Case {
        int runs;
        GroupRule rule;
        int size;
    };
    const Case cases[] = {
        {1, GroupRule::Halves, 0},          {2, GroupRule::Halves, 1},      {9, GroupRule::Halves, 4},
        {19, GroupRule::Halves, 9},         {20, GroupRule::Extremes27, 5}, {50, GroupRule::Extremes27, 14},
        {1000, GroupRule::Extremes27, 270},
    };
    for (const Case& c : cases) {
        ItemAnalysisInput in;
        in.tasks.push_back({TaskFormat::SingleChoice, {}});
        in.tasks.push_back({TaskFormat::SingleChoice, {}});
        // Run r gets task 1 right when r is in the upper half and task 2 right when r is odd.
        for (int r = 0; r < c.runs; ++r)
            in.runs.push_back({{r < c.runs / 2 ? 1 : 0, r % 2}, {1, 1}, {{}, {}}});
        const ItemAnalysis a = AnalyseItems(in);
        SCOPED_TRACE(c.runs);
        EXPECT_EQ(a.groups, c.rule);
        EXPECT_EQ(a.groupSize, c.size);
        EXPECT_EQ(a.tasks[0].discrimination.has_value(), c.size > 0);
        if (c.runs == 1) {
            EXPECT_FALSE(a.test.alpha); // totals all alike
            EXPECT_EQ(a.tasks[0].noChoice, 1);
        }
    }
}

// The flag thresholds: facility above 0.9 or below 0.2, negative discrimination, weak correlation.
TEST(ItemAnalysis, FlagsMarkTasksThatDidNotWork) {
    ItemAnalysisInput in;
    for (int t = 0; t < 4; ++t)
        in.tasks.push_back({TaskFormat::SingleChoice, {}});
    // Task 1 is right for one run in ten (too hard), task 2 for two of the weakest only, tasks 3
    // and 4 sort the class.
    const int rows[10][4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, 1, 1},
                             {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}};
    for (const auto& row : rows)
        in.runs.push_back({{row[0], row[1], row[2], row[3]}, {1, 1, 1, 1}, {{}, {}, {}, {}}});
    const ItemAnalysis a = AnalyseItems(in);
    EXPECT_EQ(a.tasks[0].flags, (std::vector<ItemFlag>{ItemFlag::TooHard}));
    EXPECT_EQ(a.tasks[1].flags, (std::vector<ItemFlag>{ItemFlag::WrongKey, ItemFlag::Weak}));
    EXPECT_TRUE(a.tasks[2].flags.empty());
    EXPECT_NEAR(*a.tasks[2].pointBiserial, 0.2 / std::sqrt(0.25 * 0.36), kTolerance);
    EXPECT_EQ(itemFlagCode(ItemFlag::WrongKey), "wrong-key");
    EXPECT_EQ(itemFlagName(ItemFlag::TooEasy), "надто легке");

    // No runs: nothing to divide by, nothing claimed.
    const ItemAnalysis none = AnalyseItems({in.tasks, {}});
    EXPECT_EQ(none.runs, 0);
    EXPECT_FALSE(none.tasks[0].facility || none.tasks[0].discrimination || none.tasks[0].pointBiserial);
    EXPECT_FALSE(none.test.alpha || none.test.sem);
}

// Stored runs give the analysis their points and their marks counted by option text: the test's
// right options first, a text the test no longer has added, runs without tasks or of another test
// left out and named.
TEST(ItemAnalysis, StoredRunsAreGatheredByOptionText) {
    TaskTable table;
    TaskRecord& task = table[1];
    task.format = TaskFormat::SingleChoice;
    task.itemCount = 3;
    task.points = 1;
    task.options[1] = "B";
    task.options[2] = "A";
    task.options[3] = "C";
    task.optionLetters[1] = 'B';
    task.optionLetters[2] = 'A';
    task.optionLetters[3] = 'C';
    task.keyTexts[2] = "A";

    const auto run = [](std::vector<std::string> served, std::vector<bool> marked, int gained) {
        StoredRun r;
        r.taskCount = 1;
        r.hasTasks = true;
        StoredTaskAnswer a;
        a.answered = true;
        a.offered = 1;
        a.gained = gained;
        a.options = std::move(served);
        a.marked = std::move(marked);
        r.tasks.push_back(a);
        return r;
    };
    std::vector<StoredRun> runs = {run({"C", "A", "B"}, {false, true, false}, 1),
                                   run({"A", "D", "B"}, {false, true, false}, 0),
                                   run({"B", "C", "A"}, {false, false, false}, 0)};
    StoredRun hint;
    hint.name = "X100";
    runs.push_back(hint);
    StoredRun other = run({"A"}, {true}, 1);
    other.name = "Y200";
    other.taskCount = 2;
    runs.push_back(other);
    StoredRun damaged = run({"A"}, {true}, 1);
    damaged.name = "Y300";
    damaged.status = StoredRunStatus::Damaged;
    runs.push_back(damaged);

    const ItemAnalysisSource src = itemAnalysisInput(runs, table, 1);
    ASSERT_EQ(src.input.runs.size(), 3u);
    EXPECT_EQ(src.withoutTasks, 1);
    ASSERT_EQ(src.leftOut.size(), 2u);
    EXPECT_EQ(src.leftOut[0].rfind("Y200: ", 0), 0u) << src.leftOut[0];
    EXPECT_EQ(src.leftOut[1].rfind("Y300: ", 0), 0u) << src.leftOut[1];

    const ItemAnalysis a = AnalyseItems(src.input);
    const std::vector<OptionCount>& options = a.tasks[0].options;
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].option.text, "A");
    EXPECT_TRUE(options[0].option.right);
    EXPECT_EQ(options[0].chosen, 1);
    EXPECT_EQ(options[3].option.text, "D");
    EXPECT_FALSE(options[3].option.inTest);
    EXPECT_EQ(options[3].chosen, 1);
    EXPECT_EQ(a.tasks[0].noChoice, 1);
    EXPECT_NEAR(*a.tasks[0].facility, 1.0 / 3, kTolerance);
}
