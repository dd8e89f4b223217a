#pragma once
// The DirectEntry format: up to three lines the pupil types (run/formats/entry/TypedAnswer.h
// holds the rules of a typed line). Complete as presented, never skipped; a hint writes the first
// accepted answer into each line; judging tidies each line and matches it against the line's
// accepted answers.
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

#include <string_view>

namespace znannia {

/// Entry field k (1 to the task's lines) holds `text` (cp1251) after the pupil's typing: it is the
/// answer of line k while the DirectEntry task at the current position is open to input (not in
/// the walk-through, not after OK). Returns whether it was taken.
bool TypeEntryText(Session& session, int field, std::string_view text);

/// The entry fields a DirectEntry task shows (its lines, at most three).
int entryFieldCount(const TaskRecord& task);

} // namespace znannia

namespace znannia::entry {

/// Presenting: the lines are emptied (the typed text is kept in the right-item slots).
void prepare(Session& session, RunEffects& fx);
/// A free hint: each line shows its first accepted answer.
void hint(Session& session, HintShow& hint);
/// Judges each line: one point offered, lost unless the tidied line matches an accepted answer;
/// the answer record holds the lines, "|" between them, "_" for an empty one.
void judge(Session& session, Verdict& verdict);

} // namespace znannia::entry
