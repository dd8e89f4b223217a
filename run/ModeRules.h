#pragma once
// ModeRules: what each work mode changes in a run, kept as one table so that the five modes can
// be read side by side. Evaluation, skipping, hints, navigation and finishing ask this table
// instead of testing modes themselves.
#include "config/TestSettings.h"
#include "content/TaskTable.h"

namespace znannia {

/// Whether right answers are coloured when an answer is judged.
enum class RightColouring {
    Always,
    Never,
    TypedFormatsOnly, // DirectEntry, Matching, Restoration and Completion only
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
    bool skip;               // "=>" skips closed formats
    bool freeNavigation;     // petal clicks open other tasks
    bool wrongEndsAttempt;   // an error ends the attempt; OK restarts with the next attempt
    RunningResult runningResult;
    bool walkThrough;         // "=>" steps through the finished run
    bool pointerStopsOnWrong; // restoration: a wrong symbol stops the pointer
    SymbolInk rightSymbolInk; // restoration: a right symbol
    SymbolInk wrongSymbolInk; // restoration: a wrong symbol
};

// clang-format off
//                                           right colouring                 wrong  correct delay  hints  skip   nav    fails  running result          walk   stops  right ink         wrong ink
inline constexpr ModeRules kHintRules       {RightColouring::Always,           true,  true,   false, true,  false, false, false, RunningResult::Always,   false, true,  SymbolInk::Green, SymbolInk::None};
inline constexpr ModeRules kTrainingRules   {RightColouring::Always,           true,  false,  true,  false, true,  true,  false, RunningResult::Always,   true,  false, SymbolInk::Green, SymbolInk::Red};
inline constexpr ModeRules kControlRules    {RightColouring::Never,            false, false,  false, false, true,  true,  false, RunningResult::AfterEnd, true,  false, SymbolInk::Navy,  SymbolInk::Navy};
inline constexpr ModeRules kCreditRules     {RightColouring::TypedFormatsOnly, true,  false,  false, false, false, false, true,  RunningResult::Never,    false, true,  SymbolInk::Green, SymbolInk::Red};
inline constexpr ModeRules kMonitoringRules {RightColouring::Never,            false, false,  false, false, true,  true,  false, RunningResult::Never,    true,  false, SymbolInk::Navy,  SymbolInk::Navy};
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
    return format == TaskFormat::DirectEntry || format == TaskFormat::Matching ||
           format == TaskFormat::Restoration || format == TaskFormat::Completion;
}

} // namespace znannia
