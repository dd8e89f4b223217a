#pragma once
// Judging the pupil's answer to the task at the current position: the counts it offered and
// lost, what is recorded for the result files, how each window, line, item or gap is shown in the
// rules of the work mode, and what comes next (hold for OK, or the next position).
#include "content/TaskTable.h"
#include "run/RunColours.h"
#include "run/RunEffects.h"
#include "run/Session.h"

#include <optional>
#include <string>

namespace znannia {

/// How one window, line, item or gap is shown after judging.
struct ItemShow {
    Shade shade = Shade::None;
    std::optional<std::string> text; // a text to show instead of the pupil's (cp1251), e.g. in Hint
};

/// The outcome of EvaluateAnswer.
struct Verdict {
    bool judged = false;   // false when nothing was judged (walk-through step, blocked)
    bool skipOnly = false; // the skip had already scored the task: only the skip was hidden
    int position = 0;      // the position judged
    TaskFormat format = TaskFormat::SingleChoice;
    int attemptedAdded = 0;              // added to attemptedPoints
    int errorsAdded = 0;                 // added to errorTotal
    std::string answerRecord;            // the task's answer record after judging (cp1251)
    Slots13<std::uint8_t> answerCodes{}; // as stored for the position
    Slots13<ItemShow> windows;           // answer windows (choice, sequence) or left items (matching)
    Slots13<ItemShow> entries;           // direct-entry lines, completion gaps, matching letter panels
    bool redrawInKeyOrder = false;       // Sequence in Hint: the windows now show the correct order
    bool disableLetterArrows = false;    // Matching
    bool lockGapLists = false;           // Completion with the delay switch on
    bool entriesReadOnly = false;        // DirectEntry
    bool holdForOk = false;              // the run holds the result on screen until OK
    int movePointerTo = 0;               // Restoration: the pointer moves on to this gap (0: none)
    RunEffects next;                     // what follows: the next task or end message, or the OK armed
};

/// The answer timer's tick: judges the task at the current position by its format.
Verdict EvaluateAnswer(Session& session);

// The per-window rules, used by EvaluateAnswer (k is the current position).

/// SingleChoice window i.
void JudgeWindowSingle(Session& session, Verdict& verdict, int i, bool marked);
/// MultipleChoice window i: 1 when it counts (marked or right).
int JudgeWindowMultiple(Session& session, Verdict& verdict, int i, bool marked);
/// MultipleChoiceCounted window i: 1 when it counts (marked).
int JudgeWindowCounted(Session& session, Verdict& verdict, int i, bool marked);
/// Sequence window i, judged from the pupil's order saved in the task's right items.
void JudgeSequenceWindow(Session& session, Verdict& verdict, int i);

/// Whether window i of a choice or sequence task shows its key text (a window with an empty key
/// text is never right).
bool windowIsRight(const TaskRecord& task, int i);

} // namespace znannia
