#pragma once
// The Completion format: one text with up to ten gaps, each filled from its drop-down list of
// options. Complete as presented, never skipped; a hint shows each gap's right option; judging
// goes gap by gap.
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// What gap g's drop-down list offers: the non-empty options of the gap in their stored
/// (shuffled) order, and the longest option, which sizes the gap. The thirteenth option slot is
/// never offered.
struct GapChoices {
    std::vector<std::string> options; // cp1251
    std::string longest;              // cp1251; the first of equally long ones
};
GapChoices FillGapList(const TaskRecord& task, int gap);

/// The pupil chose `option` (cp1251) in gap g's list: it is the answer of gap g while the
/// Completion task at the current position is open to input (not in the walk-through, not after
/// OK). The answer is complete, and OK armed, once every gap that offers a choice holds one.
InputChange ChooseGapOption(Session& session, int gap, std::string_view option);

/// The gaps of a Completion task (at most ten).
int completionGapCount(const TaskRecord& task);

/// Whether every gap that offers a choice (one drawn in the text, with options) holds one; a task
/// without such a gap is complete as it stands.
bool everyGapChosen(const TaskRecord& task);

namespace completion {

/// Presenting: complete at once when the choices the task still holds (it is served again) fill
/// every gap; otherwise OK waits for them.
void prepare(Session& session, RunEffects& fx);
/// A free hint: each gap shows its right option.
void hint(Session& session, HintShow& hint);
/// Judges each gap: one point offered, lost unless the chosen option is the gap's key (an empty
/// gap never is); the answer record holds the chosen options' letters, "_" for none.
void judge(Session& session, Verdict& verdict);

} // namespace completion
} // namespace znannia
