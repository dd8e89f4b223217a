#pragma once
// What the format judges share: the outcome of one judged window, line, item or gap, the one rule
// that turns an outcome into a shade by the work mode and the format, and the points a judgement
// offers and loses.
#include "run/ModeRules.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

namespace znannia {

/// What judging found for one item.
enum class ItemOutcome {
    Unjudged, // nothing to show (a window neither right nor marked)
    Right,    // marked and right, in its place, typed or chosen right
    Wrong,    // marked but wrong, out of place, typed or chosen wrong
    Missed,   // a right window left unmarked
};

/// Which of the verdict's items: the answer windows (Matching: the item windows) or the entries
/// (typed lines, completion gaps, Matching's letter panels).
enum class ItemKind { Window, Entry };

/// The shade of a judged item: a right one where the mode colours right answers of the format, a
/// wrong one where it colours wrong answers, and where the mode shows the correct answer after a
/// wrong one, a wrong item corrected in place or a missed right one.
Shade judgedShade(ItemOutcome outcome, const ModeRules& rules, TaskFormat format, ItemKind kind);

/// Shows item i of the current task by its outcome (judgedShade) in the verdict; a shade that
/// shows the correct answer holds the run for OK. Returns the shade.
Shade showJudged(Session& session, Verdict& verdict, ItemKind kind, int i, ItemOutcome outcome);

/// `points` offered at the current position (attemptedPoints).
void offerPoints(Session& session, Verdict& verdict, int points);
/// One point lost at the current position; a wrong pick also counts for the guess correction.
void loseOne(Session& session, Verdict& verdict, bool wrongPick);

} // namespace znannia
