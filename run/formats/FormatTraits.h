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

/// Typed formats: whether presenting the task switches the keyboard layout to the language list's
/// choice, and when the list's panel shows where the system's own language indicator is hidden.
enum class KeyboardLanguage {
    None,              // not typed on the computer keyboard
    Always,            // the layout is switched; the panel shows where the indicator is hidden
    WithKeyboardOption // the layout is switched; the panel shows only where the keyboard may be used
};

/// One format's row. `typed`: answered item by item (typed, lettered, keyed), so Credit colours
/// its right items. `closed`: picked from what is shown, so "=>" scores it whole and the
/// evaluation after it only hides "=>". `openWhileAwaiting`: still open to input and a hint while
/// OK is awaited. `completeAsPresented`: complete (OK armed) as soon as it is presented; a
/// Completion task is complete once every gap holds a choice.
struct FormatTraits {
    FormatFamily family;
    bool typed;
    bool closed;
    bool openWhileAwaiting;
    bool completeAsPresented;
    bool skippable;          // "=>" is offered where the mode has it
    bool judgedPerSymbol;    // judged symbol by symbol as given; the answer timer only moves on
    MarkLimit marks;         // choice formats: the marks taken
    bool missedRightLost;    // choice formats: a right window left unmarked counts and is lost
    bool shuffledWhenHinted; // a hinted task moved later has its windows shuffled
    KeyboardLanguage language;
};

// clang-format off
//                                                   family                     typed  closed open   ready  skip   symbol marks                    missed shuffled language
inline constexpr FormatTraits kSingleChoiceTraits   {FormatFamily::Choice,      false, true,  false, false, true,  false, MarkLimit::One,          false, true,  KeyboardLanguage::None};
inline constexpr FormatTraits kMultipleChoiceTraits {FormatFamily::Choice,      false, true,  false, false, true,  false, MarkLimit::Any,          true,  true,  KeyboardLanguage::None};
inline constexpr FormatTraits kCountedChoiceTraits  {FormatFamily::Choice,      false, true,  false, false, true,  false, MarkLimit::CorrectCount, false, false, KeyboardLanguage::None};
inline constexpr FormatTraits kDirectEntryTraits    {FormatFamily::Entry,       true,  false, true,  true,  false, false, MarkLimit::None,         false, false, KeyboardLanguage::Always};
inline constexpr FormatTraits kSequenceTraits       {FormatFamily::Sequence,    false, false, true,  true,  true,  false, MarkLimit::None,         false, false, KeyboardLanguage::None};
inline constexpr FormatTraits kMatchingTraits       {FormatFamily::Matching,    true,  true,  false, false, true,  false, MarkLimit::None,         false, false, KeyboardLanguage::None};
inline constexpr FormatTraits kRestorationTraits    {FormatFamily::Restoration, true,  false, false, false, true,  true,  MarkLimit::None,         false, false, KeyboardLanguage::WithKeyboardOption};
inline constexpr FormatTraits kCompletionTraits     {FormatFamily::Completion,  true,  false, true,  false, false, false, MarkLimit::None,         false, false, KeyboardLanguage::None};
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

/// Whether the language list's panel shows for a task of this format: where the system's own
/// language indicator is hidden (a screen at most 800 pixels wide, or the program full screen),
/// for a typed format whose typing the settings allow.
constexpr bool languagePanelShown(KeyboardLanguage language, bool systemIndicatorHidden, bool keyboardOption) {
    switch (language) {
    case KeyboardLanguage::None:
        return false;
    case KeyboardLanguage::Always:
        return systemIndicatorHidden;
    case KeyboardLanguage::WithKeyboardOption:
        break;
    }
    return systemIndicatorHidden && keyboardOption;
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
