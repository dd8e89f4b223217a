#pragma once
// The Completion format: one text with up to ten gaps, each filled from its drop-down list of
// options. Complete as presented, never skipped; a hint shows each gap's right option; judging
// goes gap by gap.
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

namespace znannia::completion {

/// A free hint: each gap shows its right option.
void hint(Session& session, HintShow& hint);
/// Judges each gap: one point offered, lost unless the chosen option is the gap's key (an empty
/// gap never is); the answer record holds the chosen options' letters, "_" for none.
void judge(Session& session, Verdict& verdict);

} // namespace znannia::completion
