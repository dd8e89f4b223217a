// The serving order: the shuffle within intervals keeps every task once, inside its interval,
// with linked tasks adjacent and in order; the next position; a hinted task moved later.
#include "run/ServingOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace znannia;

namespace {

// Each record starts out at the position equal to its composed number and carries that number
// twice, in servedOrder and in the question text, so a test can tell when the two have come apart.
std::unique_ptr<Session> sessionWithTasks(int n) {
    auto s = std::make_unique<Session>();
    s->run.taskCount = n;
    for (int k = 1; k <= n; ++k) {
        s->tasks[k].format = TaskFormat::SingleChoice;
        s->tasks[k].servedOrder = k;
        s->tasks[k].question = "q" + std::to_string(k);
    }
    return s;
}

// Inverse of servedOrder: gives the position at which a composed task now stands. Positions count
// from 1, so 0 means the task is in none of them.
int positionOf(const Session& s, int composed) {
    for (int p = 1; p <= s.run.taskCount; ++p) {
        if (s.tasks[p].servedOrder == composed) return p;
    }
    return 0;
}

} // namespace

TEST(ServingOrder, ShuffleKeepsTasksInTheirIntervalsAndLinkedRunsTogether) {
    // 20 tasks: intervals 1..8 and 10..20 (task 9 outside every interval); linked runs 2..4 and
    // 12..20, which is longer than a group may be: it continues in a new group after 7 tasks.
    const int n = 20;
    // Gathers the distinct orders over all seeds; the last check of the test needs their number.
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        auto s = sessionWithTasks(n);
        s->settings.sorting = true;
        s->settings.intervals = {{1, 8}, {10, 25}}; // the second reaches beyond N: cut to N
        // A link value of 2 ties a task to the one composed before it. Task 2, the head of the
        // run, keeps its default value, and 3 and 4 hang on to it.
        for (int p : {3, 4})
            s->settings.links[static_cast<std::size_t>(p)] = 2;
        for (int p = 13; p <= 20; ++p)
            s->settings.links[static_cast<std::size_t>(p)] = 2;
        s->random.pin(seed);
        BuildServingOrder(*s);

        std::vector<int> order;
        std::set<int> seen;
        for (int p = 1; p <= n; ++p) {
            const int t = s->tasks[p].servedOrder;
            order.push_back(t);
            // No number may repeat, and the question must still belong to its number. Together
            // these show that the 20 records were only rearranged, none lost or copied over
            // another.
            ASSERT_TRUE(seen.insert(t).second) << "task " << t << " served twice, seed " << seed;
            ASSERT_EQ(s->tasks[p].question, "q" + std::to_string(t));
            if (t <= 8) {
                ASSERT_LE(p, 8) << "seed " << seed;
            }
            if (t >= 10) {
                ASSERT_GE(p, 10) << "seed " << seed;
            }
        }
        // Task 9 lies between the intervals 1..8 and 10..20, so no shuffle may touch it.
        ASSERT_EQ(positionOf(*s, 9), 9);
        ASSERT_EQ(positionOf(*s, 3), positionOf(*s, 2) + 1);
        ASSERT_EQ(positionOf(*s, 4), positionOf(*s, 3) + 1);
        // The run 12..20 splits after seven tasks into 12..18 and 19..20. The loop checks the
        // pairs 12-13 up to 17-18, and the line after it checks 19-20. Nothing is asserted about
        // 18 and 19, because the two groups may be served apart.
        for (int t = 13; t <= 18; ++t)
            ASSERT_EQ(positionOf(*s, t), positionOf(*s, t - 1) + 1) << "seed " << seed;
        ASSERT_EQ(positionOf(*s, 20), positionOf(*s, 19) + 1) << "seed " << seed;
        orders.insert(order);
    }
    // The first interval alone has six movable units (1, 2..4, 5, 6, 7, 8), so up to 720
    // arrangements; 50 in 400 seeds is a loose bound that a fixed order would still fail.
    EXPECT_GT(orders.size(), 50u); // the order really is shuffled
}

// With 1 and 2 tied together only two orders are possible, 1 2 3 and 3 1 2. Every seed has to give
// one of them, and a hundred seeds have to show both.
TEST(ServingOrder, ThreeTasksWithTheFirstTwoLinked) {
    bool before = false, after = false;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        auto s = sessionWithTasks(3);
        s->settings.sorting = true;
        s->settings.intervals = {{1, 3}};
        s->settings.links = {};
        s->settings.links[1] = 1;
        s->settings.links[2] = 2;
        s->settings.links[3] = 1;
        s->random.pin(seed);
        BuildServingOrder(*s);
        ASSERT_EQ(positionOf(*s, 2), positionOf(*s, 1) + 1);
        (positionOf(*s, 3) == 1 ? before : after) = true;
    }
    EXPECT_TRUE(before);
    EXPECT_TRUE(after);
}

