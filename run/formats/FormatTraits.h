#pragma once
// FormatTraits: what sets the eight task formats apart, kept as one table beside the mode table
// (run/ModeRules.h) so that the formats can be read side by side. Presenting, input, skipping,
// hints and judging ask this table instead of listing formats themselves; what a format does is
// its family's (run/formats/<family>/).
#include "content/TaskTable.h"

namespace znannia {

/// The families of formats; each has one folder of operations under run/formats/.
enum class FormatFamily { Choice, Sequence, Matching, Entry, Completion, Restoration };

/// Choice formats: how many windows take marks, and when the marks make the answer complete.
enum class MarkLimit {
    None,         // not a choice format
    One,          // one mark; complete with it
    Any,          // any number; complete with one
    CorrectCount, // at most the task's correctCount; complete with exactly that many
};

struct FormatTraits {
    FormatFamily family;
    bool typed;  // answered item by item (typed, lettered, keyed): Credit colours right items
    bool closed; // picked from what is shown: "=>" scores it whole, its evaluation only hides "=>"
    bool
        openWhileAwaiting; // complete (OK armed) once presented; open to input and a hint while OK is awaited
    bool skippable;        // "=>" is offered where the mode has it
    bool judgedPerSymbol;  // judged symbol by symbol as given; the answer timer only moves on
    MarkLimit marks;       // choice formats: the marks taken
    bool missedRightLost;  // choice formats: a right window left unmarked counts and is lost
    bool shuffledWhenHinted; // a hinted task moved later has its windows shuffled
};

// clang-format off
//                                                   family                     typed  closed open   skip   symbol marks                    missed shuffled
inline constexpr FormatTraits kSingleChoiceTraits   {FormatFamily::Choice,      false, true,  false, true,  false, MarkLimit::One,          false, true};
inline constexpr FormatTraits kMultipleChoiceTraits {FormatFamily::Choice,      false, true,  false, true,  false, MarkLimit::Any,          true,  true};
inline constexpr FormatTraits kCountedChoiceTraits  {FormatFamily::Choice,      false, true,  false, true,  false, MarkLimit::CorrectCount, false, false};
inline constexpr FormatTraits kDirectEntryTraits    {FormatFamily::Entry,       true,  false, true,  false, false, MarkLimit::None,         false, false};
inline constexpr FormatTraits kSequenceTraits       {FormatFamily::Sequence,    false, false, true,  true,  false, MarkLimit::None,         false, false};
inline constexpr FormatTraits kMatchingTraits       {FormatFamily::Matching,    true,  true,  false, true,  false, MarkLimit::None,         false, false};
inline constexpr FormatTraits kRestorationTraits    {FormatFamily::Restoration, true,  false, false, true,  true,  MarkLimit::None,         false, false};
inline constexpr FormatTraits kCompletionTraits     {FormatFamily::Completion,  true,  false, true,  false, false, MarkLimit::None,         false, false};
// clang-format on

/// The traits of a format.
constexpr const FormatTraits& formatTraits(TaskFormat format) {
    switch (format) {
    case TaskFormat::SingleChoice:
        return kSingleChoiceTraits;
    case TaskFormat::MultipleChoice:
        return kMultipleChoiceTraits;
    case TaskFormat::MultipleChoiceCounted:
        return kCountedChoiceTraits;
    case TaskFormat::DirectEntry:
        return kDirectEntryTraits;
    case TaskFormat::Sequence:
        return kSequenceTraits;
    case TaskFormat::Matching:
        return kMatchingTraits;
    case TaskFormat::Restoration:
        return kRestorationTraits;
    case TaskFormat::Completion:
        break;
    }
    return kCompletionTraits;
}

constexpr FormatFamily familyOf(TaskFormat format) {
    return formatTraits(format).family;
}

} // namespace znannia
