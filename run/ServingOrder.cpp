/*
 * Reorders the task records in the session in place, so a position is simply an index into the
 * reordered table. BuildServingOrder does this once at the start, before anything is answered,
 * because it also clears the error and wrong-pick arrays. During the run NextPosition only reads
 * the done flags, while MoveTaskLater rotates records and steps the position back so that
 * NextPosition lands on the task that moved up. Per-position arrays do not travel with the
 * records.
 */
#include "ServingOrder.h"

#include "run/formats/FormatTraits.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace znannia {

namespace {

int taskCount(const Session& session) {
    return std::clamp(session.run.taskCount, 0, kMaxTasks);
}

// Swaps all five parallel arrays together, so a window keeps its own key and letters wherever it
// lands.
void swapWindows(TaskRecord& task, int a, int b) {
    std::swap(task.options[a], task.options[b]);
    std::swap(task.rightItems[a], task.rightItems[b]);
    std::swap(task.keyTexts[a], task.keyTexts[b]);
    std::swap(task.optionLetters[a], task.optionLetters[b]);
    std::swap(task.rightLetters[a], task.rightLetters[b]);
}

/// Permutes the records of one interval first..last (1-based, inside 1..N).
void shuffleInterval(Session& session, int first, int last) {
    const auto& links = session.settings.links;
    // Groups in positional order; each holds the composed positions of its tasks.
    std::vector<std::vector<int>> groups;
    for (int p = first; p <= last; ++p) {
        // A link on the interval's first task is ignored, since the task before it lies outside.
        // With first 3, last 6 and only links[5] at 2, the groups are {3}, {4, 5}, {6}.
        const bool joins = p > first && links[static_cast<std::size_t>(p)] >= 2 && !groups.empty() &&
                           static_cast<int>(groups.back().size()) < kMaxLinkedGroup;
        if (!joins) groups.emplace_back();
        groups.back().push_back(p);
    }
    // Slots first..last; slot s holds a group index or -1 when empty.
    const int width = last - first + 1;
    std::vector<int> slots(static_cast<std::size_t>(width), -1);
    for (std::size_t g = 0; g < groups.size(); ++g)
        slots[g] = static_cast<int>(g);
    // Swapping loses no group index, and empty slots take part, so moved ends up with exactly
    // width records.
    for (std::size_t s = 0; s < groups.size(); ++s) {
        const int r = session.random.uniform(first, last) - first;
        std::swap(slots[s], slots[static_cast<std::size_t>(r)]);
    }
    std::vector<TaskRecord> moved;
    moved.reserve(static_cast<std::size_t>(width));
    for (int slot : slots) {
        if (slot < 0) continue;
        for (int p : groups[static_cast<std::size_t>(slot)])
            moved.push_back(std::move(session.tasks[p]));
    }
    for (int i = 0; i < width; ++i)
        session.tasks[first + i] = std::move(moved[static_cast<std::size_t>(i)]);
}

} // namespace

void shuffleMatchingRightList(TaskRecord& task, Random& random, bool lettersMove) {
    const int m = std::clamp(task.itemCount, 0, kTextSlots);
    // With five items and noExtraRightItem set, only 1..4 are shuffled and item 5 stays put.
    const int range = task.noExtraRightItem ? m - 1 : m;
    for (int t = 1; t <= range; ++t) {
        const int r = random.uniform(1, range);
        std::swap(task.rightItems[t], task.rightItems[r]);
        if (lettersMove) std::swap(task.rightLetters[t], task.rightLetters[r]);
    }
}

void BuildServingOrder(Session& session) {
    session.random.seedFromClock();
    RunState& run = session.run;
    run.wrongPicks.fill(0);
    run.errorPoints.fill(0);
    const int n = taskCount(session);
    for (int k = 1; k <= n; ++k) {
        if (familyOf(session.tasks[k].format) == FormatFamily::Matching)
            shuffleMatchingRightList(session.tasks[k], session.random, true);
    }
    if (!session.settings.sorting) return;
    for (const auto& [rowFirst, rowLast] : session.settings.intervals) {
        const int first = std::max(rowFirst, 1);
        const int last = std::min(rowLast, n);
        if (first < last) shuffleInterval(session, first, last);
    }
}

int NextPosition(const RunState& run, int k) {
    const int n = std::clamp(run.taskCount, 0, kMaxTasks);
    // The bound k < n keeps k + 1 inside the run; k = 0 is valid and tries task 1 first.
    if (k < n && k >= 0 && !run.done[static_cast<std::size_t>(k + 1)]) return k + 1;
    for (int i = 1; i <= n; ++i) {
        if (!run.done[static_cast<std::size_t>(i)]) return i;
    }
    return n + 1;
}

void MoveTaskLater(Session& session) {
    RunState& run = session.run;
    const int n = taskCount(session);
    const int p = run.position;
    if (p < 1 || p > n) return;
    // Without sorting, n = 10 and hintsUsed = 1 give b = 9; the clamp below stops many hints from
    // pulling b before p.
    int b = session.settings.sorting ? n - session.random.uniform(0, n - p - 1) : n - run.hintsUsed;
    b = std::clamp(b, p, n);
    // Slot 0 holds the record while p + 1..b each move down one, then is reset.
    session.tasks[0] = std::move(session.tasks[p]);
    for (int i = p; i < b; ++i)
        session.tasks[i] = std::move(session.tasks[i + 1]);
    session.tasks[b] = std::move(session.tasks[0]);
    session.tasks[0] = TaskRecord{};

    TaskRecord& moved = session.tasks[b];
    if (formatTraits(moved.format).shuffledWhenHinted) {
        const int count = std::clamp(moved.itemCount, 0, kTextSlots);
        for (int t = 1; t <= count; ++t)
            swapWindows(moved, t, session.random.uniform(1, count));
    }
    // Marks stay with positions, not records: the task now at p must not inherit the hinted
    // task's marks.
    run.marks[static_cast<std::size_t>(p)].fill(false);
    run.position = p - 1;
}

} // namespace znannia
