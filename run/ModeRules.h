#pragma once
// ModeRules: what each work mode changes in a run, kept as one table so that the five modes can
// be read side by side; ResultRules beside it: what each mode changes in the results of a
// finished run. Evaluation, skipping, hints, navigation, finishing and the result outputs ask
// these tables instead of testing modes themselves; what sets the formats apart is the format
// table's (run/formats/FormatTraits.h).
#include "config/TestSettings.h"
#include "content/TaskTable.h"
#include "run/formats/FormatTraits.h"

namespace znannia {

/// Whether right answers are coloured when an answer is judged.
enum class RightColouring {
    Always,
    Never,
    TypedFormatsOnly, // the formats whose traits say `typed`
};

/// When the running result is shown in the diagram centre.
enum class RunningResult { Always, AfterEnd, Never };

/// The colour a restoration symbol is drawn in when judged.
enum class SymbolInk { None, Green, Navy, Red };

struct ModeRules {
    RightColouring rightColoured;
    bool wrongColoured;      // wrong answers coloured at evaluation
    bool showCorrectAndHold; // after a wrong answer the correct one is shown and the run holds
    bool holdOnDelay;        // the delay switch holds for OK after every task
    bool freeHints;          // at most two free hints, the hinted task is served later
    bool skip;               // "=>" skips the skippable formats
    bool freeNavigation;     // petal clicks open other tasks
    bool wrongEndsAttempt;   // an error ends the attempt; OK restarts with the next attempt, the best counts
    RunningResult runningResult;
    bool walkThrough;         // "=>" steps through the finished run
    bool sequenceSkipIdle;    // a presented Sequence (OK armed at once) shows "=>" idle, not armed
    bool pointerArmsSkip;     // restoration: the pointer at rest arms "=>"
    bool pointerStopsOnWrong; // restoration: a wrong symbol stops the pointer
    bool eraseHook;           // restoration: an erase where another symbol belongs gets the red hook
    SymbolInk rightSymbolInk; // restoration: a right symbol
    SymbolInk wrongSymbolInk; // restoration: a wrong symbol
};

// clang-format off
//                                           right colouring                 wrong  correct delay  hints  skip   nav    fails  running result          walk   seq    ptr    stops  hook   right ink         wrong ink
inline constexpr ModeRules kHintRules       {RightColouring::Always,           true,  true,   false, true,  false, false, false, RunningResult::Always,   false, false, false, true,  false, SymbolInk::Green, SymbolInk::None};
inline constexpr ModeRules kTrainingRules   {RightColouring::Always,           true,  false,  true,  false, true,  true,  false, RunningResult::Always,   true,  true,  true,  false, true,  SymbolInk::Green, SymbolInk::Red};
inline constexpr ModeRules kControlRules    {RightColouring::Never,            false, false,  false, false, true,  true,  false, RunningResult::AfterEnd, true,  true,  true,  false, false, SymbolInk::Navy,  SymbolInk::Navy};
inline constexpr ModeRules kCreditRules     {RightColouring::TypedFormatsOnly, true,  false,  false, false, false, false, true,  RunningResult::Never,    false, false, false, true,  false, SymbolInk::Green, SymbolInk::Red};
inline constexpr ModeRules kMonitoringRules {RightColouring::Never,            false, false,  false, false, true,  true,  false, RunningResult::Never,    true,  false, false, false, false, SymbolInk::Navy,  SymbolInk::Navy};
// clang-format on

/// The rules of a mode.
constexpr const ModeRules& modeRules(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return kHintRules;
    case WorkMode::Training:
        return kTrainingRules;
    case WorkMode::ControlWork:
        return kControlRules;
    case WorkMode::Credit:
        return kCreditRules;
    case WorkMode::Monitoring:
        break;
    }
    return kMonitoringRules;
}

/// Whether a right answer of this format is coloured in this mode.
constexpr bool colourRight(const ModeRules& rules, TaskFormat format) {
    switch (rules.rightColoured) {
    case RightColouring::Always:
        return true;
    case RightColouring::Never:
        return false;
    case RightColouring::TypedFormatsOnly:
        break;
    }
    return formatTraits(format).typed;
}

/// Whether the running result is shown now: by the mode's rule (in Control work once the clock
/// has stopped), and never while a finished run is on display.
constexpr bool runningResultShown(const ModeRules& rules, bool clockRunning, bool finishedRunOnDisplay) {
    if (finishedRunOnDisplay) return false;
    switch (rules.runningResult) {
    case RunningResult::Always:
        return true;
    case RunningResult::AfterEnd:
        return !clockRunning;
    case RunningResult::Never:
        break;
    }
    return false;
}

struct ResultRules {
    bool storesTaskRecords;   // the result file holds every task's record; the run goes into the
                              // monitoring file; a replay of it can be charted and sent again
    bool writesGeneralResult; // a named pupil's run goes into the general result file
    bool sendsToServer;       // a named pupil's result goes to the journal after the grade animation
    bool showsGrade;          // the grade can be shown (the settings decide); otherwise a cross
    bool passwordInResult;    // the general result's institution field carries the settings password
    bool unweightedScore;     // the score is 120 - (120 / U) * E: no weights, no guess correction
    bool reviewLocked;        // a stored run keeps "=>" hidden until the teacher's password is given,
                              // and is then shown as a Control work run
};

// clang-format off
//                                                   records general sends  grade  password unweighted locked
inline constexpr ResultRules kHintResults           {false,  false,  true,  true,  false,   true,      false};
inline constexpr ResultRules kTrainingResults       {true,   false,  true,  true,  false,   false,     false};
inline constexpr ResultRules kControlResults        {true,   true,   true,  true,  false,   false,     false};
inline constexpr ResultRules kCreditResults         {false,  false,  false, true,  false,   false,     false};
inline constexpr ResultRules kMonitoringResults     {true,   true,   true,  false, true,    false,     true};
// clang-format on

/// The result rules of a mode.
constexpr const ResultRules& resultRules(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return kHintResults;
    case WorkMode::Training:
        return kTrainingResults;
    case WorkMode::ControlWork:
        return kControlResults;
    case WorkMode::Credit:
        return kCreditResults;
    case WorkMode::Monitoring:
        break;
    }
    return kMonitoringResults;
}

} // namespace znannia
