#pragma once
// The operations every format family has, chosen by the task's format: the one place that
// switches over the families. Each works on the task at the current position; the run's own
// steps around them (PrepareTaskPresentation, PressSkip, RequestHint, EvaluateAnswer) are in
// run/RunFlow.h and run/Evaluation.h.
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

namespace znannia {

/// Presenting: the task's answer state (its inputs reset, the answer complete or not, OK and
/// "=>" as the format has them, the format's own set-up).
void prepareFormat(Session& session, RunEffects& fx);

/// "=>" accepted on a skippable task: the family scores the skip.
void skipFormat(Session& session, RunEffects& fx);

/// A free hint accepted: what the family shows.
void hintFormat(Session& session, HintShow& hint);

/// The answer judged by the family: counts, records and how each item is shown.
void judgeFormat(Session& session, Verdict& verdict);

} // namespace znannia
