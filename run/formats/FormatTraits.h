#pragma once
// FormatTraits: what sets the eight task formats apart, kept as one table beside the mode table
// (run/ModeRules.h) so that the formats can be read side by side. Presenting, input, skipping,
// hints and judging ask this table instead of listing formats themselves; what a format does is
// its family's (run/formats/<family>/).
#include "content/TaskTable.h"
#include "run/formats/Shade.h"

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

/// One format's row. `typed`: answered item by item (typed, lettered, keyed), so Credit colours
/// its right items. `closed`: picked from what is shown, so "=>" scores it whole and the
/// evaluation after it only hides "=>". `openWhileAwaiting`: complete (OK armed) as soon as it is
/// presented, and still open to input and a hint while OK is awaited.
struct FormatTraits {
    FormatFamily family;
    bool typed;
    bool closed;
    bool openWhileAwaiting;
    bool skippable;          // "=>" is offered where the mode has it
    bool judgedPerSymbol;    // judged symbol by symbol as given; the answer timer only moves on
    MarkLimit marks;         // choice formats: the marks taken
    bool missedRightLost;    // choice formats: a right window left unmarked counts and is lost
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

/// The shades one kind of answer item takes when judged, each where the mode's rules call for
/// it (judgedShade, run/formats/Judging.h, decides).
struct ItemShades {
    Shade right;     // a right item
    Shade wrong;     // a wrong item
    Shade corrected; // a wrong item showing the correct answer in its place (None: it cannot)
    Shade missed;    // a right item the pupil left out, showing that it was the correct one
};

/// What a family's judged items look like: its answer windows (the item windows of Matching) and
/// its entries (typed lines, completion gaps, the letter panels of Matching). Restoration symbols
/// take the mode's inks instead.
struct FormatShades {
    ItemShades windows;
    ItemShades entries;
};

// clang-format off
inline constexpr ItemShades kNoShades{Shade::None, Shade::None, Shade::None, Shade::None};
//                                            windows: right       wrong              corrected           missed               entries
inline constexpr FormatShades kChoiceShades     {{Shade::RightWindow, Shade::WrongPick,  Shade::None,        Shade::ShownWindow}, kNoShades};
inline constexpr FormatShades kSequenceShades   {{Shade::RightWindow, Shade::WrongPlace, Shade::ShownWindow, Shade::None},        kNoShades};
inline constexpr FormatShades kMatchingShades   {{Shade::RightWindow, Shade::WrongPlace, Shade::None,        Shade::None},
                                                 {Shade::None,        Shade::None,       Shade::ShownEntry,  Shade::None}};
inline constexpr FormatShades kTypedLineShades  {kNoShades,
                                                 {Shade::RightEntry,  Shade::WrongEntry, Shade::ShownEntry,  Shade::None}};
inline constexpr FormatShades kRestorationShades{kNoShades, kNoShades};
// clang-format on

/// The shades of a family's items.
constexpr const FormatShades& familyShades(FormatFamily family) {
    switch (family) {
    case FormatFamily::Choice:
        return kChoiceShades;
    case FormatFamily::Sequence:
        return kSequenceShades;
    case FormatFamily::Matching:
        return kMatchingShades;
    case FormatFamily::Entry:
    case FormatFamily::Completion:
        return kTypedLineShades;
    case FormatFamily::Restoration:
        break;
    }
    return kRestorationShades;
}

} // namespace znannia
