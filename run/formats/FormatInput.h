#pragma once
// What the format families share while the pupil answers: whether the task at the current
// position takes input, and the OK and "=>" buttons an answer arms or hides.
#include "run/RunEffects.h"
#include "run/Session.h"

namespace znannia {

/// The task at the current position is of `format` and takes the pupil's input. A run whose clock
/// has passed the limit is no longer running, but its open task can still be answered: that
/// answer is what leads to the time-out message.
bool taskOpen(const Session& session, TaskFormat format);

/// As taskOpen, from the clock's first second on (clicks on the answer windows).
bool inputOpen(const Session& session, TaskFormat format);

/// OK armed or not: its picture and okArmed.
void armOk(Session& session, RunEffects& fx, bool armed);

/// "=>" armed or not armed: its picture and skipArmed.
void armSkip(Session& session, RunEffects& fx, bool armed);

/// The answer of a task being presented: complete (OK awaited and armed) or not yet.
void openAnswer(Session& session, RunEffects& fx, bool complete);

/// "=>" on a closed task: its `points` are lost at once and the answer timer starts. skipArmed
/// stays raised: it tells the evaluation that follows that the skip scored the task.
void scoreSkippedTask(Session& session, RunEffects& fx, int points);

} // namespace znannia
