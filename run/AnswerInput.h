#pragma once
// The pupil's input on the answer windows, without the pixels: marking choice windows, picking
// and exchanging sequence windows, and giving letters to matching items. Each returns what
// changed; the windows draw it. The window under the pointer is found by the caller.
#include "run/RunEffects.h"
#include "run/Session.h"

#include <cstdint>

namespace znannia {

inline constexpr int kMatchingLetters = 8;

/// The display letter 1..8 of a Matching right list ("А".."Ж", cp1251), 0 outside.
std::uint8_t matchingDisplayLetter(int index);
/// The index 1..8 of a display letter, 0 when it is none of them.
int matchingLetterIndex(std::uint8_t letter);

/// The outcome of a click on an answer window.
struct InputChange {
    bool accepted = false;      // false: the click was ignored
    int window = 0;             // the window whose mark changed
    bool marked = false;        // its mark now (a marked or picked window is tinted yellow)
    bool redrawWindows = false; // Sequence: the windows are drawn again after an exchange
    int exchangedWith = 0;      // Sequence: the window whose content moved to `window`
    RunEffects effects;         // OK and skip pictures
};

/// Release of a mouse button on window i of a choice task.
InputChange ClickChoiceWindow(Session& session, int i);

/// Release of a mouse button on window i of a Sequence task.
InputChange ClickSequenceWindow(Session& session, int i);

/// The outcome of a letter chosen for a Matching item.
struct MatchingChange {
    bool accepted = false;
    bool refused = false; // the letter is another item's: the item is emptied
    int item = 0;
    std::uint8_t letter = 0;                               // the letter now on the item's panel (0: empty)
    std::array<bool, kMatchingLetters + 1> lettersInUse{}; // underlined in the list window
    RunEffects effects;
};

/// The pupil chose `letter` in item c's drop-down.
MatchingChange ChooseMatchingLetter(Session& session, int c, std::uint8_t letter);

} // namespace znannia
