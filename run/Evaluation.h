#pragma once
// Judging the pupil's answer to the task at the current position: the counts it offered and
// lost, what is recorded for the result files, how each window, line, item or gap is shown in the
// rules of the work mode, and what comes next (hold for OK, or the next position). The format's
// family judges (run/formats/); this is the run's side around it.
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

namespace znannia {

/// The answer timer's tick: judges the task at the current position by its format.
Verdict EvaluateAnswer(Session& session);

} // namespace znannia
