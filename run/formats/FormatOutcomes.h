#pragma once
// What the format families hand back to the run and the windows: a judged answer (Verdict), a
// free hint (HintShow) and a click on an answer window (InputChange). The windows draw them; the
// effects in them go to the main window's applyEffects.
#include "content/TaskTable.h"
#include "run/RunEffects.h"
#include "run/formats/Shade.h"

#include <cstdint>
#include <optional>
#include <string>

namespace znannia {

/// How one window, line, item or gap is shown after judging.
struct ItemShow {
    Shade shade = Shade::None;
    std::optional<std::string> text; // the text to show now (cp1251): a tidied line, the answer in Hint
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
    int movePointerTo = 0;               // Restoration: the pointer moves on to this gap (0: the task ends)
    RunEffects next;                     // what follows: the next task or end message, or the OK armed
};

/// What a free hint shows, per window, line, item or gap.
struct HintShow {
    bool accepted = false;
    Slots13<bool> windowsShown{};                   // tinted in the shown-window colour
    Slots13<std::optional<std::string>> entryTexts; // shown in the shown-entry colour (cp1251)
    bool sequenceInKeyOrder = false;
    bool disableLetterArrows = false;
    bool restorationSymbolsShown = false;
    RunEffects effects;
};

/// The outcome of a click on an answer window.
struct InputChange {
    bool accepted = false;      // false: the click was ignored
    int window = 0;             // the window whose mark changed
    bool marked = false;        // its mark now (a marked or picked window is tinted yellow)
    bool redrawWindows = false; // Sequence: the windows are drawn again after an exchange
    int exchangedWith = 0;      // Sequence: the window whose content moved to `window`
    RunEffects effects;         // OK and skip pictures
};

} // namespace znannia
