#pragma once
// The order in which the tasks of a run are served: the shuffle at every start (Matching right
// lists, then the tasks within the teacher's intervals with linked tasks kept together), the
// choice of the next position, and the move of a hinted task to a later position.
#include "run/Session.h"

namespace znannia {

inline constexpr int kMaxLinkedGroup = kMaxLinkedTasks; // tasks a linked group holds

/// Resets the run's error counts and wrong picks, shuffles every Matching task's right list and,
/// with sorting on, permutes the task records within each interval. Linked tasks stay adjacent
/// and in their composed order; no task leaves its interval. Intervals outside 1..N are cut to
/// it; a linked run longer than seven tasks continues in a new group.
void BuildServingOrder(Session& session);

/// Shuffles one Matching task's right items with their letters (the "--" item stays last).
void shuffleMatchingRightList(TaskRecord& task, Random& random, bool lettersMove);

/// The position to serve after position k: k + 1 when that task is not done, otherwise the lowest
/// position whose task is not done, or N + 1 when every task is done.
int NextPosition(const RunState& run, int k);

/// Hint mode: moves the task at the current position p to a later position (the end, or the one
/// before it for the second hint; a random later one with sorting on), shuffles its windows when
/// it is a SingleChoice or MultipleChoice task, and sets the position to p - 1 so the next OK
/// serves the task that followed.
void MoveTaskLater(Session& session);

} // namespace znannia