TEST(ServingOrder, SortingOffKeepsTheComposedOrderButShufflesMatchingLists) {
    auto s = sessionWithTasks(2);
    TaskRecord& m = s->tasks[2];
    m.format = TaskFormat::Matching;
    m.itemCount = 4;
    // The flag goes with the "--" in the fourth slot: just the first three items take part in the
    // shuffle.
    m.noExtraRightItem = true;
    const char* items[] = {"", "a", "b", "c", "--"};
    for (int i = 1; i <= 4; ++i) {
        m.rightItems[static_cast<std::size_t>(i)] = items[i];
        m.rightLetters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + i - 1);
    }
    // A leftover from an earlier run, set so that the check after the loop can show that building
    // the order clears it.
    s->run.errorPoints[1] = 3;
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        // The session is reused, so each build shuffles the list the previous one left. The letter
        // check still holds because it compares a letter with its item, not with its slot.
        s->random.pin(seed);
        BuildServingOrder(*s);
        EXPECT_EQ(s->tasks[1].servedOrder, 1);
        EXPECT_EQ(s->tasks[2].servedOrder, 2);
        EXPECT_EQ(m.rightItems[4], "--"); // the absent item stays last
        for (int i = 1; i <= 3; ++i)      // letters travel with their items
            EXPECT_EQ(m.rightLetters[static_cast<std::size_t>(i)],
                      'A' + (m.rightItems[static_cast<std::size_t>(i)][0] - 'a'));
        firsts.insert(m.rightItems[1]);
    }
    EXPECT_EQ(s->run.errorPoints[1], 0);
    // Each of a, b and c has come first at least once.
    EXPECT_EQ(firsts.size(), 3u);
}

// k is the position just left, 0 before the first task. When nothing after k is open, the search
// returns to the start: with 1, 2 and 3 done and k = 5 the answer is 4. With all five done it is
// 6, one beyond the last task.
TEST(ServingOrder, NextPositionReturnsToSkippedTasksAtTheEnd) {
    RunState run;
    run.taskCount = 5;
    struct Case {
        std::vector<int> done;
        int k;
        int next;
    };
    const Case cases[] = {
        {{}, 0, 1},           {{1}, 1, 2},
        {{1, 5}, 5, 2}, // jumped from 2 to 5 and answered it: back to 2
        {{1, 2, 3}, 5, 4},    {{1, 2, 3, 4, 5}, 5, 6},
        {{2, 3, 4, 5}, 5, 1},
    };
    for (const Case& c : cases) {
        // The cases share one RunState, so flags of the case before must not leak into this one.
        run.done.fill(false);
        for (int p : c.done)
            run.done[static_cast<std::size_t>(p)] = true;
        EXPECT_EQ(NextPosition(run, c.k), c.next) << "after " << c.k;
    }
    run.taskCount = 0;
    run.done.fill(false);
    EXPECT_EQ(NextPosition(run, 0), 1); // an empty test: the first position is already beyond N
}

TEST(ServingOrder, HintedTaskMovesToTheEndThenBeforeTheEnd) {
    auto s = sessionWithTasks(4);
    s->run.position = 2;
    s->run.hintsUsed = 0;
    MoveTaskLater(*s);
    // The position steps back by one because task 3 has slid into position 2, and moving on from 1
    // serves it next.
    EXPECT_EQ(s->run.position, 1);
    const int expected1[] = {1, 3, 4, 2};
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(s->tasks[p].servedOrder, expected1[p - 1]);

    // Position 2 now holds task 3. With one hint already used it goes just before the last place,
    // so 1 3 4 2 becomes 1 4 3 2.
    s->run.position = 2;
    s->run.hintsUsed = 1;
    MoveTaskLater(*s);
    const int expected2[] = {1, 4, 3, 2};
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(s->tasks[p].servedOrder, expected2[p - 1]);
}

// The task is already last, so the order stays. Only the position drops from 3 to 2, and the
// search from there finds 3 again, the one task not done.
TEST(ServingOrder, SecondHintOnTheLastTaskKeepsItLastAndServesItNext) {
    auto s = sessionWithTasks(3);
    s->run.position = 3;
    s->run.hintsUsed = 1;
    s->run.done[1] = s->run.done[2] = true;
    MoveTaskLater(*s);
    EXPECT_EQ(s->tasks[3].servedOrder, 3);
    EXPECT_EQ(s->run.position, 2);
    EXPECT_EQ(NextPosition(s->run, s->run.position), 3);
}

TEST(ServingOrder, MovedChoiceTaskGetsItsWindowsShuffledAndLeavesNoMarks) {
    auto s = sessionWithTasks(3);
    TaskRecord& t = s->tasks[1];
    t.itemCount = 4;
    for (int i = 1; i <= 4; ++i) {
        t.options[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('a' + i - 1));
        t.optionLetters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + i - 1);
    }
    t.keyTexts[1] = "a";
    s->settings.sorting = true;
    s->run.position = 1;
    // Marks are kept by position, so one left here would show up on whichever task takes position
    // 1 next.
    s->run.marks[1][2] = true;
    s->random.pin(5);
    MoveTaskLater(*s);
    EXPECT_FALSE(s->run.marks[1][2]);
    const int at = positionOf(*s, 1);
    // Stops the test if the task stayed at position 1 or was lost (0), since the index is used
    // right below.
    ASSERT_GE(at, 2);
    const TaskRecord& moved = s->tasks[at];
    for (int i = 1; i <= 4; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        EXPECT_EQ(moved.optionLetters[idx], 'A' + (moved.options[idx][0] - 'a')); // letters travel along
        EXPECT_EQ(moved.keyTexts[idx].empty(), moved.options[idx] != "a");        // so does the key text
    }
}
