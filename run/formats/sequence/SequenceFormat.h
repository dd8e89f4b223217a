#pragma once
// The Sequence format: windows put in order by exchanging two at a time (pick one, then the
// other). The starting order is complete as presented; "=>" without an exchange loses every
// window; a hint shows the key order; judging compares each window with its key.
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

namespace znannia {

/// Release of a mouse button on window i of a Sequence task.
InputChange ClickSequenceWindow(Session& session, int i);

namespace sequence {

/// Presenting: each window's right-item slot keeps the starting order; "=>" is raised.
void prepare(Session& session, RunEffects& fx);
/// "=>": the evaluation judges at once (no exchange made: every window lost).
void skip(Session& session, RunEffects& fx);
/// A free hint: the windows in the key order.
void hint(Session& session, HintShow& hint);
/// Judges the pupil's order window by window (kept in the right-item slots for the result file);
/// the windows then hold the key order.
void judge(Session& session, Verdict& verdict);

} // namespace sequence
} // namespace znannia
