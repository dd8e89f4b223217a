#pragma once
// The choice formats (SingleChoice, MultipleChoice, MultipleChoiceCounted): windows the pupil
// marks, within the format's mark limit; "=>" loses the task's points; a hint tints the right
// windows; judging goes window by window.
#include "run/RunEffects.h"
#include "run/Session.h"
#include "run/formats/FormatOutcomes.h"

namespace znannia {

/// Release of a mouse button on window i of a choice task.
InputChange ClickChoiceWindow(Session& session, int i);

/// Whether window i of a choice or sequence task shows its key text (a window with an empty key
/// text is never right).
bool windowIsRight(const TaskRecord& task, int i);

namespace choice {

/// "=>": the task's points are lost (SingleChoice: its one point).
void skip(Session& session, RunEffects& fx);
/// A free hint: the right windows.
void hint(Session& session, HintShow& hint);
/// Judges the marks: each marked window counts, right or wrong; MultipleChoice also counts and
/// loses each right window left unmarked. The answer codes record the marks.
void judge(Session& session, Verdict& verdict);

} // namespace choice
} // namespace znannia
